/*
 * Turns a label's UTF-8 into a flat list of styled items. The bytes are decoded to code points
 * first, then scanned once; text between '<' and '>' goes to ApplyTag, which changes the open-tag
 * state, appends an item of its own, or refuses. After a refusal the '<' is emitted as a plain
 * character and the scan goes on right behind it. Each item holds a full copy of the style in
 * force, so whoever lays the items out needs no knowledge of tags.
 */
#include "engine/ui/rich_text_parser.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

namespace engine::ui {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Strips one pair of matching quotes. A lone or mismatched quote stays in the value, which then
// fails to parse as a colour or number.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// The whole text must be a number: "12px" is refused because parsing stops before the end.
// from_chars also accepts "inf" and "nan", hence the finite check.
bool ParseNumber(std::string_view text, float& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// What the open tags add up to at one point of the text. Bold and italic are counters, so in
// <b><b>x</b>y</b> the y is still bold; colours and sizes are stacks, so a closing tag brings back
// the enclosing value. The options are held by reference and must outlive the state.
struct State {
    const RichTextOptions& options;
    int bold = 0, italic = 0;
    std::vector<Color> colors;
    std::vector<float> sizes;

    TextStyle Style() const {
        TextStyle s;
        s.size = sizes.empty() ? options.size : sizes.back();
        s.bold = options.bold || bold > 0;
        s.italic = options.italic || italic > 0;
        if (!colors.empty()) s.color = colors.back();
        return s;
    }
};

// Applies the tag between '<' and '>' (exclusive); false when it is no tag of ours and stays text.
bool ApplyTag(std::string_view tag, State& st, std::vector<TextItem>& out) {
    const bool closing = !tag.empty() && tag.front() == '/';
    if (closing) tag.remove_prefix(1);
    const size_t eq = tag.find('=');
    // The name ends at the first '=' or space. With neither, both searches give npos and the whole
    // tag is the name.
    const std::string name = Lower(tag.substr(0, std::min(eq, tag.find(' '))));
    const std::string_view value = eq == std::string_view::npos ? std::string_view{} : Unquote(tag.substr(eq + 1));
    const bool hasValue = eq != std::string_view::npos;

    if (closing) {
        if (hasValue) return false;
        // A closing tag counts only while one of its kind is open, which keeps the counters from
        // going negative and the stacks from being popped when empty.
        if (name == "b" && st.bold > 0) return --st.bold, true;
        if (name == "i" && st.italic > 0) return --st.italic, true;
        if (name == "color" && !st.colors.empty()) return st.colors.pop_back(), true;
        if (name == "size" && !st.sizes.empty()) return st.sizes.pop_back(), true;
        return false;
    }
    // The name was cut at a space or '=', so the length check is what refuses forms such as "b x"
    // or "b=1".
    if ((name == "b" || name == "i") && tag.size() == 1) {
        ++(name == "b" ? st.bold : st.italic);
        return true;
    }
    if (name == "br" && tag.size() == 2) {
        out.push_back({TextItem::Kind::LineBreak, U'\n', -1, st.Style()});
        return true;
    }
    if (name == "color" && hasValue) {
        auto color = ParseTagColor(value);
        if (!color) return false;
        st.colors.push_back(*color);
        return true;
    }
    if (name == "size" && hasValue) {
        // A percentage refers to the label's size, a signed value to the size in force here. With
        // a label of 20 inside <size=30>, "50%" gives 10 and "+4" gives 34.
        const float current = st.Style().size;
        float n = 0;
        float size = 0;
        if (!value.empty() && value.back() == '%') {
            if (!ParseNumber(value.substr(0, value.size() - 1), n)) return false;
            size = st.options.size * n / 100.f;
        } else if (!value.empty() && (value.front() == '+' || value.front() == '-')) {
            // from_chars takes no leading plus, so the sign is cut off and applied by hand.
            if (!ParseNumber(value.substr(1), n)) return false;
            size = current + (value.front() == '+' ? n : -n);
        } else {
            if (!ParseNumber(value, n)) return false;
            size = n;
        }
        // A change can reach zero or below, as "-12" does at size 10; such a tag stays text. The
        // negated test would catch NaN too.
        if (!(size > 0)) return false;
        st.sizes.push_back(size);
        return true;
    }
    if (name == "sprite" && st.options.sprites) {
        std::string_view number = value;
        if (!hasValue) return false;
        // A space before the '=' means the attribute form: "sprite index=3" gives the key "index",
        // and another key refuses the tag.
        if (tag.substr(0, eq).find(' ') != std::string_view::npos) {
            // <sprite index=N>
            const std::string key = Lower(tag.substr(tag.find(' ') + 1, eq - tag.find(' ') - 1));
            if (key != "index") return false;
        }
        int index = -1;
        const char* end = number.data() + number.size();
        auto [ptr, ec] = std::from_chars(number.data(), end, index);
        if (ec != std::errc() || ptr != end || index < 0) return false;
        TextItem item{TextItem::Kind::Sprite, 0, index, st.Style()};
        out.push_back(item);
        return true;
    }
    return false;
}

}  // namespace

// The lead byte tells how many continuation bytes follow. After an error the scan moves on by one
// byte, not by the whole sequence, so a valid character right behind a broken one is kept. A
// trailing E2 82 therefore gives two U+FFFD, one for each byte.
std::vector<char32_t> DecodeUtf8(std::string_view s) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        if (extra < 0) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead byte; each continuation byte then adds six. C3 A9
        // gives 3, then 3 * 64 + 0x29 = 0xE9.
        char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        // The last continuation byte must lie inside the input; this is settled before the loop
        // reads any of them.
        bool ok = i + static_cast<size_t>(extra) < s.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((cc & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not characters.
        static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
        if (!ok || cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

std::optional<Color> ParseTagColor(std::string_view text) {
    if (text.empty()) return std::nullopt;
    if (text.front() == '#') {
        const std::string_view hex = text.substr(1);
        // The digits are checked up front because the two lambdas below use HexDigit's result
        // without testing for -1.
        for (char c : hex) {
            if (HexDigit(c) < 0) return std::nullopt;
        }
        auto two = [&](size_t i) { return static_cast<uint8_t>(HexDigit(hex[i]) * 16 + HexDigit(hex[i + 1])); };
        // Times 17 doubles the digit, so 'f' becomes 255 and '8' becomes 0x88, as in the long
        // form.
        auto one = [&](size_t i) { return static_cast<uint8_t>(HexDigit(hex[i]) * 17); };
        switch (hex.size()) {
            case 3:
                return Color::FromBytes(one(0), one(1), one(2));
            case 4:
                return Color::FromBytes(one(0), one(1), one(2), one(3));
            case 6:
                return Color::FromBytes(two(0), two(2), two(4));
            case 8:
                return Color::FromBytes(two(0), two(2), two(4), two(6));
            default:
                return std::nullopt;
        }
    }
    static constexpr std::pair<std::string_view, Color> kNames[] = {
        {"black", Color::FromBytes(0, 0, 0)},       {"blue", Color::FromBytes(0, 0, 255)},
        {"green", Color::FromBytes(0, 255, 0)},     {"orange", Color::FromBytes(255, 128, 0)},
        {"purple", Color::FromBytes(160, 32, 240)}, {"red", Color::FromBytes(255, 0, 0)},
        {"white", Color::FromBytes(255, 255, 255)}, {"yellow", Color::FromBytes(255, 255, 0)},
    };
    const std::string name = Lower(text);
    for (const auto& [n, c] : kNames) {
        if (n == name) return c;
    }
    return std::nullopt;
}

std::vector<TextItem> ParseRichText(std::string_view utf8, const RichTextOptions& options) {
    const std::vector<char32_t> chars = DecodeUtf8(utf8);
    std::vector<TextItem> out;
    out.reserve(chars.size());
    State st{options, 0, 0, {}, {}};
    for (size_t i = 0; i < chars.size(); ++i) {
        const char32_t c = chars[i];
        if (c == U'<' && options.richText) {
            // A tag has to close before the next '<' or line end. In "a < b <i>" the first '<'
            // runs into the second and stays text, and the second is tried on its own.
            size_t close = i + 1;
            while (close < chars.size() && chars[close] != U'>' && chars[close] != U'<' && chars[close] != U'\n')
                ++close;
            if (close < chars.size() && chars[close] == U'>') {
                std::string tag;
                bool ascii = true;
                for (size_t k = i + 1; k < close; ++k) {
                    // The cast to char would garble wider code points into letters that might
                    // spell a tag, so any non-ASCII content rules the tag out.
                    if (chars[k] > 0x7F) ascii = false;
                    tag.push_back(static_cast<char>(chars[k]));
                }
                if (ascii && ApplyTag(tag, st, out)) {
                    // Stands on the '>', which the loop's increment then steps over.
                    i = close;
                    continue;
                }
            }
        }
        // Dropping the carriage return makes CR LF a single line break.
        if (c == U'\r') continue;
        if (c == U'\n') {
            out.push_back({TextItem::Kind::LineBreak, U'\n', -1, st.Style()});
            continue;
        }
        out.push_back({TextItem::Kind::Character, c, -1, st.Style()});
    }
    return out;
}

}  // namespace engine::ui
