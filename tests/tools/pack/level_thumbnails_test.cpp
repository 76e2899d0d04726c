// The levels screen's pictures from the content build: one per row of the level table, made from the
// background its scene description names, rebuilt when that background changes; a background that cannot
// be scaled down (not an SVG) is refused naming the file.

#include <gtest/gtest.h>

#include "engine/bundle/asset_bundle.h"
#include "pack/level_thumbnails.h"
#include "tools/pack/content_fixture.h"

namespace {

std::string Svg(int width, int height) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) + "\" height=\"" +
           std::to_string(height) + "\"><rect width=\"" + std::to_string(width) + "\" height=\"" +
           std::to_string(height) + "\" fill=\"#806040\"/></svg>";
}

// Two levels on one scene whose background is 4 x 2 units, and the levels screen's bundle.
void WriteLevels(test::ContentTree& tree) {
    tree.Write("content.json", R"({"versionNum": 1})");
    tree.Write("bundles/ui/levels/About.txt", "the levels screen\n");
    tree.Write("bundles/levels/scene/Background.svg", Svg(400, 200));
    tree.Write("bundles/levels/scene/Objects.atlas/Disc.png", test::MakeDiscPng(40, 0xFF0000FFu));
    tree.Write("bundles/levels/one/Level001.json", R"({"BackgroundPath": "levels/scene/Background",
      "AtlasPath": "levels/scene/Objects",
      "Targets": [{"Id": 1, "SpritePath": "Disc", "Position": {"x": -1, "y": 0}, "SortingOrder": 1},
                  {"Id": 2, "SpritePath": "Disc", "Position": {"x": 1, "y": 0}, "SortingOrder": 1}]})");
    tree.Write("bundles/config/tables/LevelConfig.csv",
               "#Id,Scene,TargetSequence,TargetSegment\n1,levels/one/Level001,1|2,2\n2,levels/one/Level001,2|1,1|1\n");
}

engine::Rect ThumbnailRect(const test::ContentTree& tree, const std::string& level) {
    auto bundle = engine::AssetBundle::LoadFromFile(tree.BundleFile(pack::kLevelThumbnailBundle));
    auto atlas = bundle ? bundle->LoadAsset<engine::SpriteAtlas>(pack::kLevelThumbnailAtlas) : nullptr;
    auto sprite = atlas ? atlas->GetSprite(level) : nullptr;
    EXPECT_NE(sprite, nullptr) << "level " << level;
    return sprite ? sprite->TextureRect() : engine::Rect{};
}

TEST(LevelThumbnails, EachLevelGetsASmallCopyOfItsBackgroundThatFollowsIt) {
    test::ContentTree tree;
    WriteLevels(tree);
    ASSERT_EQ(tree.Pack().exitCode, 0) << tree.Errors();
    for (const char* level : {"1", "2"}) {
        const engine::Rect rect = ThumbnailRect(tree, level);
        EXPECT_EQ(rect.width, pack::kLevelThumbnailWidth);
        EXPECT_EQ(rect.height, pack::kLevelThumbnailWidth / 2) << "the background's shape";
    }
    // The scene gets a wider background: the next build's pictures are made from it.
    tree.Write("bundles/levels/scene/Background.svg", Svg(800, 200));
    ASSERT_EQ(tree.Pack().exitCode, 0) << tree.Errors();
    EXPECT_EQ(ThumbnailRect(tree, "1").width, pack::kLevelThumbnailWidth);
    EXPECT_EQ(ThumbnailRect(tree, "1").height, pack::kLevelThumbnailWidth / 4);
}

TEST(LevelThumbnails, ABackgroundThatIsNotAnSvgIsRefusedNamingIt) {
    test::ContentTree tree;
    WriteLevels(tree);
    std::filesystem::remove(tree.Src() / "bundles/levels/scene/Background.svg");
    tree.Write("bundles/levels/scene/Background.png", test::MakePng(400, 200, [](int, int) { return 0x806040FFu; }));
    EXPECT_EQ(tree.Pack(true).exitCode, 1);
    EXPECT_NE(tree.Errors().find("Background.png"), std::string::npos) << tree.Errors();
    EXPECT_NE(tree.Errors().find("level 1's background must be an SVG"), std::string::npos) << tree.Errors();
}

}  // namespace
