// Canvas layout: the scaler's factor, the tree laid out against the canvas at two screen sizes, camera canvases.
#include <gtest/gtest.h>

#include "engine/platform/device.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform_utility.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

using engine::Node;
using engine::Vector2;
using engine::Vector3;
using engine::platform::Device;
using engine::ui::CanvasScaler;
using engine::ui::ScaleMode;
using engine::ui::ScreenMatchMode;

// Checks the factor as plain arithmetic on a scaler that belongs to no node, with the screen size
// passed in.
TEST(CanvasScalerTest, ScaleFactorForScreens) {
    CanvasScaler s;
    s.SetUiScaleMode(ScaleMode::ScaleWithScreenSize);
    s.SetReferenceResolution({1080, 1920});
    struct Case {
        Vector2 screen;
        ScreenMatchMode mode;
        float match, factor;
    };
    // The factor comes from two ratios, screen width over 1080 and screen height over 1920. For
    // 1080 x 2400 they are 1 and 1.25, and a match of 0.5 takes their geometric mean, the root of
    // 1.25, about 1.118. For 2160 x 1920 they are 2 and 1: Expand takes the smaller, Shrink the
    // larger.
    const Case cases[] = {
        {{540, 960}, ScreenMatchMode::MatchWidthOrHeight, 0, 0.5f},
        {{1080, 2400}, ScreenMatchMode::MatchWidthOrHeight, 0, 1},      // the width decides
        {{1080, 2400}, ScreenMatchMode::MatchWidthOrHeight, 1, 1.25f},  // the height decides
        {{1080, 2400}, ScreenMatchMode::MatchWidthOrHeight, 0.5f, std::sqrt(1.25f)},
        {{2160, 1920}, ScreenMatchMode::Expand, 0, 1},
        {{2160, 1920}, ScreenMatchMode::Shrink, 0, 2},
    };
    for (const Case& c : cases) {
        // One scaler serves all cases, so both settings are written each time and nothing carries
        // over from the case before.
        s.SetScreenMatchMode(c.mode);
        s.SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(s.ScaleFactorFor(c.screen), c.factor, 1e-5) << c.screen.x << "x" << c.screen.y;
    }
    s.SetUiScaleMode(ScaleMode::ConstantPixelSize);
    s.SetScaleFactor(2);
    // In this mode the screen size plays no part; scaling by the reference would have given 0.5.
    EXPECT_FLOAT_EQ(s.ScaleFactorFor({540, 960}), 2);
    s.SetScaleFactor(0);  // never a zero factor
    EXPECT_FLOAT_EQ(s.ScaleFactorFor({540, 960}), 1);
}

// The game's layout: a 1080 x 1920 portrait reference, matching the width. A bar anchored to the top
// stretches across; a button anchored to the lower-right keeps its offset in canvas units.
TEST_F(UiTest, LayoutFollowsTheScreenThroughTheScaler) {
    auto* scaler = canvasNode->AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1080, 1920});
    // The width of 0 is added to the span between the anchors. Once they stretch from 0 to 1, the
    // bar is as wide as the canvas.
    Node* bar = AddRect("TopBar", {0, 0}, {0, 150});
    auto* barRect = bar->GetRectTransform();
    barRect->SetAnchorMin({0, 1});
    barRect->SetAnchorMax({1, 1});
    // With the pivot on the top edge the bar hangs down from the top of the canvas by its 150
    // units.
    barRect->SetPivot({0.5f, 1});
    Node* button = AddRect("Button", {-60, 60}, {200, 100});
    auto* buttonRect = button->GetRectTransform();
    buttonRect->SetAnchorMin({1, 0});
    buttonRect->SetAnchorMax({1, 0});
    // The pivot is the lower-right corner, so the offset (-60, 60) places that corner, not the
    // button's centre.
    buttonRect->SetPivot({1, 0});

    struct Case {
        int width, height;
        float scale;
        Vector2 canvasSize;
    };
    // The width alone sets the scale: 540 / 1080 = 0.5 gives a canvas of 1080 x 1920. At 1080 x
    // 2400 the scale is 1, and the extra height goes to the canvas.
    const Case cases[] = {{540, 960, 0.5f, {1080, 1920}}, {1080, 2400, 1, {1080, 2400}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        Device::SetScreenSize(c.width, c.height);
        // The new screen size reaches the scale and the rectangles through a frame, so step before
        // reading them.
        Step();
        EXPECT_FLOAT_EQ(canvas->ScaleFactor(), c.scale);
        EXPECT_EQ(canvasNode->GetRectTransform()->Size(), c.canvasSize);
        EXPECT_EQ(barRect->Size(), (Vector2{c.canvasSize.x, 150}));

        // World space of an overlay canvas is screen pixels.
        Vector3 corners[4];
        // Corners run from the lower-left through upper-left and upper-right to the lower-right,
        // so index 1 is the upper-left and 3 the lower-right.
        barRect->GetWorldCorners(corners);
        EXPECT_NEAR(corners[1].x, 0, 1e-3);  // upper-left
        EXPECT_NEAR(corners[1].y, static_cast<float>(c.height), 1e-2);
        // On the 540 x 960 screen the bar's lower edge is at 960 - 150 * 0.5 = 885, and the
        // button's corner below is at (510, 30).
        EXPECT_NEAR(corners[0].y, static_cast<float>(c.height) - 150 * c.scale, 1e-2);
        buttonRect->GetWorldCorners(corners);
        EXPECT_NEAR(corners[3].x, static_cast<float>(c.width) - 60 * c.scale, 1e-2);  // lower-right
        EXPECT_NEAR(corners[3].y, 60 * c.scale, 1e-2);
    }
}

