// The game's screen loader on real content: templates packed into bundles and read through the asset
// bundle manager.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "content/asset_bundle_manager.h"
#include "engine/platform/paths.h"
#include "layer_test_support.h"
#include "layers/layer_controller.h"
#include "layers/layer_loader.h"
#include "tools/pack/content_fixture.h"

namespace {

using namespace layertest;
using engine::Ptr;
using Tolmar::Layer::LayerContent;

class GameLoaderTest : public LayerTest {
protected:
    // The order matters: the content is written and packed, the packaged folder is pointed at the
    // result, and only then is the bundle manager set up. Its key has to match the password in
    // content.json, with which the bundles were packed.
    void SetUp() override {
        LayerTest::SetUp();
        tree_.Write("content.json", R"({"versionNum": 1, "password": "layers-key"})");
        // The root's own name differs from the file's on purpose, so that a test can tell which of
        // the two the node receives.
        tree_.Write("bundles/ui/demo/Screen.template.json",
                    R"({"name": "NotTheTemplateName", "anchorMin": [0, 0], "anchorMax": [1, 1],
                        "components": [{"type": "LayerContent"}], "children": [{"name": "Panel"}]})");
        auto packed = tree_.Pack();
        // A failure here ends SetUp, and the test body is then not run.
        ASSERT_EQ(packed.exitCode, 0) << tree_.Errors();
        engine::platform::Paths::SetPackagedFolder(tree_.Out());
        Tolmar::ABM::AssetBundleManager::Instance()->Init("assetpack/vc", "layers-key");
        Manager().AddAsyncLayerLoader(&App::UI::LayerLoader::LoadLayerAsync);
    }
    // The folder is a static setting that would outlast this test and leave later ones pointing at
    // its tree.
    void TearDown() override { engine::platform::Paths::SetPackagedFolder({}); }

    // Bundle files open in the background: frames until the load ends (the real-time bound only keeps a
    // broken load from hanging the run).
    engine::Task<Ptr<LayerContent>> Load(int layer, const std::string& path) {
        auto task = Manager().LoadContentAsync(layer, path);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!task.IsCompleted() && std::chrono::steady_clock::now() < deadline) {
            Step();
            // Gives the background work time to run between frames.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        // At the time limit the task is returned unfinished, so callers must check its state
        // before they ask for the result.
        return task;
    }

    test::ContentTree tree_;
};

TEST_F(GameLoaderTest, TheScreenIsInstantiatedUnderTheLayerRootNamedLikeItsTemplate) {
    auto load = Load(33, "ui/demo/Screen");
    ExpectSucceeded(load);
    Ptr<LayerContent> content = load.Result();
    ASSERT_FALSE(content.IsNull());
    engine::Node* node = content->GetNode();
    EXPECT_EQ(node->Name(), "Screen") << "no suffix, and the template's name";
    EXPECT_EQ(node->Parent(), Manager().GetLayer(33)->GetNode());
    EXPECT_NE(node->FindChild("Panel"), nullptr);
    // The controller must hold the very content the load returned, not a second instance of it.
    EXPECT_EQ(Manager().GetLayerController(33)->CurrentContent(), content.Get());
}

TEST_F(GameLoaderTest, AScreenThatCannotBeHadFailsTheLoad) {
    // In turn: a template absent from an existing bundle, a bundle that does not exist, a path
    // with no bundle part, and one whose bundle part is empty.
    for (const char* path : {"ui/demo/Missing", "ui/nowhere/Screen", "Screen", "/Screen"}) {
        auto load = Load(33, path);
        ASSERT_TRUE(load.IsCompleted()) << path;
        EXPECT_TRUE(load.IsFaulted()) << path << ": the loader never declines";
        try {
            // Asking a faulted task for its result throws the stored error, whose text must hold
            // the requested path in quotes.
            load.Result();
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(std::string("'") + path + "'"), std::string::npos) << e.what();
        }
    }
    // None of the four failures may leave a partly built node under the layer's root.
    EXPECT_EQ(Manager().GetLayer(33)->GetNode()->ChildCount(), 0);
}

// The error used to name only the template; whoever reads it must learn which file failed, and why.
TEST_F(GameLoaderTest, AScreenWhoseBundleFileIsDamagedNamesTheFileAndTheCause) {
    // The folder bundles/ui/demo is packed into this single file, so damaging it hits the Screen
    // template.
    const std::filesystem::path file = tree_.Out() / "bundles" / "ui" / "demo.bytes";
    // The temporary stream closes at the end of this statement, so the damaged file is completely
    // written before the load starts.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "not a bundle";
    auto load = Load(33, "ui/demo/Screen");
    ASSERT_TRUE(load.IsFaulted());
    try {
        load.Result();
    } catch (const std::exception& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("'ui/demo/Screen'"), std::string::npos) << what;
        EXPECT_NE(what.find(file.string()), std::string::npos) << what;
        // The low-level cause has to be carried into the final message next to the screen's path
        // and the file's path.
        EXPECT_NE(what.find("bundle archive"), std::string::npos) << "the cause: " << what;
    }
}

}  // namespace
