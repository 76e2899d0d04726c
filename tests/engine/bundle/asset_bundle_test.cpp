/*
 * Packs a small demo content tree into a real bundle file, opens it through AssetBundle and checks
 * what comes back. The fixture packs afresh for each test and Open loads the packed ui/demo, so a
 * test may repack, unload or destroy without touching the others. The tests go from content (every
 * asset kind, atlas sprites, sub-assets) to lifetime: which objects are shared, what survives each
 * form of Unload, and what a destroyed asset's next load gives. The last test repacks the same
 * tree enciphered.
 */
#include <gtest/gtest.h>

#include "engine/bundle/bundle_error.h"
#include "engine/bundle/bundle_test_support.h"
#include "engine/bundle/zip_reader.h"

namespace {

using engine::AssetBundle;
using engine::AssetType;

class AssetBundleTest : public testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test opens a bundle that failed
    // to pack.
    void SetUp() override {
        test::WriteDemoBundle(tree);
        auto result = tree.Pack();
        ASSERT_EQ(result.exitCode, 0) << tree.Errors();
    }
    std::shared_ptr<AssetBundle> Open() { return AssetBundle::LoadFromFile(tree.BundleFile("ui/demo")); }

    test::ContentTree tree;
};

TEST_F(AssetBundleTest, RoundTripsEveryKindOfAsset) {
    auto bundle = Open();
    EXPECT_EQ(bundle->BundleName(), "ui/demo");

    auto text = bundle->LoadAsset<engine::TextAsset>("Readme");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->Text(), "hello bundle\n");

    auto texture = bundle->LoadAsset<engine::Texture>("Bg");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->Width(), 40);
    EXPECT_EQ(texture->Height(), 30);
    EXPECT_EQ(texture->Pixels()[0], 0xFF);                      // red at the left
    // The last of 1200 RGBA pixels starts at byte 1199 * 4 = 4796, and the 1 added picks its green
    // byte.
    EXPECT_EQ(texture->Pixels()[(30 * 40 - 1) * 4 + 1], 0xFF);  // green at the bottom right

    auto sprite = bundle->LoadAsset<engine::Sprite>("Bg");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->GetTexture(), texture);  // the sprite cuts from the same loaded texture
    EXPECT_EQ(sprite->TextureRect(), (engine::Rect{0, 0, 40, 30}));
    EXPECT_EQ(sprite->Pivot(), (engine::Vector2{0, 1}));
    EXPECT_EQ(sprite->PixelsPerUnit(), 10);
    ASSERT_EQ(sprite->Outline().size(), 1u);                        // an opaque image: one polygon around it
    // 40 x 30 pixels at 10 per unit make 4 x 3 units. With the pivot at the top-left corner and y
    // pointing up, the sprite reaches from y = -3 to 0.
    EXPECT_EQ(sprite->LocalBounds(), (engine::Rect{0, -3, 4, 3}));  // pivot at the top-left corner

    auto tmpl = bundle->LoadAsset<engine::Template>("Panel");
    ASSERT_TRUE(tmpl);
    EXPECT_EQ(tmpl->Source(), "ui/demo/Panel");
    EXPECT_EQ(tmpl->Data()["children"][0]["name"], "Ok");

    auto font = bundle->LoadAsset<engine::FontAsset>("Title");
    ASSERT_TRUE(font);
    // Font and audio bytes must come through packing unchanged, so they are compared whole with
    // what the demo tree wrote.
    EXPECT_EQ(engine::platform::ToString(font->Bytes()), test::MakeTtf());
    EXPECT_EQ(font->Format(), engine::FontFormat::TrueType);

    auto click = bundle->LoadAsset<engine::AudioClipData>("click");
    ASSERT_TRUE(click);
    EXPECT_EQ(engine::platform::ToString(click->Bytes()), test::MakeWav());
    EXPECT_EQ(click->Format(), engine::AudioFormat::Wav);
    auto music = bundle->LoadAsset<engine::AudioClipData>("music");
    ASSERT_TRUE(music);
    EXPECT_EQ(music->Format(), engine::AudioFormat::Ogg);
}

