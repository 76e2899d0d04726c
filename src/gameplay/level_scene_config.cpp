/*
 * Reads a level's JSON description into a LevelSceneConfig, writes it back, and checks it against
 * the rules it has to keep. FromJson parses the text and passes the members through Find and a
 * typed reader; the first misfit ends in Refuse, which throws with the member's path, so a caller
 * gets a whole config or none. Validate and MissingTargets work on the filled config and, unlike
 * the reading, gather what they find in a list instead of stopping at the first problem.
 */
#include "gameplay/level_scene_config.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>

namespace App::GamePlay {

namespace {

using nlohmann::json;

[[noreturn]] void Refuse(const std::string& where, const std::string& problem) {
    throw LevelSceneConfigError(where + ": " + problem);
}

// Top-level members come with an empty `where`, so the path has no leading dot: "AtlasPath" at the
// top, "Targets[0].Id" inside a list.
std::string MemberPath(const std::string& where, const char* name) {
    return where.empty() ? std::string(name) : where + "." + name;
}

// The member, or null when it is missing or written as null: either keeps the default.
const json* Find(const json& object, const char* name) {
    auto it = object.find(name);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

float ReadFloat(const json& value, const std::string& where) {
    if (!value.is_number()) Refuse(where, "is not a number");
    const double number = value.get<double>();
    // The range is checked on the double because narrowing a value beyond float's range is
    // undefined: 1e39 is refused, as the largest float is about 3.4e38.
    if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) {
        Refuse(where, "is out of range");
    }
    return static_cast<float>(number);
}

int32_t ReadInt(const json& value, const std::string& where) {
    if (value.is_number_float()) {
        // A whole number written with a fraction part ("3.0") is still an integer.
        const double number = value.get<double>();
        if (number != std::floor(number)) Refuse(where, "is not an integer");
        // This has to come before the cast, which is undefined for a double outside int32_t:
        // 3000000000.0 is whole but is refused here.
        if (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max()) {
            Refuse(where, "is out of range");
        }
        return static_cast<int32_t>(number);
    }
    if (!value.is_number_integer()) Refuse(where, "is not an integer");
    // The parser keeps non-negative integers as unsigned 64-bit and negative ones as signed, so
    // each is compared in its own type. Read as signed, 18446744073709551615 would turn into -1
    // and pass as in range.
    if (value.is_number_unsigned() ? value.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())
                                   : (value.get<int64_t>() < std::numeric_limits<int32_t>::min() ||
                                      value.get<int64_t>() > std::numeric_limits<int32_t>::max())) {
        Refuse(where, "is out of range");
    }
    return static_cast<int32_t>(value.get<int64_t>());
}

// The type of `out` picks the overload and with it the check. When Find returns null, `out` is not
// touched, which is how the default initializers of the config classes survive as the defaults of
// the format.
void ReadMember(const json& object, const char* name, const std::string& where, std::string& out) {
    if (const json* value = Find(object, name)) {
        if (!value->is_string()) Refuse(MemberPath(where, name), "is not a string");
        out = value->get<std::string>();
    }
}

void ReadMember(const json& object, const char* name, const std::string& where, float& out) {
    if (const json* value = Find(object, name)) out = ReadFloat(*value, MemberPath(where, name));
}

void ReadMember(const json& object, const char* name, const std::string& where, int32_t& out) {
    if (const json* value = Find(object, name)) out = ReadInt(*value, MemberPath(where, name));
}

void ReadMember(const json& object, const char* name, const std::string& where, engine::Vector2& out) {
    if (const json* value = Find(object, name)) out = Vector2Converter::Read(*value, MemberPath(where, name));
}

// Each element of the array `name` read by `read`, with its index in the error.
template <class T, class Read>
void ReadList(const json& object, const char* name, std::vector<T>& out, Read read) {
    const json* list = Find(object, name);
    if (!list) return;
    if (!list->is_array()) Refuse(name, "is not an array");
    out.reserve(list->size());
    for (size_t i = 0; i < list->size(); ++i) {
        const std::string where = std::string(name) + "[" + std::to_string(i) + "]";
        const json& item = (*list)[i];
        // Null is accepted for a member but not for an element: [null] is refused here, since
        // skipping it would shift the indices of the entries after it.
        if (!item.is_object()) Refuse(where, "is not an object");
        read(item, where, out.emplace_back());
    }
}

// The names here and in ReadCover have to match those ToJson writes. Unknown members are ignored,
// so a name changed on one side only would raise no error, and the value would come back as its
// default.
void ReadTarget(const json& item, const std::string& where, LevelSceneConfig::TargetConfig& target) {
    ReadMember(item, "Id", where, target.Id);
    ReadMember(item, "SpritePath", where, target.SpritePath);
    ReadMember(item, "Position", where, target.Position);
    ReadMember(item, "Rotation", where, target.Rotation);
    ReadMember(item, "ScaleX", where, target.ScaleX);
    ReadMember(item, "ScaleY", where, target.ScaleY);
    ReadMember(item, "SortingOrder", where, target.SortingOrder);
}

void ReadCover(const json& item, const std::string& where, LevelSceneConfig::TargetCoverConfig& cover) {
    ReadMember(item, "SpritePath", where, cover.SpritePath);
    ReadMember(item, "LocalPosition", where, cover.LocalPosition);
    ReadMember(item, "SortingOrder", where, cover.SortingOrder);
    ReadMember(item, "FollowTargetID", where, cover.FollowTargetID);
}

}  // namespace

