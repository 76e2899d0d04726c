// Templates naming assets of the content bundles ("@bundle/asset") through the bundle manager.
#include <gtest/gtest.h>

#include "content/template_asset_resolver.h"
#include "content_test_support.h"
#include "engine/core/field_context.h"
#include "engine/core/node.h"
#include "engine/core/registry.h"
#include "engine/core/template.h"
#include "engine/ui/image.h"

namespace {

using namespace contenttest;

class TemplateAssetResolverTest : public testing::Test {
protected:
    // The order matters: the bundles are packed first, then the packaged folder is pointed at the
    // result, and then the manager reads the catalogue from there. A failed pack ends SetUp and
    // skips the test body, but TearDown still runs.
    void SetUp() override {
        tree_.Write("bundles/ui/demo/Dot.png", test::MakeDiscPng(16, 0xFF0000FF));
        tree_.Write("bundles/ui/other/Ring.png", test::MakeDiscPng(16, 0x00FF00FF));
        ASSERT_EQ(tree_.Pack().exitCode, 0) << tree_.Errors();
        engine::platform::Paths::SetPackagedFolder(tree_.Out());
        AssetBundleManager::Instance()->Init("assetpack/vc", "");
        Tolmar::ABM::InstallTemplateAssetResolver();
    }
    void TearDown() override {
        // Resolver and packaged folder are process-wide, so they are cleared for the tests that
        // follow.
        engine::ComponentRegistry::SetAssetResolver(nullptr);
        engine::platform::Paths::SetPackagedFolder({});
    }

    // The reference is pasted into the JSON unescaped, so it must not contain quotes or
    // backslashes.
    static engine::Template Screen(const std::string& sprite) {
        return engine::Template(
            R"({"name": "S", "size": [16, 16], "components": [{"type": "Image", "sprite": ")" + sprite + R"("}]})",
            "test/S");
    }

    test::ContentTree tree_;
};

TEST_F(TemplateAssetResolverTest, ASpriteOfAnOpenBundleIsSetOnTheField) {
    // The resolver does not open bundles itself, so the bundle has to be open before the template
    // is instantiated.
    ASSERT_FALSE(Await(AssetBundleManager::Instance()->LoadAssetBundleAsync("ui/demo")).IsNull());
    engine::Node* node = Screen("@ui/demo/Dot").Instantiate();
    auto* image = node->GetComponent<engine::ui::Image>();
    ASSERT_NE(image->GetSprite().TryGet(), nullptr);
    EXPECT_EQ(image->GetSprite()->Name(), "Dot");
}

TEST_F(TemplateAssetResolverTest, ABundleThatIsNotOpenFailsTheInstantiationNamingIt) {
    test::LogCapture log;
    ASSERT_FALSE(Await(AssetBundleManager::Instance()->LoadAssetBundleAsync("ui/demo")).IsNull());
    // Three different reasons to fail: a bundle that exists but was not opened, an open bundle
    // without that asset, and a reference with no bundle part.
    for (const char* reference : {"@ui/other/Ring", "@ui/demo/Missing", "@Dot"}) {
        try {
            Screen(reference).Instantiate();
            ADD_FAILURE() << reference << " was resolved";
        } catch (const engine::TemplateError& error) {
            // The message has to quote the whole reference, so that a broken template can be
            // traced.
            EXPECT_NE(std::string(error.what()).find(reference), std::string::npos) << error.what();
        }
    }
}

}  // namespace
