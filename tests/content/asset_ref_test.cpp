// Shared asset handles: one per text, loads counted, the last release gives the bundle back.
#include <gtest/gtest.h>

#include "content/asset_ref.h"
#include "content_test_support.h"

namespace {

using namespace contenttest;
using Tolmar::ABM::AssetRef;

// Checks that the references a handle takes on a bundle match those it gives back, by comparing
// the handle's own counter with the manager's count for the bundle. The fixture initialises the
// manager before each test body, because handles reach it by themselves and are never passed one.
// Tests that open a bundle directly hold a reference of their own, which shows whether a handle
// releases more than it took. The parse tests need no bundles and run without the fixture.
class AssetRefTest : public ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        Manager();
    }
    bool Cached(const std::string& name) { return Manager().GetCachedAssetBundle(name) != nullptr; }
    // -1 when there is no entry.
    int Count(const std::string& name) {
        auto* entry = Manager().GetCachedAssetBundle(name);
        return entry ? entry->ReferenceCount() : -1;
    }
};

TEST(AssetRefParse, OneHandlePerTextAndNoneWithoutASlash) {
    auto ref = AssetRef::Parse("ui/fx/Sparkle");
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref->AssetBundlePath(), "ui/fx");
    EXPECT_EQ(ref->AssetName(), "Sparkle");
    // The same text gives the same handle, so everyone who parses it shares one counter and one
    // held asset.
    EXPECT_EQ(AssetRef::Parse("ui/fx/Sparkle"), ref);
    EXPECT_FALSE(AssetRef::Parse("Sparkle"));
    EXPECT_FALSE(AssetRef::Parse(""));
    EXPECT_FALSE(AssetRef::Parse(" \t"));
}

TEST(AssetRefParse, AsteriskNamesABundleOfTheWholePath) {
    auto ref = AssetRef::Parse("fx/Sparkle*");
    ASSERT_TRUE(ref);
    // The asterisk is dropped and the path before it is the bundle, while its last part is also
    // the asset name. Without the asterisk the bundle would be "fx", so the two texts need
    // separate handles.
    EXPECT_EQ(ref->AssetBundlePath(), "fx/Sparkle");
    EXPECT_EQ(ref->AssetName(), "Sparkle");
    EXPECT_NE(AssetRef::Parse("fx/Sparkle"), ref);
}

TEST_F(AssetRefTest, TwoLoadsNeedTwoReleasesAndTheLastGivesTheBundleBack) {
    auto ref = AssetRef::Parse("ui/common/Button");
    auto first = Await(ref->LoadAsync<engine::Template>());
    ASSERT_TRUE(first);
    auto second = Await(ref->LoadAsync<engine::Template>());
    EXPECT_EQ(second, first);
    EXPECT_EQ(ref->RefCounter(), 2);
    EXPECT_EQ(Count("ui/common"), 1) << "a held asset is given out without opening the bundle again";

    // This takes the counter from 2 to 1, so the asset and its bundle must survive; the next
    // release reaches 0, closes the bundle and destroys the template.
    ref->Release(false);
    EXPECT_TRUE(Cached("ui/common"));
    EXPECT_FALSE(first->IsDestroyed());
    ref->Release(false);
    EXPECT_FALSE(Cached("ui/common"));
    EXPECT_TRUE(first->IsDestroyed());
    EXPECT_EQ(ref->RefCounter(), 0);
}

TEST_F(AssetRefTest, ForcedReleaseGivesUpEveryLoad) {
    auto ref = AssetRef::Parse("ui/common/Button");
    Await(ref->LoadAsync<engine::Template>());
    Await(ref->LoadAsync<engine::Template>());
    // One forced release stands for both loads, taking the counter from 2 straight to 0.
    ref->Release(true);
    EXPECT_EQ(ref->RefCounter(), 0);
    EXPECT_FALSE(Cached("ui/common"));
}

TEST_F(AssetRefTest, ReleasingAHandleThatHoldsNothingLeavesOthersBundlesAlone) {
    // This reference belongs to the test, not to the handle. A release that did not check what the
    // handle holds would take the count from 1 to 0 and close a bundle still in use.
    Await(Manager().LoadAssetBundleAsync("ui/common"));
    auto ref = AssetRef::Parse("ui/common/Button");
    ref->Release(false);
    ref->Release(true);
    AssetRef::ReleaseAll();
    EXPECT_EQ(ref->RefCounter(), 0);
    EXPECT_EQ(Count("ui/common"), 1);
}

TEST_F(AssetRefTest, HeldAssetOfAnotherTypeIsATypeError) {
    auto ref = AssetRef::Parse("ui/common/Button");
    Await(ref->LoadAsync<engine::Template>());
    // The handle already holds a Template, so asking for a TextAsset gives none. The counter still
    // rises to 2, so a caller must release after a failed load too.
    EXPECT_FALSE(Await(ref->LoadAsync<engine::TextAsset>()));
    EXPECT_TRUE(log_.Contains("AssetRef load type error! Bundle:ui/common, Asset:Button, Type:TextAsset"));
    EXPECT_EQ(ref->RefCounter(), 2) << "every call counts";
}

TEST_F(AssetRefTest, RuntimeTypeMustMatchExactlyWhileTheTemplateFormTakesABase) {
    auto ref = AssetRef::Parse("ui/common/Button");
    Await(ref->LoadAsync<engine::Template>());
    // Template derives from Object, but the typeid form compares for equality and refuses the
    // base, whereas the template form below accepts it.
    EXPECT_FALSE(ref->Load(typeid(engine::Object)));
    EXPECT_TRUE(log_.Contains("AssetRef load type error! Bundle:ui/common, Asset:Button, Type:Object"));
    EXPECT_TRUE(ref->Load<engine::Object>());
    EXPECT_TRUE(ref->Load(typeid(engine::Template)));
}

TEST_F(AssetRefTest, SynchronousLoadBalancesItsRelease) {
    // A synchronous load does not open a bundle, so it has to be open already. The count of 2
    // below is this reference plus the one Load takes.
    Await(Manager().LoadAssetBundleAsync("ui/common"));
    auto ref = AssetRef::Parse("ui/common/Icon");
    auto sprite = ref->Load<engine::Sprite>();
    ASSERT_TRUE(sprite);
    EXPECT_EQ(Count("ui/common"), 2);
    ref->Release(false);
    ASSERT_TRUE(Cached("ui/common")) << "the opener's reference stays";
    EXPECT_EQ(Count("ui/common"), 1);
}

TEST_F(AssetRefTest, SynchronousLoadOfABundleNotOpenGivesNone) {
    auto ref = AssetRef::Parse("ui/common/Icon");
    EXPECT_FALSE(ref->Load<engine::Sprite>());
    EXPECT_TRUE(log_.Contains("Asset bundle ui/common not found in cache!"));
    // The failed load took no bundle reference, so this release has none to give back and must not
    // push the number below 0.
    ref->Release(false);
    EXPECT_EQ(ref->BundleReferences(), 0);
}

TEST_F(AssetRefTest, FailedLoadsGiveBackTheReferencesTheyTook) {
    auto ref = AssetRef::Parse("ui/common/Nope");
    EXPECT_FALSE(Await(ref->LoadAsync<engine::Template>()));
    // The bundle opens though the asset is missing, and with no asset held the second call opens
    // it again. That makes 2 references, where two successful loads take 1.
    EXPECT_FALSE(Await(ref->LoadAsync<engine::Template>()));
    EXPECT_EQ(Count("ui/common"), 2) << "each load opened the bundle";
    ref->Release(true);
    EXPECT_FALSE(Cached("ui/common"));
}

}  // namespace
