/*
 * Turns JSON values into engine field values for the codec templates, and reads or remaps whole
 * records through their type-erased field tables. The value parsers do not coerce: a JSON value of
 * the wrong kind throws std::invalid_argument with a shortened rendering of it, which
 * FieldCodec::Read passes to the context's Fail. Record reading takes the context itself and
 * reports through it, adding each key to the location as it descends.
 */
#include "engine/core/field_codecs.h"

namespace engine {
namespace {

// Returns -1 for a character that is not a hex digit, which ParseColor tests for; 'b' and 'B' both
// give 11.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

float VectorMember(const nlohmann::json& value, std::string_view what) {
    if (!value.is_number()) detail::BadValue(what, value);
    return static_cast<float>(value.get<double>());
}

// Reads {"x": .., "y": .., "z": ..}; missing members keep their defaults.
void ReadMembers(const nlohmann::json& value, float* out, std::string_view names) {
    for (const auto& [key, member] : value.items()) {
        // The position of the letter in `names` is also the index into `out`, so `out` needs one
        // float per letter: "z" in "xyz" writes out[2], while in "xy" it is unknown and throws.
        // The length test comes first so that an empty key is never indexed.
        size_t index = key.size() == 1 ? names.find(key[0]) : std::string_view::npos;
        if (index == std::string_view::npos) {
            throw std::invalid_argument("unknown vector member \"" + key + "\"");
        }
        out[index] = VectorMember(member, "a number");
    }
}

}  // namespace

// Exact, case-sensitive search. The result points into `fields`, so it is good only until that
// vector changes; an unknown name gives null.
const RecordField* RecordType::FindField(std::string_view fieldName) const {
    for (const auto& f : fields) {
        if (f.name == fieldName) return &f;
    }
    return nullptr;
}

namespace detail {

std::string Shown(const nlohmann::json& value) {
    std::string text = value.dump();
    // Text of 41 bytes or more becomes 37 bytes plus the dots, so the result never exceeds 40.
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

void BadValue(std::string_view expected, const nlohmann::json& got) {
    throw std::invalid_argument("expected " + std::string(expected) + ", got " + Shown(got));
}

bool ParseBool(const nlohmann::json& value) {
    if (!value.is_boolean()) BadValue("true or false", value);
    return value.get<bool>();
}

double ParseNumber(const nlohmann::json& value) {
    if (!value.is_number()) BadValue("a number", value);
    return value.get<double>();
}

std::string ParseString(const nlohmann::json& value) {
    if (!value.is_string()) BadValue("a string", value);
    return value.get<std::string>();
}

Vector2 ParseVector2(const nlohmann::json& value) {
    // The zeros are what a missing object member keeps: {"y": 5} gives (0, 5). An array gets no
    // such leniency and must have exactly two elements.
    float v[2] = {0, 0};
    if (value.is_array()) {
        if (value.size() != 2) BadValue("[x, y]", value);
        for (size_t i = 0; i < 2; ++i) v[i] = VectorMember(value[i], "[x, y] of numbers");
    } else if (value.is_object()) {
        ReadMembers(value, v, "xy");
    } else {
        BadValue("[x, y]", value);
    }
    return {v[0], v[1]};
}

Vector3 ParseVector3(const nlohmann::json& value, float defaultZ) {
    // `defaultZ` survives when the array has two elements or the object has no "z": [1, 2] with a
    // default of 5 gives (1, 2, 5).
    float v[3] = {0, 0, defaultZ};
    if (value.is_array()) {
        if (value.size() != 2 && value.size() != 3) BadValue("[x, y] or [x, y, z]", value);
        for (size_t i = 0; i < value.size(); ++i) v[i] = VectorMember(value[i], "[x, y, z] of numbers");
    } else if (value.is_object()) {
        ReadMembers(value, v, "xyz");
    } else {
        BadValue("[x, y, z]", value);
    }
    return {v[0], v[1], v[2]};
}

Color ParseColor(const nlohmann::json& value) {
    if (!value.is_string()) BadValue("a colour \"#RRGGBB\" or \"#RRGGBBAA\"", value);
    const auto& text = value.get_ref<const std::string&>();
    // A length of 7 or 9 leaves an even number of characters after the '#', so the loop can read
    // text[i + 1] without passing the end.
    bool shaped = (text.size() == 7 || text.size() == 9) && text[0] == '#';
    // Alpha starts at 255, so a six-digit colour is opaque.
    uint8_t bytes[4] = {0, 0, 0, 255};
    for (size_t i = 1; shaped && i < text.size(); i += 2) {
        int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
        if (hi < 0 || lo < 0)
            shaped = false;
        else
            bytes[i / 2] = static_cast<uint8_t>(hi * 16 + lo);
    }
    if (!shaped) {
        throw std::invalid_argument("bad colour " + Shown(value) + "; expected \"#RRGGBB\" or \"#RRGGBBAA\"");
    }
    return Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

void UnknownEnumMember(std::string_view enumName, const nlohmann::json& value,
                       const std::vector<std::string_view>& members) {
    std::string list;
    for (auto name : members) {
        if (!list.empty()) list += ", ";
        list += name;
    }
    std::string what = value.is_string()
                           ? "unknown member " + Shown(value) + " of " + std::string(enumName)
                           : "expected a member name of " + std::string(enumName) + ", got " + Shown(value);
    throw std::invalid_argument(what + " (members: " + list + ")");
}

void ReadRecord(void* record, const RecordType& type, const nlohmann::json& value, FieldContext& ctx) {
    // RecordType::Of creates an empty, unregistered entry on first use; without this test every
    // key would be reported as an unknown field instead of the real cause.
    if (!type.registered) ctx.Fail("the record type " + type.name + " is not registered");
    if (!value.is_object()) ctx.Fail("expected an object of " + type.name + " fields, got " + Shown(value));
    // Driven by the JSON keys, so a field the object does not mention keeps the value it already
    // had.
    for (const auto& [key, member] : value.items()) {
        FieldContext::Scope scope(ctx, "." + key);
        const RecordField* f = type.FindField(key);
        // Fail must not return here, because `f` is dereferenced next.
        if (!f) ctx.Fail("unknown field of " + type.name);
        f->read(record, member, ctx);
    }
}

// `record` must point to the struct that `type` describes, since the field functions receive only
// a void pointer. Fields without references have a null `remap` and are skipped.
void RemapRecord(void* record, const RecordType& type, const RemapFn& map) {
    for (const auto& f : type.fields) {
        if (f.remap) f.remap(record, map);
    }
}

}  // namespace detail
}  // namespace engine
