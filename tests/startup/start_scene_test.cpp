// The start scene of the built resources: what the first scene of every run is made of.
#include <gtest/gtest.h>

#include "app/start_scene.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "layers/layer_manager.h"
#include "startup/application_initializer.h"
#include "startup_run.h"

namespace {

using engine::Node;

class StartSceneTest : public testing::Test {
protected:
    void SetUp() override {
        engine::platform::Paths::SetPackagedFolder(startuptest::BuiltAssetpack());
        // Checked before loading, so a missing build is reported as such and not as a failure of
        // the scene. The scene and everything in it come from the output of the content target.
        ASSERT_TRUE(std::filesystem::exists(app::StartScenePath())) << "build the content target";
        scene_ = app::InstantiateStartScene(*app::LoadStartScene());
    }
    // Process-wide, so it must not carry over to other tests.
    void TearDown() override { engine::platform::Paths::SetPackagedFolder({}); }

    Node* scene_ = nullptr;
};

TEST_F(StartSceneTest, HoldsTheMainCameraAndTheEventSystem) {
    // Looked up globally rather than under the scene's node, as this is how other code reaches the
    // main camera.
    EXPECT_NE(engine::render::Camera::Main(), nullptr);
    EXPECT_NE(scene_->GetComponentInChildren<engine::ui::EventSystem>(), nullptr);
}

TEST_F(StartSceneTest, TheLayerManagerScalesItsCanvasFromThePortraitReference) {
    auto* manager = scene_->GetComponentInChildren<Tolmar::Layer::LayerManager>();
    ASSERT_NE(manager, nullptr);
    // A second manager would take the layers away from the canvas checked below, so the global
    // instance and the scene's component must be the same object.
    EXPECT_EQ(Tolmar::Layer::LayerManager::Instance(), manager) << "the scene's manager is the one in use";
    Node* node = manager->GetNode();
    EXPECT_EQ(node->Name(), "LayerManager");
    EXPECT_EQ(node->Layer(), Tolmar::Layer::LayerManager::UILayer);
    ASSERT_NE(node->GetComponent<engine::ui::Canvas>(), nullptr);
    auto* scaler = node->GetComponent<engine::ui::CanvasScaler>();
    ASSERT_NE(scaler, nullptr);
    EXPECT_EQ(scaler->UiScaleMode(), engine::ui::ScaleMode::ScaleWithScreenSize);
    EXPECT_EQ(scaler->ReferenceResolution().x, 1080);
    EXPECT_EQ(scaler->ReferenceResolution().y, 1920);
}

TEST_F(StartSceneTest, CarriesTheInitializerWithTheContentPassword) {
    auto* initializer = scene_->GetComponentInChildren<App::Loading::ApplicationInitializer>();
    ASSERT_NE(initializer, nullptr);
    // The bundles can be deciphered only if both sides agree, so changing the password in one
    // place alone has to fail here.
    EXPECT_EQ(initializer->AssetBundleCode(), startuptest::SourcePassword())
        << "the scene's password is the one the content is enciphered with";
}

TEST(StartSceneFileTest, AMissingStartSceneSaysWhereItWasLookedFor) {
    // A folder that is not there makes the load throw instead of finding built content.
    engine::platform::Paths::SetPackagedFolder(std::filesystem::temp_directory_path() / "findscape-no-content");
    try {
        app::LoadStartScene();
        // Reached only when nothing was thrown. It records the failure without leaving the test,
        // so the folder is still reset below.
        ADD_FAILURE() << "no start scene was expected";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("StartScene.template.json"), std::string::npos) << error.what();
    }
    engine::platform::Paths::SetPackagedFolder({});
}

}  // namespace
