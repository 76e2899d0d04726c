/*
 * Packs the game's interface and JSON configuration into a temporary folder for a test suite, and
 * builds a fresh scene on it for each test. The folder's path, content_, is the state that suite
 * and tests share: it is set once packing succeeds and is null otherwise. SetUp points the engine
 * at the packed output, creates the layer manager with its layers and loader, and steps frames
 * until the language is ready. Tests then open screens, tap nodes and compare frames by stepping
 * the engine, as loads and input take effect over frames.
 */
#include "game_ui_fixture.h"

#include <unistd.h>

#include <cstdlib>

#include "content/asset_bundle_manager.h"
#include "content/template_asset_resolver.h"
#include "data/db.h"
#include "engine/core/registry.h"
#include "engine/input/input.h"
#include "engine/platform/device.h"
#include "engine/platform/paths.h"
#include "engine/render/render_system.h"
#include "engine/render/surface_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "layers/layer_controller.h"
#include "layers/layer_loader.h"
#include "layers/layer_tag.h"
#include "localisation/language_manager.h"
#include "support/engine_fixture.h"
#include "support/packed_content.h"
#include "support/reference_image.h"
#include "widgets/window_info.h"

namespace widgets_test {

namespace fs = std::filesystem;
using App::UI::LayerTag;

namespace {

// Goes into both the packing settings and the bundle manager's Init; the two must agree for the
// encrypted config bundles to be read.
constexpr const char* kPassword = "widgets-test";

}  // namespace

// Dereferences content_, so it may be called only after the suite's packing has succeeded and
// before its teardown.
fs::path GameUiTest::SourceBundles() { return *content_ / "src/bundles"; }

void GameUiTest::SetUpTestSuite() {
    // The process id keeps test programs running at the same time out of each other's folder;
    // removing it first clears what an earlier process with the same id left.
    const fs::path root = fs::temp_directory_path() / ("findscape-widgets-" + std::to_string(::getpid()));
    fs::remove_all(root);
    const std::string errors = test::PackGameBundles(
        root, {"ui", "config/json"},
        std::string(R"({"versionNum": 37, "password": ")") + kPassword + R"(", "encrypted": ["config/*"]})");
    // A failure returns here with content_ still null, which SetUp checks before using it.
    ASSERT_TRUE(errors.empty()) << errors;
    content_ = new fs::path(root);
}

void GameUiTest::TearDownTestSuite() {
    if (!content_) return;
    // With an error code, a folder that cannot be removed does not throw out of the teardown.
    std::error_code ec;
    fs::remove_all(*content_, ec);
    delete content_;
    // Derived suites share this pointer, so a later suite whose packing fails must find null, not
    // the deleted path.
    content_ = nullptr;
}

void GameUiTest::SetUp() {
    ASSERT_NE(content_, nullptr) << "the content did not pack";
    // These variables take precedence over LANG, so the machine's own settings would otherwise
    // decide the locale.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) unsetenv(name);
    setenv("LANG", "C.UTF-8", 1);
    // Equal to the scaler's reference resolution below, so the canvas is laid out at scale 1.
    engine::platform::Device::SetScreenSize(1080, 1920);
    engine::platform::Paths::SetPackagedFolder(*content_ / "out");
    Tolmar::ABM::AssetBundleManager::Instance()->Init("assetpack/vc", kPassword);
    Tolmar::ABM::InstallTemplateAssetResolver();
    App::Data::DB::Init("widgets");

    engine::Node::Create("EventSystem")->AddComponent<engine::ui::EventSystem>();
    engine::Node* node = engine::Node::CreateUI("LayerManager");
    node->AddComponent<engine::ui::Canvas>();
    auto* scaler = node->AddComponent<engine::ui::CanvasScaler>();
    scaler->SetUiScaleMode(engine::ui::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1080, 1920});
    // Manager() dereferences the instance, so this component must exist before the layers are
    // created.
    node->AddComponent<Tolmar::Layer::LayerManager>();
    Manager().CreateLayer(LayerTag::Main, std::make_shared<Tolmar::Layer::StackLayerController>());
    Manager().CreateLayer(LayerTag::Popup, std::make_shared<Tolmar::Layer::StackLayerController>());
    Manager().CreateLayer(LayerTag::Tip, std::make_shared<Tolmar::Layer::DefaultLayerController>());
    Manager().AddAsyncLayerLoader(&App::UI::LayerLoader::LoadLayerAsync);
    Step();  // the manager's Start finds its canvas
    ASSERT_TRUE(StepUntil([] { return Language::LanguageManager::Instance().Ready(); }));
}

// Undoes process-wide state so it does not reach the next test, including a renderer that a
// derived fixture installed. The packed folder stays for the rest of the suite.
void GameUiTest::TearDown() {
    engine::render::SetRenderer(nullptr);
    WindowInfo::Instance().Destroy();
    engine::ComponentRegistry::SetAssetResolver(nullptr);
    engine::platform::Paths::SetPackagedFolder({});
    setenv("LANG", "C.UTF-8", 1);
}

bool GameUiTest::StepUntil(const std::function<bool()>& done) { return test::StepUntil(done); }

Tolmar::Layer::LayerContent* GameUiTest::Open(int layer, const std::string& path) {
    auto load = Manager().LoadContentAsync(layer, path);
    // Finish discards whether the wait ran out, so the task's own state is checked next; the
    // exception is asked for only once the task has completed.
    Finish(load);
    if (!load.IsCompletedSuccessfully()) {
        std::string why = "still loading";
        if (load.IsCompleted()) why = engine::DescribeException(load.Exception());
        ADD_FAILURE() << "opening " << path << ": " << why;
        return nullptr;
    }
    return load.Result().TryGet();
}

Tolmar::Layer::LayerContent* GameUiTest::Current(int layer) {
    auto* controller = Manager().GetLayerController(layer);
    return controller ? controller->CurrentContent() : nullptr;
}

void GameUiTest::SwitchLanguage(const std::string& language) {
    auto& manager = Language::LanguageManager::Instance();
    // With no change of language there may be no load to wait for, and the wait below would run to
    // its limit.
    if (manager.Language() == language) return;
    bool loaded = false;
    auto listener = Language::LanguageManager::MakeEventFunc([&loaded] { loaded = true; });
    // Registered before the switch, so that an event raised during SetLanguage itself is not
    // missed.
    manager.AddEventHandler(listener);
    manager.SetLanguage(language);
    // An EXPECT, not an ASSERT: the listener refers to the local flag and must be removed even
    // when the load times out.
    EXPECT_TRUE(StepUntil([&loaded] { return loaded; })) << "the " << language << " table did not load";
    manager.RemoveEventHandler(listener);
}

void GameUiTest::Tap(const engine::Node& node) {
    engine::Vector3 corners[4];
    node.GetRectTransform()->GetWorldCorners(corners);
    // Corners 0 and 2 are diagonal, so their mean is the centre: (100, 200) and (300, 260) give
    // (200, 230).
    const engine::Vector2 at{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    engine::input::Input::FeedPointerDown(1, at);
    // A frame between press and release lets the event system see them as two separate states.
    Step();
    engine::input::Input::FeedPointerUp(1, at);
    Step();
}

const engine::render::Bitmap& Frame() {
    // The cast is unchecked: a SurfaceRenderer must be installed first, which SetUp here does not
    // do.
    return static_cast<engine::render::SurfaceRenderer&>(*engine::render::GetRenderer()).Target();
}

void ExpectMatchesReference(const engine::render::Bitmap& frame, const std::string& name, int tolerance) {
    const fs::path output = test::TestOutputFolder("widgets");
    const fs::path framePath = output / (name + ".png");
    // Written before the comparison, so the full-size frame is there to look at when the
    // quarter-size one differs.
    engine::render::WritePng(framePath, frame);
    test::ExpectMatchesReference(test::QuarterSize(frame),
                                 fs::path(FINDSCAPE_SOURCE_DIR) / "tests/widgets/reference" / (name + ".png"), output,
                                 name, tolerance, "\n  frame:     " + framePath.string());
}

}  // namespace widgets_test
