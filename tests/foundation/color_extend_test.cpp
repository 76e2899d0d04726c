/*
 * Each text in a table goes through both HtmlString2Color and ToColor, which must agree on the
 * colour. Unreadable text makes HtmlString2Color fall back to opaque white, while
 * TryParseHtmlString returns an empty optional and so tells failure from a real white.
 */
#include <gtest/gtest.h>

#include "foundation/color_extend.h"

namespace {

using engine::Color;

TEST(ColorExtend, ReadsHexAndNames) {
    struct Case {
        const char* text;
        Color expected;
    };
    // Short forms double each digit: in "#f804" the 8 becomes 0x88 = 136 and the 4 becomes an
    // alpha of 0x44 = 68.
    const Case cases[] = {
        {"#FF8000", Color::FromBytes(255, 128, 0)},
        {"#ff800040", Color::FromBytes(255, 128, 0, 64)},
        {"#f80", Color::FromBytes(255, 136, 0)},
        {"#f804", Color::FromBytes(255, 136, 0, 68)},
        {"#00000000", Color::Clear()},
        {"red", Color::FromBytes(255, 0, 0)},
        {"Navy", Color::FromBytes(0, 0, 128)},
        {"grey", Color::FromBytes(128, 128, 128)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ColorExtend::HtmlString2Color(c.text), c.expected);
        EXPECT_EQ(ColorExtend::ToColor(c.text), c.expected);
    }
}

TEST(ColorExtend, TextThatIsNoColourGivesOpaqueWhite) {
    for (const char* text : {"", "#", "#1", "#12", "#12345", "#1234567", "#123456789", "#GG0000", "#12 456", "FF0000",
                             "notacolor", " red", "#ff0000 "}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ColorExtend::HtmlString2Color(text), Color::White());
        EXPECT_FALSE(ColorExtend::TryParseHtmlString(text).has_value());
    }
}

}  // namespace
