#pragma once
// A content source tree in a temporary folder, written by a test and packed with the pack library.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "engine/platform/bytes.h"
#include "engine/platform/temp_folder.h"
#include "pack/image.h"
#include "pack/pack.h"

namespace test {

// A PNG whose pixel (x, y) is `color(x, y)` as RGBA.
inline engine::platform::Bytes MakePng(int width, int height, const std::function<uint32_t(int, int)>& color) {
    pack::Image image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t c = color(x, y);
            uint8_t* p = &image.rgba[(static_cast<size_t>(y) * width + x) * 4];
            // The top byte of the colour is red: 0xFF8800FF is stored as 255, 136, 0, 255.
            p[0] = c >> 24, p[1] = (c >> 16) & 0xFF, p[2] = (c >> 8) & 0xFF, p[3] = c & 0xFF;
        }
    }
    return pack::EncodePng(image);
}

// A filled disc of `rgba` on transparency.
inline engine::platform::Bytes MakeDiscPng(int size, uint32_t rgba) {
    // One pixel short of half the size, so the border stays transparent: size 16 gives radius 7,
    // and the centre of an edge pixel is 7.5 from the middle.
    const float r = size / 2.f - 1;
    return MakePng(size, size, [&](int x, int y) {
        const float dx = x + 0.5f - size / 2.f, dy = y + 0.5f - size / 2.f;
        return dx * dx + dy * dy <= r * r ? rgba : 0u;
    });
}

// Smallest valid-looking files of each kind: the signatures the bundle checks.
inline std::string MakeWav() {
    std::string wav = "RIFF";
    // The explicit length keeps the zero bytes; without it the literal would end at the first of
    // them.
    wav += std::string("\x24\x00\x00\x00", 4) + "WAVEfmt " + std::string(24, '\x01') + "data" + std::string(4, '\0');
    return wav;
}
inline std::string MakeOgg() { return "OggS" + std::string(60, '\x02'); }
// The literal begins with a zero byte, so without the length 4 it would give an empty string.
inline std::string MakeTtf() { return std::string("\x00\x01\x00\x00", 4) + std::string(96, '\x03'); }

class ContentTree {
public:
    const std::filesystem::path& Root() const { return folder_.Path(); }
    std::filesystem::path Src() const { return folder_ / "src"; }
    std::filesystem::path Out() const { return folder_ / "out"; }
    std::filesystem::path Server() const { return folder_ / "server"; }

    // Writes SRC/relative.
    void Write(const std::string& relative, std::string_view data) const {
        const auto path = Src() / relative;
        std::filesystem::create_directories(path.parent_path());
        // The stream is a temporary that closes at the end of this statement, so the data is on
        // disk before a following Pack reads it.
        std::ofstream(path, std::ios::binary) << data;
    }
    void Write(const std::string& relative, const engine::platform::Bytes& data) const {
        Write(relative, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
    }

    // Both flags are off by default: a plain call is a real build without a server tree. The
    // packer's normal output is dropped.
    pack::PackResult Pack(bool check = false, bool server = false) {
        pack::PackOptions options;
        options.source = Src();
        options.output = Out();
        options.check = check;
        options.quiet = true;
        if (server) options.serverOut = Server();
        std::ostringstream out;
        // Cleared first, so Errors() holds nothing from an earlier run.
        errors_.str("");
        return pack::RunPack(options, out, errors_);
    }
    // What the last Pack wrote to its error stream.
    std::string Errors() const { return errors_.str(); }

    std::filesystem::path BundleFile(const std::string& bundle) const {
        return Out() / "bundles" / (bundle + ".bytes");
    }
    std::filesystem::path CatalogueFile() const { return Out() / "resources" / "assetpack" / "vc.bytes"; }

private:
    TempFolder folder_;
    std::ostringstream errors_;
};

// One way to break good content: `file` rewritten with `text` must make --check refuse it with an error line
// holding `where` (the file, and the line where there is one) and `message`.
struct ContentBreak {
    const char* name;
    const char* file;
    std::string text;
    std::string where;
    std::string message;
};

inline std::string BreakName(const testing::TestParamInfo<ContentBreak>& info) { return info.param.name; }

// Writes the break over content that `write` lays out, and checks the refusal.
template <class WriteContent>
void ExpectCheckRefuses(const ContentBreak& b, WriteContent write) {
    ContentTree tree;
    write(tree);
    tree.Write(b.file, b.text);
    EXPECT_EQ(tree.Pack(true).exitCode, 1);
    const std::string errors = tree.Errors();
    EXPECT_NE(errors.find(b.where), std::string::npos) << errors;
    EXPECT_NE(errors.find(b.message), std::string::npos) << errors;
}

// A file that cannot be opened gives an empty string, not an error.
inline std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace test