TEST_F(AssetBundleTest, AtlasSpritesAreSubAssetsCutFromOneTexture) {
    auto bundle = Open();
    auto objects = bundle->LoadAssetWithSubAssets("Items");
    // The atlas itself comes first, then its three sprites; the casts and indexes below rely on
    // that order.
    ASSERT_EQ(objects.size(), 4u);
    auto atlas = std::dynamic_pointer_cast<engine::SpriteAtlas>(objects[0]);
    ASSERT_TRUE(atlas);
    // Picks the sprites out of the mixed list in their order, leaving the atlas behind.
    auto sprites = AssetBundle::Only<engine::Sprite>(objects);
    ASSERT_EQ(sprites.size(), 3u);
    EXPECT_EQ(sprites[0]->Name(), "coin");
    EXPECT_EQ(sprites[1]->Name(), "key");
    EXPECT_EQ(sprites[2]->Name(), "star");

    const auto& texture = *atlas->GetTexture();
    std::vector<engine::Rect> placed;
    for (const auto& sprite : sprites) {
        EXPECT_EQ(sprite->GetTexture(), atlas->GetTexture());
        const engine::Rect r = sprite->TextureRect();
        // Each rectangle is compared with those placed before it, which covers every pair once.
        for (const engine::Rect& other : placed) EXPECT_FALSE(r.Overlaps(other)) << sprite->Name();
        placed.push_back(r);
        EXPECT_LE(r.xMax(), texture.Width());
        EXPECT_LE(r.yMax(), texture.Height());
        EXPECT_FALSE(sprite->Outline().empty()) << sprite->Name();
    }
    // Indexes follow the name order checked above: the coin's disc is 32 wide and the key's image
    // is 12 x 20.
    EXPECT_EQ(sprites[0]->TextureRect().width, 32);
    EXPECT_EQ(sprites[1]->TextureRect().height, 20);
    EXPECT_EQ(sprites[2]->TextureRect().width, 24);  // the SVG's own size

    // The pixels of each sprite are its source's: the disc's centre is blue, the key green, the star's square red.
    auto pixel = [&](const engine::Sprite& s, int x, int y) {
        // x and y count from the sprite's own corner, so the rectangle's origin is added before
        // the atlas's row width is applied. A sprite at (40, 8) in a texture 64 wide has its pixel
        // (1, 2) at ((8 + 2) * 64 + 40 + 1) * 4 = 2724.
        const size_t at = ((static_cast<size_t>(s.TextureRect().y) + y) * texture.Width() +
                           static_cast<size_t>(s.TextureRect().x) + x) *
                          4;
        return std::array<uint8_t, 4>{texture.Pixels()[at], texture.Pixels()[at + 1], texture.Pixels()[at + 2],
                                      texture.Pixels()[at + 3]};
    };
    EXPECT_EQ(pixel(*sprites[0], 16, 16), (std::array<uint8_t, 4>{0, 0, 255, 255}));
    // The corner of the disc's square lies outside the disc, so its alpha must be 0.
    EXPECT_EQ(pixel(*sprites[0], 0, 0)[3], 0);
    EXPECT_EQ(pixel(*sprites[1], 5, 10), (std::array<uint8_t, 4>{0, 255, 0, 255}));
    EXPECT_EQ(pixel(*sprites[2], 12, 12), (std::array<uint8_t, 4>{255, 0, 0, 255}));
    // The star's red square covers 4 to 20 on both axes of its 24 x 24 image: (12, 12) falls
    // inside, (1, 1) in the empty margin.
    EXPECT_EQ(pixel(*sprites[2], 1, 1)[3], 0);

    EXPECT_EQ(atlas->GetSprite("key"), sprites[1]);
    EXPECT_EQ(atlas->GetSprite("none"), nullptr);
    // The atlas's texture also loads by the atlas's name.
    EXPECT_EQ(bundle->LoadAsset<engine::Texture>("Items"), atlas->GetTexture());
}

TEST_F(AssetBundleTest, LoadsAllOfATypeAndKeepsWhatItLoaded) {
    auto bundle = Open();
    auto sprites = bundle->LoadAllAssets<engine::Sprite>();
    std::vector<std::string> names;
    for (const auto& s : sprites) names.push_back(s->Name());
    // Loading by type reaches into atlases, so their sprites are listed here although a lookup by
    // the name "key" finds nothing below.
    EXPECT_EQ(names, (std::vector<std::string>{"Bg", "coin", "key", "star"}));
    EXPECT_EQ(bundle->LoadAllAssets<engine::Texture>().size(), 2u);  // Bg and the atlas's
    EXPECT_EQ(bundle->LoadAllAssets<engine::AudioClipData>().size(), 2u);
    EXPECT_EQ(bundle->LoadAllAssets<engine::TextAsset>().size(), 1u);

    // Loading again gives the same objects; a name of another type or no name at all gives null.
    EXPECT_EQ(bundle->LoadAsset<engine::Sprite>("key"), nullptr);  // an atlas sprite is a sub-asset
    EXPECT_EQ(bundle->LoadAsset<engine::Sprite>("Bg"), sprites[0]);
    EXPECT_EQ(bundle->LoadAsset<engine::TextAsset>("Bg"), nullptr);
    EXPECT_EQ(bundle->LoadAsset("Nothing"), nullptr);
    EXPECT_TRUE(bundle->LoadAssetWithSubAssets("Nothing").empty());
    // "Bg" is listed once although it names both a texture and a sprite, and atlas sprites are not
    // listed at all.
    EXPECT_EQ(bundle->GetAllAssetNames(),
              (std::vector<std::string>{"Bg", "Panel", "Readme", "Title", "click", "music", "Items"}));
    EXPECT_TRUE(bundle->Contains("Items"));
    EXPECT_FALSE(bundle->Contains("coin"));
}

TEST_F(AssetBundleTest, TextureSubAssetsAreItsSprites) {
    auto bundle = Open();
    auto objects = bundle->LoadAssetWithSubAssets("Bg", AssetType::Texture);
    // The texture comes first, then the one sprite cut from it, which shares its name.
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_TRUE(std::dynamic_pointer_cast<engine::Texture>(objects[0]));
    EXPECT_TRUE(std::dynamic_pointer_cast<engine::Sprite>(objects[1]));
}

