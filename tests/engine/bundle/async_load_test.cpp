// The asynchronous forms decode on a background thread and complete on the main thread, in a later frame.
#include <gtest/gtest.h>

#include "engine/bundle/bundle_error.h"
#include "engine/bundle/bundle_test_support.h"
#include "engine/task/cancellation.h"

namespace {

using engine::AssetBundle;
using engine::AssetType;

// Packs the demo bundle for each test but leaves opening it to the test, since opening is itself
// one of the asynchronous operations under test.
class AsyncLoadTest : public testing::Test {
protected:
    void SetUp() override {
        test::WriteDemoBundle(tree);
        ASSERT_EQ(tree.Pack().exitCode, 0) << tree.Errors();
    }
    test::ContentTree tree;
};

TEST_F(AsyncLoadTest, OpensAndLoadsOffTheMainThread) {
    auto open = AssetBundle::LoadFromFileAsync(tree.BundleFile("ui/demo"));
    EXPECT_FALSE(open.IsCompleted());  // completes through the main-thread queue, not inside the call
    // Frames have to be stepped for the completion to run on this thread; Result is read only
    // after this has succeeded.
    ASSERT_TRUE(test::StepUntilDone(open));
    auto bundle = open.Result();
    ASSERT_TRUE(bundle);

    auto texture = bundle->LoadAssetAsync("Bg", AssetType::Texture);
    EXPECT_FALSE(texture.IsCompleted());
    ASSERT_TRUE(test::StepUntilDone(texture));
    auto loaded = std::dynamic_pointer_cast<engine::Texture>(texture.Result());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Width(), 40);
    // The decoded texture is the bundle's: a synchronous load now gives the same object at once.
    EXPECT_EQ(bundle->LoadAsset<engine::Texture>("Bg"), loaded);

    // Already loaded: the task is done inside the call.
    auto again = bundle->LoadAssetAsync("Bg", AssetType::Sprite);
    // No sprite was requested before, yet there is nothing to wait for: the slow part is decoding
    // the texture, and that is already in the bundle.
    EXPECT_TRUE(again.IsCompletedSuccessfully());
    EXPECT_EQ(std::static_pointer_cast<engine::Sprite>(again.Result())->GetTexture(), loaded);

    auto missing = bundle->LoadAssetAsync("Nothing");
    // An unknown name is an answer and not a fault: the task succeeds at once with null, like the
    // synchronous LoadAsset.
    ASSERT_TRUE(missing.IsCompletedSuccessfully());
    EXPECT_EQ(missing.Result(), nullptr);
}

TEST_F(AsyncLoadTest, SubAssetsAndAllOfATypeDecodeTheirTextures) {
    auto bundle = AssetBundle::LoadFromFile(tree.BundleFile("ui/demo"));
    auto atlas = bundle->LoadAssetWithSubAssetsAsync("Items");
    ASSERT_TRUE(test::StepUntilDone(atlas));
    // The atlas and its three sprites make four here; below, four are the sprites alone, Bg's and
    // the atlas's three.
    EXPECT_EQ(atlas.Result().size(), 4u);

    auto sprites = bundle->LoadAllAssetsAsync(AssetType::Sprite);
    ASSERT_TRUE(test::StepUntilDone(sprites));
    EXPECT_EQ(sprites.Result().size(), 4u);
}

TEST_F(AsyncLoadTest, ConcurrentLoadsOfOneTextureShareOneDecode) {
    auto bundle = AssetBundle::LoadFromFile(tree.BundleFile("ui/demo"));
    auto first = bundle->LoadAssetAsync("Bg", AssetType::Texture);
    // Asked for before any frame has been stepped, so the first decode cannot have been completed
    // yet. The second request must join it; a decode of its own would give the sprite a different
    // texture object.
    auto second = bundle->LoadAssetAsync("Bg", AssetType::Sprite);
    ASSERT_TRUE(test::StepUntilDone(first));
    ASSERT_TRUE(test::StepUntilDone(second));
    EXPECT_EQ(std::static_pointer_cast<engine::Sprite>(second.Result())->GetTexture(), first.Result());
}

