// Line breaking and alignment, with fixed metrics: every character 10 wide, ascent 8, descent 2, 12 between
// baselines (scaled by the size over 10).
#include <gtest/gtest.h>

#include "engine/ui/text_layout.h"

namespace {

using engine::Rect;
using namespace engine::ui;

// Gives LayoutText numbers that depend on no font file, so the expected positions below can be
// worked out by hand.
class FixedMetrics : public TextMetrics {
public:
    float Advance(const TextItem& item) const override {
        // A line break takes no room of its own, so it never adds to a line's width; a character
        // of size 20 is 20 wide.
        return item.kind == TextItem::Kind::LineBreak ? 0 : 10 * item.style.size / 10;
    }
    void Line(const TextStyle& style, float& ascent, float& descent, float& lineHeight) const override {
        // All three heights grow with the size: at size 20 they are 16, 4 and 24.
        const float k = style.size / 10;
        ascent = 8 * k;
        descent = 2 * k;
        lineHeight = 12 * k;
    }
};

// Goes through the real parser, so tags and line breaks in the text become items just as they do
// for a label. Sprites stay off.
std::vector<TextItem> Items(const char* utf8, float size = 10) {
    RichTextOptions o;
    o.size = size;
    return ParseRichText(utf8, o);
}

// The text of each line.
std::vector<std::string> Lines(const std::vector<TextItem>& items, const TextLayout& layout) {
    std::vector<std::string> out;
    for (const TextLine& line : layout.lines) {
        std::string s;
        // All lines share one array of placed items, and each line owns a run of it. A placed item
        // points back into the parsed items by index, so both must come from the same text.
        for (size_t i = 0; i < line.placedCount; ++i) {
            const char32_t c = items[layout.placed[line.firstPlaced + i].item].character;
            // Anything beyond ASCII shows as one mark per character, not per byte.
            s += c < 128 ? std::string(1, static_cast<char>(c)) : "#";
        }
        out.push_back(s);
    }
    return out;
}

TextLayout Lay(const std::vector<TextItem>& items, LayoutSettings s) { return LayoutText(items, FixedMetrics{}, s); }

TEST(TextLayoutTest, LineBreaking) {
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> lines;
    };
    // At 10 a character, a width of 35 holds three and 25 holds two. Trailing spaces stay on the
    // line they end without counting: "aaa" and two spaces would measure 50, yet they remain on
    // one line of 35.
    const Case cases[] = {
        {"aaa bbb ccc", 75, {"aaa bbb ", "ccc"}},  // at the space; the trailing space takes no room
        {"aaa bbb ccc", 110, {"aaa bbb ccc"}},
        {"aaa  bbb", 35, {"aaa  ", "bbb"}},
        {"abcdefgh", 35, {"abc", "def", "gh"}},  // a word too wide breaks between characters
        {"ab cdefgh", 35, {"ab ", "cde", "fgh"}},
        {"\xE4\xB8\xAD\xE6\x96\x87\xE4\xB8\xAD\xE6\x96\x87", 25, {"##", "##"}},  // CJK breaks anywhere
        {"ab\xE4\xB8\xAD\xE6\x96\x87", 35, {"ab#", "#"}},
        {"\xE4\xB8\xAD"
         "abc",
         35,
         {"#", "abc"}},  // a Latin word after CJK moves whole
        {"a\nb\n\nc", 100, {"a", "b", "", "c"}},
        {"a\n", 100, {"a", ""}},
        {"", 100, {""}},
    };
    for (const Case& c : cases) {
        const auto items = Items(c.text);
        LayoutSettings s;
        // The rectangle is far taller than any case needs, so only the width decides the result.
        s.rect = {0, 0, c.width, 1000};
        EXPECT_EQ(Lines(items, Lay(items, s)), c.lines) << c.text;
    }
}

