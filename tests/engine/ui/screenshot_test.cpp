// Small UI scenes drawn by the surface renderer and compared with their reference pictures.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/node.h"
#include "engine/platform/device.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/surface_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/glyph_cache.h"
#include "engine/ui/image.h"
#include "engine/ui/mesh_effect.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/text.h"
#include "ui_reference.h"

namespace ui_test {
namespace {

using engine::Color;
using engine::Node;
using engine::Vector2;
using namespace engine::ui;

// The callback is asked once for each pixel, row by row from row 0, and returns the colour packed
// as 0xRRGGBBAA. The shifts below unpack it into bytes in the order red, green, blue, alpha,
// whatever the byte order of the machine.
std::shared_ptr<engine::Texture> MakeTexture(int w, int h, const std::function<uint32_t(int, int)>& rgba) {
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t c = rgba(x, y);
            // Rows follow each other without padding at 4 bytes a pixel: in a texture 16 wide,
            // pixel (2, 1) starts at byte (1 * 16 + 2) * 4 = 72.
            uint8_t* p = pixels.data() + (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
            p[0] = static_cast<uint8_t>(c >> 24);
            p[1] = static_cast<uint8_t>(c >> 16);
            p[2] = static_cast<uint8_t>(c >> 8);
            p[3] = static_cast<uint8_t>(c);
        }
    }
    return std::make_shared<engine::Texture>(w, h, std::move(pixels));
}

// A 16 x 16 frame: a 4-pixel dark border round a light centre, with a red top-left corner to show the
// orientation.
std::shared_ptr<engine::Sprite> FrameSprite() {
    auto texture = MakeTexture(16, 16, [](int x, int y) -> uint32_t {
        if (x < 4 && y < 4) return 0xE03030FF;
        const bool border = x < 4 || y < 4 || x >= 12 || y >= 12;
        return border ? 0x303860FF : 0xD8D0A0FF;
    });
    auto sprite = std::make_shared<engine::Sprite>(texture, engine::Rect{0, 0, 16, 16}, Vector2{0.5f, 0.5f}, 100.f,
                                                   std::vector<engine::Polygon>{});
    // The border equals the 4 pixels painted dark, so a sliced image holds the frame in its outer
    // slices and only the light colour in its centre.
    sprite->SetBorder({4, 4, 4, 4});
    return sprite;
}

// Gives each test a 160 x 120 screen, a surface renderer, a camera with a dark background and an
// empty canvas. A test adds its nodes under the canvas and then calls Frame for the picture.
class UiScreenshotTest : public testing::Test {
protected:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 120;

    void SetUp() override {
        engine::platform::Device::SetScreenSize(kWidth, kHeight);
        engine::render::SetRenderer(std::make_unique<engine::render::SurfaceRenderer>());
        Node* cameraNode = Node::Create("Main Camera");
        cameraNode->GetTransform()->SetPosition({0, 0, -10});
        auto* camera = cameraNode->AddComponent<engine::render::Camera>();
        camera->SetOrthographicSize(1);
        camera->SetBackgroundColor(Color::FromBytes(24, 28, 40));
        canvasNode = Node::CreateUI("Canvas");
        canvasNode->AddComponent<Canvas>();
    }
    // Takes down the renderer that SetUp installed, so pictures from Frame are only valid while
    // the test body runs.
    void TearDown() override { engine::render::SetRenderer(nullptr); }

    // Without a parent the node goes under the fixture's canvas. The position is relative to the
    // parent, so a child at {0, 0} follows its group or mask.
    Node* Rect(const std::string& name, Vector2 centre, Vector2 size, Node* parent = nullptr) {
        Node* n = Node::CreateUI(name, parent ? parent : canvasNode);
        n->GetRectTransform()->SetSizeDelta(size);
        n->GetRectTransform()->SetAnchoredPosition(centre);
        return n;
    }
    Image* AddImage(const std::string& name, Vector2 centre, Vector2 size, Color color, Node* parent = nullptr) {
        auto* image = Rect(name, centre, size, parent)->AddComponent<Image>();
        image->SetColor(color);
        return image;
    }
    // Runs one whole engine step and returns the renderer's own bitmap by reference. A caller that
    // wants to compare two frames must copy the first one. The cast relies on SetUp having
    // installed a SurfaceRenderer.
    const engine::render::Bitmap& Frame() {
        engine::Engine::Get().Step(1.f / 60);
        return static_cast<engine::render::SurfaceRenderer*>(engine::render::GetRenderer())->Target();
    }