TEST_F(AsyncLoadTest, EncipheredOpenRunsTheDecipher) {
    // The pattern names the bundle exactly, where a wildcard would also do. Packing again
    // overwrites the plain file from SetUp.
    tree.Write("content.json", R"({"password": "k", "encrypted": ["ui/demo"]})");
    ASSERT_EQ(tree.Pack().exitCode, 0) << tree.Errors();
    auto open = AssetBundle::LoadFromFileAsync(tree.BundleFile("ui/demo"), test::DecipherWith("k"));
    ASSERT_TRUE(test::StepUntilDone(open));
    EXPECT_EQ(open.Result()->LoadAsset<engine::TextAsset>("Readme")->Text(), "hello bundle\n");

    // Without a decipher the call itself must not throw: the failure travels in the task, and the
    // BundleError appears when its stored exception is rethrown.
    auto refused = AssetBundle::LoadFromFileAsync(tree.BundleFile("ui/demo"));
    ASSERT_TRUE(test::StepUntilDone(refused));
    EXPECT_TRUE(refused.IsFaulted());
    EXPECT_THROW(std::rethrow_exception(refused.Exception()), engine::BundleError);
}

TEST_F(AsyncLoadTest, OpenFromMemory) {
    auto bytes = test::ReadAll(tree.BundleFile("ui/demo"));
    auto open = AssetBundle::LoadFromMemoryAsync({bytes.begin(), bytes.end()}, "demo");
    ASSERT_TRUE(test::StepUntilDone(open));
    // The "demo" passed to the call does not become the bundle's name, which still comes from the
    // manifest.
    EXPECT_EQ(open.Result()->BundleName(), "ui/demo");
}

TEST_F(AsyncLoadTest, UnloadDuringDecodeCancelsTheLoad) {
    auto bundle = AssetBundle::LoadFromFile(tree.BundleFile("ui/demo"));
    auto load = bundle->LoadAssetAsync("Bg", AssetType::Texture);
    bundle->Unload(true);  // before any frame ran, so the decode's completion cannot have run yet
    // No frame is stepped between Unload and this check, so Unload itself has to end the pending
    // task.
    ASSERT_TRUE(load.IsCompleted());
    EXPECT_TRUE(load.IsCanceled());
    // The decode finishing later finds nothing to complete.
    for (int i = 0; i < 50; ++i) engine::Engine::Get().Step(1.f / 60.f);
}

TEST_F(AsyncLoadTest, CancellationEndsTheWait) {
    auto bundle = AssetBundle::LoadFromFile(tree.BundleFile("ui/demo"));
    engine::CancellationTokenSource source;
    auto load = bundle->LoadAssetAsync("Bg", AssetType::Texture, source.Token());
    // Cancelling ends this caller's task inside the call, again without a frame, but leaves the
    // bundle open for the next request.
    source.Cancel();
    ASSERT_TRUE(load.IsCompleted());
    EXPECT_TRUE(load.IsCanceled());
    // The decode still completes and is kept.
    auto later = bundle->LoadAssetAsync("Bg", AssetType::Texture);
    ASSERT_TRUE(test::StepUntilDone(later));
    EXPECT_TRUE(later.Result());
}

TEST_F(AsyncLoadTest, PngThatDoesNotDecodeFaultsTheTask) {
    auto bytes = test::HandMadeBundle(
        R"({"format": 1, "bundle": "t/x", "assets": [{"name": "Bg", "type": "texture", "file": "Bg.png"}]})",
        {{"Bg.png", "not a png"}});
    // Opening succeeds because the manifest is sound and the file is present; the PNG's contents
    // are looked at only when the asset is loaded.
    auto bundle = AssetBundle::LoadFromMemory(bytes);
    auto load = bundle->LoadAssetAsync("Bg");
    ASSERT_TRUE(test::StepUntilDone(load));
    // As with a failed open, the decoder's error must arrive as a faulted task. It is rethrown
    // below to check that it names the asset and gives the reason.
    ASSERT_TRUE(load.IsFaulted());
    try {
        std::rethrow_exception(load.Exception());
    } catch (const engine::BundleError& error) {
        EXPECT_EQ(error.Asset(), "Bg");
        EXPECT_NE(std::string(error.what()).find("does not decode"), std::string::npos);
    }
}

}  // namespace