TEST_F(AssetBundleTest, OpensFromBytesInMemory) {
    auto bytes = test::ReadAll(tree.BundleFile("ui/demo"));
    // The braces build the byte buffer from the file's characters; no file path is involved from
    // here on.
    auto bundle = AssetBundle::LoadFromMemory({bytes.begin(), bytes.end()});
    EXPECT_EQ(bundle->BundleName(), "ui/demo");
    EXPECT_EQ(bundle->LoadAsset<engine::TextAsset>("Readme")->Text(), "hello bundle\n");
    EXPECT_EQ(bundle->LoadAsset<engine::Texture>("Bg")->Width(), 40);
}

TEST_F(AssetBundleTest, UnloadWithoutObjectsLeavesHeldObjectsAlive) {
    auto bundle = Open();
    // An engine Ptr is watched beside the shared_ptr because the two part ways: after Unload the
    // handle reads as null while the shared_ptr still keeps the C++ object usable for the checks.
    engine::Ptr<AssetBundle> handle(bundle);
    auto texture = bundle->LoadAsset<engine::Texture>("Bg");
    // Only a weak_ptr is kept, so the bundle's own reference is what holds this asset until
    // Unload.
    std::weak_ptr<engine::Object> unheld = bundle->LoadAsset("Readme");
    bundle->Unload(false);

    EXPECT_TRUE(handle.IsNull());
    EXPECT_FALSE(bundle->IsOpen());
    EXPECT_FALSE(texture->IsDestroyed());
    EXPECT_EQ(texture->Pixels().size(), 40u * 30 * 4);
    EXPECT_TRUE(unheld.expired());  // nothing held it, and the bundle let go
    EXPECT_THROW(bundle->LoadAsset("Readme"), engine::BundleError);
    // The first call already let go of the texture, so even the destroying form must not reach it
    // now.
    bundle->Unload(true);  // a second unload does nothing
    EXPECT_FALSE(texture->IsDestroyed());
}

TEST_F(AssetBundleTest, UnloadWithObjectsDestroysEverythingLoaded) {
    auto bundle = Open();
    auto texture = bundle->LoadAsset<engine::Texture>("Bg");
    engine::Ptr<engine::Texture> handle(texture);
    auto objects = bundle->LoadAssetWithSubAssets("Items");
    bundle->Unload(true);

    EXPECT_TRUE(texture->IsDestroyed());
    EXPECT_TRUE(texture->Pixels().empty());
    EXPECT_TRUE(handle.IsNull());
    // The shared_ptrs in this test keep the C++ objects in memory, which is what allows a
    // destroyed object to be asked for its state.
    for (const auto& object : objects) EXPECT_TRUE(object->IsDestroyed()) << object->Name();
    // The atlas's texture was never requested by name; it must go with the atlas all the same.
    EXPECT_TRUE(std::static_pointer_cast<engine::SpriteAtlas>(objects[0])->GetTexture()->IsDestroyed());
}

TEST_F(AssetBundleTest, DestroyedAssetLoadsAgainFresh) {
    auto bundle = Open();
    auto texture = bundle->LoadAsset<engine::Texture>("Bg");
    // The variable still holds the destroyed object, so the next load cannot reuse its address and
    // the pointer comparison below is meaningful.
    engine::Object::DestroyImmediate(texture.get());
    auto again = bundle->LoadAsset<engine::Texture>("Bg");
    EXPECT_NE(again, texture);
    EXPECT_FALSE(again->IsDestroyed());
    // A sprite loaded after the destruction must cut from a live texture, not from the destroyed
    // one.
    EXPECT_NE(bundle->LoadAsset<engine::Sprite>("Bg")->GetTexture(), texture);
}

TEST_F(AssetBundleTest, EncipheredBundleOpensThroughItsDecipher) {
    // Packing again with this configuration replaces the plain ui/demo that SetUp produced, so the
    // path stays the same while the stored bytes change.
    tree.Write("content.json", R"({"password": "bundle-key", "encrypted": ["ui/*"]})");
    ASSERT_EQ(tree.Pack().exitCode, 0) << tree.Errors();
    const auto file = tree.BundleFile("ui/demo");

    EXPECT_THROW(AssetBundle::LoadFromFile(file), engine::BundleError);  // not an archive as stored
    auto bundle = AssetBundle::LoadFromFile(file, test::DecipherWith("bundle-key"));
    EXPECT_EQ(bundle->LoadAsset<engine::TextAsset>("Readme")->Text(), "hello bundle\n");
    EXPECT_EQ(bundle->LoadAssetWithSubAssets("Items").size(), 4u);

    try {
        AssetBundle::LoadFromFile(file, test::DecipherWith("wrong-key"));
        FAIL() << "a wrong password opened the bundle";
    } catch (const engine::BundleError& error) {
        // With the archive unreadable there is no manifest to give a bundle name, so the error
        // carries the file path.
        EXPECT_EQ(error.Bundle(), file.string());
    }
}

}  // namespace