    Node* canvasNode = nullptr;
    std::vector<std::shared_ptr<engine::Sprite>> sprites_;  // as a bundle would hold them
};

TEST_F(UiScreenshotTest, ImagesGroupsAndMasks) {
    sprites_.push_back(FrameSprite());
    // This refers to an element inside the vector, so nothing more may be added to sprites_ while
    // it is in use.
    const auto& frame = sprites_.back();
    AddImage("Plain", {-55, 30}, {40, 40}, Color::FromBytes(60, 170, 90));
    Image* sliced = AddImage("Sliced", {0, 30}, {60, 40}, Color::White());
    sliced->SetSprite(frame);
    sliced->SetType(ImageType::Sliced);
    // The same sprite without slicing: its 16 x 16 pixels are stretched 2.5 times across and 1.25
    // times up, so the border becomes uneven, unlike in the sliced image beside it.
    Image* simple = AddImage("Stretched", {55, 30}, {40, 20}, Color::White());
    simple->SetSprite(frame);

    Image* radial = AddImage("Radial", {-55, -30}, {40, 40}, Color::FromBytes(240, 200, 60));
    radial->SetType(ImageType::Filled);
    radial->SetFillAmount(0.6f);
    Image* bar = AddImage("Bar", {0, -20}, {60, 12}, Color::FromBytes(90, 140, 240));
    bar->SetType(ImageType::Filled);
    bar->SetFillMethod(FillMethod::Horizontal);
    // Of a width of 60, this fill asks for 24.
    bar->SetFillAmount(0.4f);

    // Half-transparent through a group, over a plain square.
    AddImage("Under", {0, -42}, {30, 14}, Color::FromBytes(230, 230, 230));
    // The group's centre is 10 to the right of the plain square's and both are 30 wide. Two thirds
    // of the faded image therefore blend with the square and the last third with the background,
    // which shows the alpha against both.
    Node* group = Rect("Group", {10, -42}, {30, 14});
    group->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    AddImage("Faded", {0, 0}, {30, 14}, Color::FromBytes(200, 40, 40), group);

    // A mask showing only the left half of a wider image.
    Node* mask = Rect("Mask", {50, -30}, {20, 40});
    // The mask runs from x = 40 to 60. Its child, 40 wide and centred 10 further right, runs from
    // 40 to 80, so the left edges meet and 20 of its 40 are cut off. Its height of 30 fits within
    // the mask's 40.
    mask->AddComponent<RectMask>();
    AddImage("Clipped", {10, 0}, {40, 30}, Color::FromBytes(180, 90, 220), mask);
    ExpectMatchesReference(Frame(), "images_groups_masks");
}

TEST_F(UiScreenshotTest, LabelsInTwoScriptsWithTagsAndShadow) {
    Font::SetSystemFallbackEnabled(false);  // the same fonts on every machine of the project
    auto font = Font::FromFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    // The first font has the Latin letters but not the Chinese ones, which are found through this
    // list.
    font->FallbackFonts().push_back(Font::FromFile("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"));
    AddImage("Panel", {0, 0}, {150, 110}, Color::FromBytes(40, 46, 70));
    auto* title = Rect("Title", {0, 35}, {150, 30})->AddComponent<Text>();
    title->SetFont(font);
    title->SetFontSize(16);
    title->SetAlignment(TextAnchor::MiddleCenter);
    title->SetText("Find 寻物 <color=#ffcc33><b>Gold</b></color>");
    title->GetNode()->AddComponent<Shadow>();
    auto* body = Rect("Body", {0, -15}, {140, 60})->AddComponent<RichText>();
    body->SetFont(font);
    body->SetFontSize(11);
    body->SetText("Tap the <i>hidden</i> things, <size=16>quickly</size>\n找到所有的东西 <sprite=0>");
    sprites_.push_back(FrameSprite());
    // The atlas holds a single sprite, so index 0 in the body's sprite tag is the frame.
    auto atlas = std::make_shared<engine::SpriteAtlas>(sprites_.back()->GetTexture(),
                                                       std::vector<std::shared_ptr<engine::Sprite>>{sprites_.back()});
    body->SetSpriteAsset(atlas);
    ExpectMatchesReference(Frame(), "labels_two_scripts", 8);
    // The switch is static and outlives the test, so it is put back for the tests that rely on
    // installed fonts.
    Font::SetSystemFallbackEnabled(true);
}

// The world first, then a camera canvas, then the overlay canvases by sorting order.
TEST_F(UiScreenshotTest, CanvasesDrawOverTheWorldBySortingOrder) {
    auto texture = MakeTexture(4, 4, [](int, int) { return 0x40A0A0FFu; });
    sprites_.push_back(std::make_shared<engine::Sprite>(texture, engine::Rect{0, 0, 4, 4}, Vector2{0.5f, 0.5f}, 2.f,
                                                        std::vector<engine::Polygon>{}));
    Node* world = Node::Create("World");
    world->AddComponent<engine::render::SpriteRenderer>()->SetSprite(sprites_.back());

    Node* cameraCanvasNode = Node::CreateUI("CameraCanvas");
    auto* cameraCanvas = cameraCanvasNode->AddComponent<Canvas>();
    cameraCanvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
    // This is the camera made in SetUp; the canvas is drawn through it instead of straight over
    // the screen.
    cameraCanvas->SetWorldCamera(engine::render::Camera::Main());
    cameraCanvas->SetSortingOrder(100);  // still under every overlay
    AddImage("CameraPanel", {-30, 0}, {60, 60}, Color::FromBytes(220, 120, 60, 200), cameraCanvasNode);

    // This canvas was created before the low one but has the higher order. The two squares
    // overlap, so the picture tells sorting by order from sorting by creation: with the latter,
    // Low would cover High.
    canvasNode->GetComponent<Canvas>()->SetSortingOrder(2);
    AddImage("High", {10, 10}, {50, 50}, Color::FromBytes(240, 240, 240));
    Node* lowNode = Node::CreateUI("LowCanvas");
    lowNode->AddComponent<Canvas>()->SetSortingOrder(1);
    AddImage("Low", {25, -10}, {50, 50}, Color::FromBytes(60, 90, 220), lowNode);
    // A nested canvas with its own order rises above both.
    Node* nested = Rect("Nested", {40, 20}, {30, 30}, lowNode);
    auto* nestedCanvas = nested->AddComponent<Canvas>();
    // Lets the nested canvas use its own order of 3 instead of drawing with its parent's 1. Its
    // square overlaps both High and Low, so its place above each can be seen.
    nestedCanvas->SetOverrideSorting(true);
    nestedCanvas->SetSortingOrder(3);
    AddImage("Raised", {0, 0}, {30, 30}, Color::FromBytes(200, 50, 160), nested);
    ExpectMatchesReference(Frame(), "canvases_over_world");
}

// A label drawn before another label's new glyphs make their page grow, in the same frame and after, shows
// the same pixels: its quads keep to the texture they were built for, then to the taller one.
TEST_F(UiScreenshotTest, ALabelDrawsTheSameWhenItsGlyphPageGrows) {
    Font::SetSystemFallbackEnabled(false);
    auto font = Font::FromFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    font->FallbackFonts().push_back(Font::FromFile("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"));
    auto* first = Rect("First", {0, 35}, {150, 30})->AddComponent<Text>();
    first->SetFont(font);
    first->SetFontSize(16);
    first->SetText("Find 寻物 Gold");
    // A copy, not a reference: the later calls to Frame draw again and would otherwise change the
    // picture being compared against.
    const engine::render::Bitmap alone = Frame();
    ASSERT_TRUE(std::any_of(alone.rgba.begin(), alone.rgba.begin() + static_cast<ptrdiff_t>(alone.rgba.size() / 2),
                            [](uint8_t v) { return v > 200; }));  // the white glyphs are there
    // Its quads in the page's pixels, and the page they are in.
    auto quads = [first] {
        const auto& mesh = first->GetMesh();
        // The page is looked up through the first vertex's slot, so the helper takes it that all
        // the label's glyphs lie on that one page.
        const auto& page = *mesh.Textures().at(mesh.GetVertex(0).slot);
        std::vector<engine::Vector2> corners;
        for (int i = 0; i < mesh.VertexCount(); ++i) {
            const engine::Vector2 uv = mesh.GetVertex(i).uv;
            // UVs are fractions of the page and change when it grows, but pixel positions do not:
            // v = 0.5 on a page 256 high and v = 0.25 on one 512 high are both row 128.
            corners.push_back({uv.x * static_cast<float>(page.Width()), uv.y * static_cast<float>(page.Height())});
        }
        return std::make_pair(corners, page.Height());
    };
    const auto [cornersBefore, heightBefore] = quads();
    // Read before the second label exists, so that a later rise can only come from the glyphs
    // added after this point.
    const uint64_t generation = GlyphCache::Get().Generation();

    // Drawn after the first, with more large glyphs than the page's rows hold.
    auto* second = Rect("Second", {0, -35}, {150, 40})->AddComponent<Text>();
    second->SetFont(font);
    second->SetFontSize(40);
    // Keeps the 80 glyphs on one line instead of wrapping them into a block of many lines around
    // the label's place.
    second->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    std::string many;
    for (char32_t c = 0x4E00; c < 0x4E00 + 80; ++c) {
        // Writes the character as three UTF-8 bytes, the form for 0x800 to 0xFFFF: 0x4E00 becomes
        // E4 B8 80.
        many += static_cast<char>(0xE0 | (c >> 12));
        many += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        many += static_cast<char>(0x80 | (c & 0x3F));
    }
    second->SetText(many);
    // The upper half, where only the first label draws.
    auto upperHalf = [](const engine::render::Bitmap& b) {
        // Rows are stored one after another, so the first half of the bytes is the first 60 of the
        // 120 rows.
        return std::vector<uint8_t>(b.rgba.begin(), b.rgba.begin() + static_cast<ptrdiff_t>(b.rgba.size() / 2));
    };
    // The second label's glyphs are first needed in this frame, so the page grows while the first
    // label already has quads from the smaller one.
    EXPECT_EQ(upperHalf(Frame()), upperHalf(alone));
    // Without this the comparison above could pass simply because the page never grew.
    EXPECT_GT(GlyphCache::Get().Generation(), generation);
    // The frame after the growth, when the first label draws from the taller page.
    EXPECT_EQ(upperHalf(Frame()), upperHalf(alone));
    const auto [cornersAfter, heightAfter] = quads();
    EXPECT_GT(heightAfter, heightBefore);
    // The same pixel corners on a taller page mean that the UVs were worked out anew and the
    // glyphs were not moved within the page.
    EXPECT_EQ(cornersAfter, cornersBefore);
    Font::SetSystemFallbackEnabled(true);
}

}  // namespace
}  // namespace ui_test
