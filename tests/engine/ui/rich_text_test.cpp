// Rich-text tags and UTF-8 decoding.
#include <gtest/gtest.h>

#include "engine/ui/rich_text_parser.h"

namespace {

using engine::Color;
using engine::ui::DecodeUtf8;
using engine::ui::ParseRichText;
using engine::ui::ParseTagColor;
using engine::ui::RichTextOptions;
using engine::ui::TextItem;

// The items as text, each styled character run shown as [style]text.
std::string Show(const std::vector<TextItem>& items) {
    std::string out;
    // No style string is ever "none", so the first item always writes its bracket, even the empty
    // "[]" of plain text.
    std::string last = "none";
    for (const TextItem& it : items) {
        std::string style;
        if (it.style.bold) style += "b";
        if (it.style.italic) style += "i";
        // The tests set the base size to 10, so only a size that differs from it is shown; half of
        // it, from a tag of 50%, appears as s5.
        if (it.style.size != 10) style += "s" + std::to_string(static_cast<int>(it.style.size));
        // Only the red channel is shown, cut to a whole number: #00f reads as c0, the same as
        // black would.
        if (it.style.color) style += "c" + std::to_string(static_cast<int>(it.style.color->r * 255));
        if (style != last) {
            out += "[" + style + "]";
            last = style;
        }
        // Line breaks and sprites carry a style too, so a style change just before one is written
        // ahead of it.
        if (it.kind == TextItem::Kind::LineBreak) {
            out += "\\n";
        } else if (it.kind == TextItem::Kind::Sprite) {
            out += "{" + std::to_string(it.sprite) + "}";
        } else {
            out += it.character < 128 ? std::string(1, static_cast<char>(it.character)) : "?";
        }
    }
    return out;
}

TEST(RichTextTest, TagsStyleTheTextBetweenThem) {
    RichTextOptions o;
    o.size = 10;
    // Without this the sprite tags in the cases would come back as plain text, as the next test
    // checks.
    o.sprites = true;
    struct Case {
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        {"plain", "[]plain"},
        {"a<b>b</b>c", "[]a[b]b[]c"},
        {"<b><i>x</i>y</b>", "[bi]x[b]y"},
        {"<color=#ff0000>r</color>", "[c255]r"},
        {"<color=\"#800000\">r", "[c128]r"},  // unclosed: to the end
        {"<color=red>r<color=#00f>b</color>r</color>", "[c255]r[c0]b[c255]r"},
        {"<size=20>x</size><size=50%>y</size><size=+4>z", "[s20]x[s5]y[s14]z"},
        {"<size=20><size=-5>x</size>y", "[s15]x[s20]y"},
        {"a<br>b\nc", "[]a\\nb\\nc"},
        {"x<sprite=3>y<sprite index=1>", "[]x{3}y{1}"},
        {"<u>x</u>", "[]<u>x</u>"},  // not ours: stays text
        {"</b>x", "[]</b>x"},        // nothing open
        {"<color=nocolour>x", "[]<color=nocolour>x"},
        {"<size=0>x", "[]<size=0>x"},
        {"<sprite=-1>", "[]<sprite=-1>"},
        {"a < b > c", "[]a < b > c"},
        {"1<2", "[]1<2"},
    };
    for (const Case& c : cases) EXPECT_EQ(Show(ParseRichText(c.text, o)), c.shown) << c.text;
}

TEST(RichTextTest, SpritesAndTagsCanBeSwitchedOff) {
    RichTextOptions o;
    o.size = 10;
    EXPECT_EQ(Show(ParseRichText("<sprite=1>", o)), "[]<sprite=1>");
    o.richText = false;
    EXPECT_EQ(Show(ParseRichText("<b>x</b>", o)), "[]<b>x</b>");
    o.bold = true;  // the label's own style
    EXPECT_EQ(Show(ParseRichText("x", o)), "[b]x");
}

TEST(RichTextTest, TagColours) {
    EXPECT_EQ(ParseTagColor("#fff"), Color::White());
    EXPECT_EQ(ParseTagColor("#00000080"), Color::FromBytes(0, 0, 0, 128));
    // In the short form each digit stands for a doubled pair, so the final 8 is 0x88, which is
    // 136.
    EXPECT_EQ(ParseTagColor("#0f08"), Color::FromBytes(0, 255, 0, 136));
    EXPECT_EQ(ParseTagColor("Yellow"), Color::FromBytes(255, 255, 0));
    // Five digits fit none of the lengths that are accepted, and a failed parse gives an empty
    // result, not a default colour.
    EXPECT_FALSE(ParseTagColor("#12345"));
    EXPECT_FALSE(ParseTagColor("#ggg"));
    EXPECT_FALSE(ParseTagColor(""));
}

TEST(RichTextTest, DecodesUtf8AndReplacesBrokenSequences) {
    // One character of each encoded length, from one byte to four; for instance C3 A9 gives (3 <<
    // 6) | 0x29 = 0xE9.
    EXPECT_EQ(DecodeUtf8("a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80"),
              (std::vector<char32_t>{U'a', 0xE9, 0x4E2D, 0x1F600}));
    // Broken input costs one replacement character for each byte, not one for the whole sequence,
    // so decoding resumes at the very next byte.
    EXPECT_EQ(DecodeUtf8("\xE4\xB8"), (std::vector<char32_t>{0xFFFD, 0xFFFD}));              // cut short
    EXPECT_EQ(DecodeUtf8("\xC0\x80"), (std::vector<char32_t>{0xFFFD, 0xFFFD}));              // overlong
    // These bytes would spell 0xD800, which is well formed in length but is not a character UTF-8
    // may carry.
    EXPECT_EQ(DecodeUtf8("\xED\xA0\x80"), (std::vector<char32_t>{0xFFFD, 0xFFFD, 0xFFFD}));  // a surrogate
    EXPECT_EQ(DecodeUtf8("\xFF"), (std::vector<char32_t>{0xFFFD}));
}

}  // namespace