TEST_F(UiTest, ACameraCanvasFillsTheCamerasView) {
    Node* cameraNode = Node::Create("Main Camera");
    cameraNode->GetTransform()->SetPosition({3, -2, -10});
    auto* camera = cameraNode->AddComponent<engine::render::Camera>();
    camera->SetOrthographicSize(4);  // 8 units high on 800 pixels
    canvas->SetRenderMode(engine::ui::RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(camera);
    canvas->SetPlaneDistance(5);
    Step();
    // The canvas keeps its size in pixels, 400 x 800, although the view it fills is only 4 x 8
    // world units.
    EXPECT_EQ(canvasNode->GetRectTransform()->Size(), (Vector2{400, 800}));
    const Vector3 centre = canvasNode->GetTransform()->Position();
    EXPECT_NEAR(centre.x, 3, 1e-4);
    EXPECT_NEAR(centre.y, -2, 1e-4);
    // The canvas lies the plane distance in front of the camera: -10 + 5 = -5. In x and y it is
    // centred on the camera.
    EXPECT_NEAR(centre.z, -5, 1e-4);

    // Screen (50, 750) is the image's centre: 200 - 150 across and 400 + 350 up. It must therefore
    // map to local (0, 0), which shows that the camera's offset and scale are both taken out.
    auto* image = AddImage("Corner", {-150, 350}, {100, 100});
    Vector2 local;
    ASSERT_TRUE(engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(*image->GetRectTransform(),
                                                                                     {50, 750}, local));
    EXPECT_NEAR(local.x, 0, 1e-2);
    EXPECT_NEAR(local.y, 0, 1e-2);
    Record(image->GetNode());
    Tap(1, {50, 750});
    // Entry 0 is the enter event; the press comes second.
    EXPECT_EQ(log.at(1), "Corner:down(1)");
}

TEST_F(UiTest, ANestedCanvasFollowsItsParentAndReportsItsRootsScale) {
    auto* scaler = canvasNode->AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(ScaleMode::ConstantPixelSize);
    scaler->SetScaleFactor(2);
    Node* panel = AddRect("Panel", {10, 0}, {100, 100});
    auto* nested = panel->AddComponent<engine::ui::Canvas>();
    Step();
    EXPECT_FALSE(nested->IsRootCanvas());
    EXPECT_EQ(nested->RootCanvas(), canvas);
    // The scaler sits on the root, and the nested canvas reports the root's factor as its own.
    EXPECT_FLOAT_EQ(nested->ScaleFactor(), 2);
    EXPECT_EQ(nested->SortingCanvas(), canvas);
    EXPECT_EQ(panel->GetRectTransform()->Size(), (Vector2{100, 100}));  // laid out as any rectangle
    // The panel's 10 units become 20 pixels at scale 2, counted from the middle of the 400 pixel
    // wide screen.
    EXPECT_NEAR(panel->GetTransform()->Position().x, 200 + 20, 1e-3);
    // Until sorting is overridden the nested canvas sorts with its root; from here on it answers
    // for itself with its own order.
    nested->SetOverrideSorting(true);
    nested->SetSortingOrder(7);
    EXPECT_EQ(nested->SortingCanvas(), nested);
    EXPECT_EQ(nested->SortingOrder(), 7);
}

}  // namespace
}  // namespace ui_test