TEST(TextLayoutTest, WithoutWrappingOnlyLineBreaksBreak) {
    const auto items = Items("aaa bbb\nc");
    LayoutSettings s;
    s.rect = {0, 0, 20, 100};
    s.wrap = false;
    const TextLayout layout = Lay(items, s);
    EXPECT_EQ(Lines(items, layout), (std::vector<std::string>{"aaa bbb", "c"}));
    // The reported width is that of the widest line, 7 * 10, even though the rectangle is only 20
    // wide.
    EXPECT_FLOAT_EQ(layout.width, 70);
}

TEST(TextLayoutTest, AlignmentPlacesLinesAndTheBlock) {
    const auto items = Items("aaaa\nbb");  // widths 40 and 20; block 8 + 12 + 2 = 22 high
    struct Case {
        TextAnchor anchor;
        float firstX, secondX, firstBaseline;
    };
    // The rectangle is 100 x 50 with its lower-left corner at (-50, -25).
    const Case cases[] = {
        {TextAnchor::UpperLeft, -50, -50, 25 - 8},      {TextAnchor::UpperCenter, -20, -10, 25 - 8},
        {TextAnchor::UpperRight, 10, 30, 25 - 8},       {TextAnchor::MiddleCenter, -20, -10, 11 - 8},
        {TextAnchor::LowerRight, 10, 30, -25 + 22 - 8},
    };
    for (const Case& c : cases) {
        LayoutSettings s;
        // Each line is aligned by its own width: centred, they start at -50 + (100 - 40) / 2 = -20
        // and -50 + (100 - 20) / 2 = -10. Vertically the block moves as one: in the middle its top
        // is at 22 / 2 = 11, and at the bottom it is at -25 + 22 = -3. The first baseline is 8
        // below that.
        s.rect = {-50, -25, 100, 50};
        s.alignment = c.anchor;
        const TextLayout layout = Lay(items, s);
        ASSERT_EQ(layout.lines.size(), 2u);
        EXPECT_FLOAT_EQ(layout.placed[layout.lines[0].firstPlaced].x, c.firstX) << static_cast<int>(c.anchor);
        EXPECT_FLOAT_EQ(layout.placed[layout.lines[1].firstPlaced].x, c.secondX) << static_cast<int>(c.anchor);
        EXPECT_FLOAT_EQ(layout.lines[0].baseline, c.firstBaseline) << static_cast<int>(c.anchor);
        EXPECT_FLOAT_EQ(layout.lines[1].baseline - layout.lines[0].baseline, -12);
        EXPECT_FLOAT_EQ(layout.height, 22);
    }
}

TEST(TextLayoutTest, TruncationKeepsTheLinesThatFitWhole) {
    const auto items = Items("a\nb\nc\nd");  // lines end 10, 22, 34, 46 below the top
    LayoutSettings s;
    // The third line ends at 34 and fits in 35; the fourth ends at 46 and is dropped whole.
    s.rect = {0, 0, 100, 35};
    s.truncate = true;
    TextLayout layout = Lay(items, s);
    EXPECT_EQ(Lines(items, layout), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(layout.truncated);
    s.truncate = false;
    layout = Lay(items, s);
    EXPECT_EQ(layout.lines.size(), 4u);
    EXPECT_FALSE(layout.truncated);
}

TEST(TextLayoutTest, LargerTextMakesItsLineTallerAndLineSpacingStretches) {
    RichTextOptions o;
    o.size = 10;
    const auto items = ParseRichText("a\n<size=20>b</size>\nc", o);
    LayoutSettings s;
    s.rect = {0, 0, 100, 100};
    s.lineSpacing = 2;
    const TextLayout layout = Lay(items, s);
    ASSERT_EQ(layout.lines.size(), 3u);
    EXPECT_FLOAT_EQ(layout.lines[0].baseline, 100 - 8);
    // The step down to a line uses that line's own height times the spacing, so the large "b" is
    // 24 * 2 = 48 below "a", and "c" is 12 * 2 = 24 below "b". The first baseline is not
    // stretched. The results are 92, 44 and 20.
    EXPECT_FLOAT_EQ(layout.lines[1].baseline, 100 - 8 - 24 * 2);
    EXPECT_FLOAT_EQ(layout.lines[2].baseline, 100 - 8 - 24 * 2 - 12 * 2);
}

}  // namespace
