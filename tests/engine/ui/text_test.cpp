// Labels with the installed fonts: glyphs for Latin and Chinese in one label, fallback lists, sizes that
// follow the canvas scale, and the installed-font seam itself.
#include <gtest/gtest.h>

#include "engine/bundle/texture.h"
#include "engine/platform/fonts.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/glyph_cache.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

using engine::platform::Fonts;
using engine::ui::Font;
using engine::ui::GlyphCache;
using engine::ui::Text;

constexpr char32_t kZhong = 0x4E2D;  // 中

// The tests need both fonts installed at exactly these paths. They work as a pair: this one has
// Latin but no Chinese, and the next one supplies it.
std::shared_ptr<Font> Dejavu() { return Font::FromFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"); }
std::shared_ptr<Font> MicroHei() { return Font::FromFile("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"); }

TEST(FontsTest, FindsInstalledFontsByFamilyAndByCharacter) {
    const auto files = Fonts::InstalledFontFiles();
    EXPECT_NE(std::find(files.begin(), files.end(), "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"), files.end());
    EXPECT_TRUE(std::is_sorted(files.begin(), files.end()));
    const auto dejavu = Fonts::FindByFamily("DejaVu Sans");
    ASSERT_TRUE(dejavu);
    EXPECT_EQ(dejavu->path.filename(), "DejaVuSans.ttf");
    const auto chinese = Fonts::FindForCharacter(kZhong);
    ASSERT_TRUE(chinese);
    // A font file can be a collection of several fonts, so the index found must be passed along
    // with the path.
    EXPECT_TRUE(Font::FromFile(chinese->path, chinese->index)->HasGlyph(kZhong));
    EXPECT_FALSE(Fonts::FindForCharacter(0x10FFFD));  // a private-use character no font draws
}

TEST(FontsTest, AFallbackListFindsTheGlyphsAFontLacks) {
    auto latin = Dejavu();
    EXPECT_TRUE(latin->HasGlyph(U'A'));
    EXPECT_FALSE(latin->HasGlyph(kZhong));
    EXPECT_EQ(latin->FindGlyphFont(kZhong), nullptr);
    auto chinese = MicroHei();
    latin->FallbackFonts().push_back(chinese);
    // A font answers for itself before its list is searched. The result is a plain pointer, and
    // the shared pointers held here keep the fonts alive.
    EXPECT_EQ(latin->FindGlyphFont(U'A'), latin.get());
    EXPECT_EQ(latin->FindGlyphFont(kZhong), chinese.get());
    chinese->FallbackFonts().push_back(latin);  // a cycle ends the search, it does not loop
    EXPECT_EQ(latin->FindGlyphFont(0x10FFFD), nullptr);
    // Each font holds a shared pointer to the other, so without breaking the cycle neither would
    // ever be freed.
    chinese->FallbackFonts().clear();
    EXPECT_THROW(Font::FromBytes({1, 2, 3}, "junk"), std::runtime_error);
}

class TextTest : public UiTest {
protected:
    // Leaves the font unset, so a test gets the default one unless it calls SetFont. The node owns
    // the label; the pointer is only borrowed.
    Text* AddText(const std::string& text, engine::Vector2 size = {300, 100}) {
        Text* t = AddRect("Label", {0, 0}, size)->AddComponent<Text>();
        t->SetText(text);
        t->SetFontSize(20);
        return t;
    }
};

TEST_F(TextTest, LatinAndChineseInOneLabelAllGetGlyphs) {
    // With the installed fonts out of reach, each glyph has to come from the font or its own
    // fallback list.
    Font::SetSystemFallbackEnabled(false);
    auto font = Dejavu();
    font->FallbackFonts().push_back(MicroHei());
    Text* label = AddText("Find 找东西 now");
    label->SetFont(font);
    const auto& chars = label->CharacterInfos();
    // Four letters, a space, three Chinese characters, a space and three letters. Spaces keep
    // their entry, marked with -1, so the entries still line up with the text.
    ASSERT_EQ(chars.size(), 12u);
    for (const auto& c : chars) {
        if (c.character == U' ') {
            EXPECT_EQ(c.vertexIndex, -1);
        } else {
            EXPECT_GE(c.vertexIndex, 0) << static_cast<uint32_t>(c.character);
        }
    }
    // Four vertices for each of the ten drawn characters; the two spaces add none.
    EXPECT_EQ(label->GetMesh().VertexCount(), 10 * 4);
    Font::SetSystemFallbackEnabled(true);
}

TEST_F(TextTest, InstalledFontsFillInWhenTheListHasNoGlyph) {
    Text* label = AddText("中");  // the default font has no Chinese; the system's does
    ASSERT_EQ(label->CharacterInfos().size(), 1u);
    EXPECT_GE(label->CharacterInfos()[0].vertexIndex, 0);
}

TEST_F(TextTest, WrapsToItsRectangleAndMeasuresItsPreferredSize) {
    Text* label = AddText("one two three four five six", {120, 200});
    EXPECT_GT(label->Layout().lines.size(), 1u);
    EXPECT_LE(label->Layout().width, 120.5f);
    // The preferred width ignores wrapping, so it exceeds the 120 the lines were just broken to,
    // and it must match the single line laid out below.
    const float oneLine = label->PreferredWidth();
    EXPECT_GT(oneLine, 120);
    label->SetHorizontalOverflow(engine::ui::HorizontalWrapMode::Overflow);
    EXPECT_EQ(label->Layout().lines.size(), 1u);
    EXPECT_NEAR(label->Layout().width, oneLine, 0.01);
    EXPECT_GT(label->PreferredHeight(), 0);
}

// Glyphs are rasterised for the screen's pixels: a canvas scaled to half keeps the layout in canvas units.
TEST_F(TextTest, TheLayoutIsInCanvasUnitsWhateverTheScale) {
    Text* label = AddText("Scale");
    const float width = label->PreferredWidth();
    auto* scaler = canvasNode->AddComponent<engine::ui::CanvasScaler>();
    scaler->SetUiScaleMode(engine::ui::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({800, 1600});  // the 400 x 800 screen is half
    // Applies the new scale at once, without waiting for a frame. Width and height agree on it,
    // 400 / 800 and 800 / 1600, so it is 0.5 whichever side the scaler matches.
    engine::ui::Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(label->PixelScale(), 0.5f);
    // A tenth leaves room for glyphs measured at half the pixel size, while a width given in
    // screen pixels would be off by half.
    EXPECT_NEAR(label->PreferredWidth(), width, width * 0.1f);
}

TEST_F(TextTest, ColourTagsColourTheirGlyphs) {
    Text* label = AddText("a<color=#ff0000>b</color>");
    label->SetColor({0, 0, 1, 0.5f});
    const auto& mesh = label->GetMesh();
    const auto& chars = label->CharacterInfos();
    ASSERT_EQ(chars.size(), 2u);
    EXPECT_EQ(mesh.GetVertex(chars[0].vertexIndex).color, (engine::Color{0, 0, 1, 0.5f}));
    // The tag replaces the label's blue, but the label's alpha of 0.5 still applies, so fading a
    // label fades its tagged parts too.
    EXPECT_EQ(mesh.GetVertex(chars[1].vertexIndex).color, (engine::Color{1, 0, 0, 0.5f}));
}

// A label hidden before its glyph page grew holds no part of the page's smaller texture; shown again, it
// draws from the taller one.
TEST_F(TextTest, AHiddenLabelLetsItsGlyphPagesSmallerTextureGo) {
    Text* label = AddText("Gold");
    const auto& mesh = label->GetMesh();
    // A weak pointer watches the texture without keeping it alive; a shared one here would itself
    // stop it from being released.
    std::weak_ptr<const engine::Texture> before = mesh.Textures().at(mesh.GetVertex(0).slot);
    const int height = before.lock()->Height();
    // Must come before the page grows, since the test is about a label that is not there to
    // rebuild its mesh at that moment.
    label->GetNode()->SetActive(false);
    GlyphCache& cache = GlyphCache::Get();
    const uint64_t generation = cache.Generation();
    auto han = MicroHei();
    // Looks up new characters until one of them changes the generation. The limit of 2000 ends the
    // loop if that never happens, and the check below then fails.
    for (char32_t c = kZhong; cache.Generation() == generation && c < kZhong + 2000; ++c) cache.Lookup(*han, 60, 0, c);
    ASSERT_GT(cache.Generation(), generation);
    EXPECT_TRUE(before.expired());
    label->GetNode()->SetActive(true);
    // The mesh is asked for again once the label is active, so that it refers to the page as it is
    // now.
    const auto& shown = label->GetMesh();
    EXPECT_GT(shown.Textures().at(shown.GetVertex(0).slot)->Height(), height);
}

}  // namespace
}  // namespace ui_test
