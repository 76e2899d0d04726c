#pragma once
// Shared by the bundle tests: a small packed content tree, archives made by hand, and a frame loop runner.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/bundle/asset_bundle.h"
#include "engine/bundle/xxtea_framing.h"
#include "engine/core/engine.h"
#include "pack/zip_writer.h"
#include "support/engine_fixture.h"
#include "tools/pack/content_fixture.h"

namespace test {

inline constexpr uint32_t kRed = 0xFF0000FFu, kGreen = 0x00FF00FFu, kBlue = 0x0000FFFFu;

// ui/demo: one asset of every kind; an atlas of three sprites, one from SVG.
inline void WriteDemoBundle(ContentTree& tree) {
    tree.Write("bundles/ui/demo/Readme.txt", "hello bundle\n");
    tree.Write("bundles/ui/demo/Bg.png", MakePng(40, 30, [](int x, int) { return x < 20 ? kRed : kGreen; }));
    tree.Write("bundles/ui/demo/Bg.sprite.json", R"({"pivot": [0, 1], "pixelsPerUnit": 10})");
    tree.Write("bundles/ui/demo/Items.atlas/coin.png", MakeDiscPng(32, kBlue));
    tree.Write("bundles/ui/demo/Items.atlas/key.png", MakePng(12, 20, [](int, int) { return kGreen; }));
    tree.Write(
        "bundles/ui/demo/Items.atlas/star.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24"><rect x="4" y="4" width="16" height="16" fill="#ff0000"/></svg>)");
    tree.Write("bundles/ui/demo/Panel.template.json", R"({"name": "Panel", "children": [{"name": "Ok"}]})");
    tree.Write("bundles/ui/demo/Title.ttf", MakeTtf());
    tree.Write("bundles/ui/demo/click.wav", MakeWav());
    tree.Write("bundles/ui/demo/music.ogg", MakeOgg());
}

inline engine::platform::Bytes ToBytes(std::string_view text) { return {text.begin(), text.end()}; }

// A bundle archive from a manifest text and entries, without the pack tool's checks.
inline engine::platform::Bytes HandMadeBundle(std::string_view manifest,
                                              std::vector<std::pair<std::string, std::string>> entries = {},
                                              bool withManifest = true) {
    std::vector<pack::ZipEntry> zip;
    if (withManifest) zip.push_back({"manifest.json", ToBytes(manifest), true});
    for (auto& [name, data] : entries) zip.push_back({name, ToBytes(data), false});
    return pack::WriteZip(zip);
}

inline engine::AssetBundle::Decipher DecipherWith(std::string password) {
    return
        [password](engine::platform::Bytes bytes) { return engine::XxteaDecipherFramed(std::move(bytes), password); };
}

}  // namespace test
