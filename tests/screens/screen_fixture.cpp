/*
 * Packs a content tree for each test suite and builds on it, for each test, the scene the screens
 * open in: an event system, a scaled canvas and a layer manager with two stack layers.
 * SetUpTestSuite leaves the tree's path in content_, SetUp points the engine at it, and
 * TearDownTestSuite deletes it. Open runs frames until a load ends, Current and ContentCount ask
 * the layer controllers, and Tap turns a node or point into a press and a release.
 */
#include "screen_fixture.h"

#include <unistd.h>

#include "content/asset_bundle_manager.h"
#include "content/template_asset_resolver.h"
#include "data/db.h"
#include "engine/core/registry.h"
#include "engine/input/input.h"
#include "engine/platform/device.h"
#include "engine/platform/paths.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "layers/layer_controller.h"
#include "layers/layer_loader.h"
#include "layers/layer_tag.h"
#include "localisation/language_manager.h"
#include "support/packed_content.h"
#include "widgets/window_info.h"

namespace screens_test {

namespace fs = std::filesystem;
using App::UI::LayerTag;

namespace {

// Used both for packing and for the bundle manager's Init; the two must agree, or the enciphered
// bundle could not be read.
constexpr const char* kPassword = "screens-test";

}  // namespace

void ScreenTest::SetUpTestSuite() {
    // A tree of its own, so the test does not depend on the game's content settings; "ui/gameplay" is
    // enciphered so the screens also come through the deciphering path.
    const fs::path root = fs::temp_directory_path() / ("findscape-screens-" + std::to_string(::getpid()));
    // The process id keeps test programs running side by side apart, but ids come round again, so
    // a tree left by an earlier process is removed first.
    fs::remove_all(root);
    const std::string errors = test::PackGameBundles(
        root, {"ui/main", "ui/common", "ui/gameplay", "ui/tip", "config/json"},
        std::string(R"({"versionNum": 1, "password": ")") + kPassword + R"(", "encrypted": ["ui/gameplay"]})");
    // On failure this returns with content_ still null, and each SetUp of the suite then stops at
    // its own assertion.
    ASSERT_TRUE(errors.empty()) << errors;
    content_ = new fs::path(root);
}

void ScreenTest::TearDownTestSuite() {
    if (!content_) return;
    // With an error code the removal reports failure instead of throwing out of the teardown.
    std::error_code ec;
    fs::remove_all(*content_, ec);
    delete content_;
    content_ = nullptr;
}

void ScreenTest::SetUp() {
    ASSERT_NE(content_, nullptr) << "the content did not pack";
    engine::platform::Device::SetScreenSize(1080, 1920);
    engine::platform::Paths::SetPackagedFolder(*content_ / "out");
    Tolmar::ABM::AssetBundleManager::Instance()->Init("assetpack/vc", kPassword);
    Tolmar::ABM::InstallTemplateAssetResolver();
    App::Data::DB::Init("screens");

    engine::Node::Create("EventSystem")->AddComponent<engine::ui::EventSystem>();
    engine::Node* node = engine::Node::CreateUI("LayerManager");
    node->AddComponent<engine::ui::Canvas>();
    auto* scaler = node->AddComponent<engine::ui::CanvasScaler>();
    scaler->SetUiScaleMode(engine::ui::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1080, 1920});
    node->AddComponent<Tolmar::Layer::LayerManager>();
    Manager().CreateLayer(LayerTag::Main, std::make_shared<Tolmar::Layer::StackLayerController>());
    Manager().CreateLayer(LayerTag::Popup, std::make_shared<Tolmar::Layer::StackLayerController>());
    Manager().AddAsyncLayerLoader(&App::UI::LayerLoader::LoadLayerAsync);
    engine::input::Input::SetMultiTouchEnabled(true);
    Step();  // the manager's Start finds its canvas
    // The screens open with their texts, as after start-up (which waits for the language the same way).
    ASSERT_TRUE(StepUntil([] { return Language::LanguageManager::Instance().Ready(); }));
}

// The resolver and the packaged folder are process-wide settings that SetUp made, so they are put
// back for the next test.
void ScreenTest::TearDown() {
    WindowInfo::Instance().Destroy();  // measured against this test's canvas
    engine::ComponentRegistry::SetAssetResolver(nullptr);
    engine::platform::Paths::SetPackagedFolder({});
}

Tolmar::Layer::LayerContent* ScreenTest::Open(int layer, const std::string& path) {
    auto load = Manager().LoadContentAsync(layer, path);
    Finish(load);
    // EXPECT, since ASSERT cannot be used in a function that returns a value; the null return
    // below carries the failure to the caller.
    EXPECT_TRUE(load.IsCompletedSuccessfully()) << "opening " << path;
    if (!load.IsCompletedSuccessfully()) {
        // Rethrowing the stored exception is how its text gets into the test's report.
        try {
            std::rethrow_exception(load.Exception());
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        return nullptr;
    }
    return load.Result().TryGet();
}

Tolmar::Layer::LayerContent* ScreenTest::Current(int layer) {
    // A layer that has not been created has no controller, as with the title bar before its first
    // show.
    auto* controller = Manager().GetLayerController(layer);
    return controller ? controller->CurrentContent() : nullptr;
}

int ScreenTest::ContentCount(int layer) {
    auto* controller = Manager().GetLayerController(layer);
    return controller ? controller->ContentCount() : 0;
}

void ScreenTest::Tap(const engine::Node& node) {
    engine::Vector3 corners[4];
    node.GetRectTransform()->GetWorldCorners(corners);
    // Overlay canvases: world space is screen pixels.
    Tap(engine::Vector2{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2});
}

void ScreenTest::Tap(engine::Vector2 at) {
    engine::input::Input::FeedPointerDown(1, at);
    // A frame runs between press and release so that the event system meets them one after the
    // other; both carry pointer id 1, which makes them one touch.
    Step();
    engine::input::Input::FeedPointerUp(1, at);
    Step();
}

}  // namespace screens_test