engine::Vector2 Vector2Converter::Read(const json& value, const std::string& where) {
    if (!value.is_object()) Refuse(where, "is not an object with \"x\" and \"y\"");
    engine::Vector2 vector;
    if (const json* x = Find(value, "x")) vector.x = ReadFloat(*x, where + ".x");
    if (const json* y = Find(value, "y")) vector.y = ReadFloat(*y, where + ".y");
    return vector;
}

void Vector2Converter::Write(nlohmann::ordered_json& out, engine::Vector2 value) {
    out = nlohmann::ordered_json::object();
    out["x"] = value.x;
    out["y"] = value.y;
}

LevelSceneConfig LevelSceneConfig::FromJson(std::string_view text) {
    // The last argument turns exceptions off: bad text, empty text included, gives a discarded
    // value instead.
    json document = json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        // Parse again for the position of the fault: the non-throwing parse does not keep it.
        try {
            document = json::parse(text);
        } catch (const json::exception& error) {  // out_of_range too: a number past a double
            Refuse("the description", std::string("is not valid JSON (") + error.what() + ")");
        }
    }
    if (!document.is_object()) Refuse("the description", "is not a JSON object");
    LevelSceneConfig config;
    ReadMember(document, "BackgroundPath", "", config.BackgroundPath);
    ReadMember(document, "AtlasPath", "", config.AtlasPath);
    ReadList(document, "Targets", config.Targets, ReadTarget);
    ReadList(document, "Covers", config.Covers, ReadCover);
    return config;
}

std::string LevelSceneConfig::ToJson() const {
    // Ordered, so the members come out in the order a reader expects them.
    using ordered = nlohmann::ordered_json;
    ordered document = ordered::object();
    document["BackgroundPath"] = BackgroundPath;
    document["AtlasPath"] = AtlasPath;
    // An ordered object keeps its members in a vector, so adding one can move the others. This
    // reference is good only until "Covers" is added below, and the targets have to be filled
    // before that.
    ordered& targets = document["Targets"] = ordered::array();
    for (const TargetConfig& target : Targets) {
        ordered item = ordered::object();
        item["Id"] = target.Id;
        item["SpritePath"] = target.SpritePath;
        Vector2Converter::Write(item["Position"], target.Position);
        item["Rotation"] = target.Rotation;
        item["ScaleX"] = target.ScaleX;
        item["ScaleY"] = target.ScaleY;
        item["SortingOrder"] = target.SortingOrder;
        targets.push_back(std::move(item));
    }
    ordered& covers = document["Covers"] = ordered::array();
    for (const TargetCoverConfig& cover : Covers) {
        ordered item = ordered::object();
        item["SpritePath"] = cover.SpritePath;
        Vector2Converter::Write(item["LocalPosition"], cover.LocalPosition);
        item["SortingOrder"] = cover.SortingOrder;
        item["FollowTargetID"] = cover.FollowTargetID;
        covers.push_back(std::move(item));
    }
    // Floats are widened to double, so 0.1f comes out as 0.10000000149011612 and reads back as the
    // same float. A float that is not finite is written as null, which FromJson takes as missing.
    // A string that is not valid UTF-8 makes dump throw.
    return document.dump(2);
}

std::vector<LevelSceneConfig::Problem> LevelSceneConfig::Validate(
    const std::function<bool(const std::string& name)>& isSprite) const {
    std::vector<Problem> problems;
    // Maps each id to the index that had it first. A failed emplace leaves the entry alone, so
    // with ids 11, 12, 11, 11 the entries 2 and 3 both point back to Targets[0]. An id of 0 is
    // reported before it gets here and never counts as a repeat.
    std::map<int32_t, size_t> seen;
    for (size_t i = 0; i < Targets.size(); ++i) {
        const int32_t id = Targets[i].Id;
        const std::string where = "Targets[" + std::to_string(i) + "].Id: ";
        if (id == 0) {
            problems.push_back(
                {Problem::List::Targets, i, where + "0 is not a target id (the game uses it for an empty slot)"});
        } else if (auto [it, added] = seen.emplace(id, i); !added) {
            problems.push_back({Problem::List::Targets, i,
                                where + "target " + std::to_string(id) + " is listed twice (first at Targets[" +
                                    std::to_string(it->second) + "])"});
        }
    }
    // Calling an empty std::function throws, so without a sprite check the id problems are the
    // whole result.
    if (!isSprite) return problems;
    const std::string notInAtlas = "\" is not a sprite of \"" + AtlasPath + "\"";
    for (size_t i = 0; i < Targets.size(); ++i) {
        if (isSprite(Targets[i].SpritePath)) continue;
        problems.push_back({Problem::List::Targets, i,
                            "Targets[" + std::to_string(i) + "].SpritePath: \"" + Targets[i].SpritePath + notInAtlas});
    }
    for (size_t i = 0; i < Covers.size(); ++i) {
        if (isSprite(Covers[i].SpritePath)) continue;
        problems.push_back({Problem::List::Covers, i,
                            "Covers[" + std::to_string(i) + "].SpritePath: \"" + Covers[i].SpritePath + notInAtlas});
    }
    return problems;
}

std::vector<int32_t> LevelSceneConfig::MissingTargets(const std::vector<int32_t>& sequence) const {
    std::vector<int32_t> missing;
    for (int32_t id : sequence) {
        const bool known =
            std::any_of(Targets.begin(), Targets.end(), [id](const TargetConfig& t) { return t.Id == id; });
        // The search through `missing` keeps the first occurrence only: with target 11 alone, the
        // sequence 11, 13, 12, 13 gives 13, 12. An id of 0 gets no special treatment and is
        // missing like any other.
        if (!known && std::find(missing.begin(), missing.end(), id) == missing.end()) missing.push_back(id);
    }
    return missing;
}

}  // namespace App::GamePlay
