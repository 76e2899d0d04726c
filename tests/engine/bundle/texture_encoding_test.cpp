// The texture decoders: rgba-lz4 as findscape-pack writes it, PNG of every colour type, and the bad data
// each must refuse with a reason.
#include <gtest/gtest.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <cstring>
#include <functional>
#include <string>

#include "engine/bundle/bundle_error.h"
#include "engine/bundle/bundle_test_support.h"
#include "engine/bundle/lz4_texture.h"
#include "pack/image.h"

namespace {

using engine::platform::Bytes;

// A picture with gradients and a pattern, so every slice differs.
pack::Image Picture(int width, int height) {
    // Alpha is 0 in every fifth column while the colour there is kept, so a codec that dropped the
    // colour of transparent pixels would fail the comparison. The casts wrap: x = 37 gives 259,
    // stored as 3.
    pack::Image image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &image.rgba[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = static_cast<uint8_t>(x * 7);
            p[1] = static_cast<uint8_t>(y * 3);
            p[2] = static_cast<uint8_t>((x ^ y) & 0xF0);
            p[3] = static_cast<uint8_t>(x % 5 == 0 ? 0 : 255);
        }
    }
    return image;
}

struct Size {
    const char* name;
    int width, height;
};

class Lz4RoundTrip : public testing::TestWithParam<Size> {};

// Encodes with the pack tool's writer and decodes with the engine's reader, so the two must agree
// on the layout. Sizes are asserted first because memcmp reads image.rgba.size() bytes from both
// buffers.
TEST_P(Lz4RoundTrip, GivesBackEveryPixel) {
    const pack::Image image = Picture(GetParam().width, GetParam().height);
    const engine::DecodedImage decoded = engine::DecodeLz4Texture(pack::EncodeLz4Texture(image));
    ASSERT_EQ(decoded.width, image.width);
    ASSERT_EQ(decoded.height, image.height);
    ASSERT_EQ(decoded.rgba.Size(), image.rgba.size());
    EXPECT_EQ(std::memcmp(decoded.rgba.Data(), image.rgba.data(), image.rgba.size()), 0);
}

// The sizes cover the smallest picture, a last slice with fewer rows than the others, the greatest
// width the decoder accepts, and a picture large enough to be shared among threads.
INSTANTIATE_TEST_SUITE_P(Sizes, Lz4RoundTrip,
                         testing::Values(Size{"OnePixel", 1, 1}, Size{"SeveralSlicesLastShort", 300, 1000},
                                         Size{"WidestAllowed", 16384, 40}, Size{"DecodedOnSeveralThreads", 1024, 1024}),
                         [](const testing::TestParamInfo<Size>& info) { return std::string(info.param.name); });

// Overwrites four bytes in place, little-endian, to forge header fields. The caller must see that
// at + 3 lies inside the data.
void Put32(Bytes& data, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) data[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// The damage function changes a well-formed texture in place, and the reason is a fragment of the
// message expected for it.
struct BadLz4 {
    const char* name;
    std::function<void(Bytes&)> damage;
    const char* reason;
};

class Lz4Refuses : public testing::TestWithParam<BadLz4> {};

// Each case starts from the same good encoding, so the one change it makes decides the message.
// The decoder is called directly and throws a plain runtime_error, as it knows nothing of bundles
// or assets.
TEST_P(Lz4Refuses, DamagedData) {
    // Rows of 4000 bytes: 600 of them make five slices, so the table ends at byte 36.
    Bytes data = pack::EncodeLz4Texture(Picture(1000, 600));
    GetParam().damage(data);
    try {
        engine::DecodeLz4Texture(data);
        FAIL() << "decoded";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().reason), std::string::npos) << error.what();
    }
}

// The offsets follow the header: the magic at 0, width at 4, height at 8, rows per slice at 12,
// and the slice table from 16. Five entries of 4 bytes bring the table to byte 36, so a cut at 18
// leaves only 2 of its 20 bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, Lz4Refuses,
    testing::Values(BadLz4{"WrongMagic", [](Bytes& d) { d[0] = 'X'; }, "not an rgba-lz4 texture"},
                    BadLz4{"HeaderCut", [](Bytes& d) { d.resize(10); }, "not an rgba-lz4 texture"},
                    BadLz4{"ZeroWidth", [](Bytes& d) { Put32(d, 4, 0); }, "outside 1..16384"},
                    BadLz4{"HugeHeight", [](Bytes& d) { Put32(d, 8, 100000); }, "outside 1..16384"},
                    BadLz4{"NoRowsPerSlice", [](Bytes& d) { Put32(d, 12, 0); }, "0 rows per slice"},
                    // Rows per slice that wrap (height + rows - 1) in 32 bits: a slice count of 0 left the pixels
                    // undecoded; in 64 bits it is one slice, whose table entry is missing.
                    BadLz4{"RowsPerSliceWrapping",
                           [](Bytes& d) {
                               // With height 600 the sum 600 + 4294967295 - 1 wraps to 598 in 32
                               // bits, and dividing by the rows gives 0 slices. In 64 bits the
                               // quotient is 1. Cutting the data to the 16-byte header then leaves
                               // no table entry for that slice.
                               Put32(d, 12, 0xFFFFFFFFu);
                               d.resize(16);
                           },
                           "slice table is cut short"},
                    BadLz4{"SliceTableCut", [](Bytes& d) { d.resize(18); }, "slice table is cut short"},
                    BadLz4{"SliceRunsPastTheEnd", [](Bytes& d) { d.resize(d.size() - 1); }, "runs past the data"},
                    BadLz4{"DataAfterTheLastSlice", [](Bytes& d) { d.push_back(0); }, "data after its last slice"},
                    BadLz4{"SliceDamaged",
                           [](Bytes& d) {
                               // The first slice's block: its bytes no longer decompress to its rows.
                               for (size_t i = 40; i < 80; ++i) d[i] = 0xFF;
                           },
                           "does not decompress"}),
    [](const testing::TestParamInfo<BadLz4>& info) { return std::string(info.param.name); });

struct PngKind {
    const char* name;
    int channels;  // as stb writes them: 1 grey, 2 grey and alpha, 3 RGB, 4 RGBA
};

class PngColourTypes : public testing::TestWithParam<PngKind> {};

// Writes a PNG with stb in the given channel count and expects RGBA back from the engine's
// decoder, whatever the source held.
TEST_P(PngColourTypes, DecodeToRgba) {
    const int channels = GetParam().channels;
    const int width = 5, height = 3;
    std::vector<uint8_t> source(static_cast<size_t>(width) * height * channels);
    for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<uint8_t>(i * 11);
    int length = 0;
    // The third argument from the left of the sizes, width * channels, is the row stride: rows lie
    // end to end without padding. The returned buffer belongs to this test, so it is copied into
    // bytes and then released with stb's own macro.
    unsigned char* png = stbi_write_png_to_mem(source.data(), width * channels, width, height, channels, &length);
    ASSERT_NE(png, nullptr);
    const Bytes bytes(png, png + length);
    STBIW_FREE(png);

    const engine::DecodedImage image = engine::DecodePng(bytes);
    ASSERT_EQ(image.rgba.Size(), static_cast<size_t>(width) * height * 4);
    for (int i = 0; i < width * height; ++i) {
        const uint8_t* in = &source[static_cast<size_t>(i) * channels];
        const uint8_t* out = image.rgba.Data() + static_cast<size_t>(i) * 4;
        // Grey is repeated into all three colour bytes, and a missing alpha becomes 255. In the
        // grey and alpha case the source bytes of pixel 1 are 22 and 33, so the result must be 22,
        // 22, 22, 33.
        const bool grey = channels <= 2;
        EXPECT_EQ(out[0], in[0]) << "pixel " << i;
        EXPECT_EQ(out[1], grey ? in[0] : in[1]) << "pixel " << i;
        EXPECT_EQ(out[2], grey ? in[0] : in[2]) << "pixel " << i;
        EXPECT_EQ(out[3], channels == 2 ? in[1] : channels == 4 ? in[3] : 255) << "pixel " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, PngColourTypes,
                         testing::Values(PngKind{"Grey", 1}, PngKind{"GreyAlpha", 2}, PngKind{"Rgb", 3},
                                         PngKind{"Rgba", 4}),
                         [](const testing::TestParamInfo<PngKind>& info) { return std::string(info.param.name); });

// Half a PNG must give an exception and not a partly filled picture.
TEST(PngDecoder, CutShortDataIsRefused) {
    Bytes png = pack::EncodePng(Picture(64, 64));
    png.resize(png.size() / 2);
    EXPECT_THROW(engine::DecodePng(png), std::runtime_error);
}

// The extra text lands inside the asset's object, right after the file member, so it must begin
// with a comma.
std::string ManifestWithTexture(const std::string& extra) {
    return R"({"format": 1, "bundle": "t/x", "assets": [{"name": "Bg", "type": "texture", "file": "Bg.lz4")" + extra +
           "}]}";
}

TEST(TextureInBundle, DamagedRgbaLz4NamesBundleAssetAndFile) {
    Bytes data = pack::EncodeLz4Texture(Picture(8, 8));
    // One byte too many is the smallest damage that leaves every slice readable. The decoder's
    // reason must appear after the bundle's own words about which file failed.
    data.push_back(1);
    auto bundle = engine::AssetBundle::LoadFromMemory(test::HandMadeBundle(
        ManifestWithTexture(R"(, "encoding": "rgba-lz4")"), {{"Bg.lz4", engine::platform::ToString(data)}}));
    try {
        bundle->LoadAsset("Bg", engine::AssetType::Texture);
        FAIL() << "decoded";
    } catch (const engine::BundleError& error) {
        EXPECT_EQ(error.Asset(), "Bg");
        EXPECT_NE(std::string(error.what()).find("the texture 'Bg.lz4' does not decode: the texture has data after"),
                  std::string::npos)
            << error.what();
    }
}

TEST(TextureInBundle, UnknownEncodingAndNonBooleanOpaqueAreManifestErrors) {
    // The first pair spells out its type because the list's element type is deduced from it; the
    // second can then be bare braces.
    for (const auto& [extra, reason] :
         {std::pair<std::string, std::string>{R"(, "encoding": "webp")", "unknown texture encoding \"webp\""},
          {R"(, "opaque": "yes")", "member \"opaque\" must be true or false"}}) {
        try {
            // The file holds only "x", which is no texture at all, but it never gets as far as
            // decoding: both faults must be found while the manifest is read.
            engine::AssetBundle::LoadFromMemory(test::HandMadeBundle(ManifestWithTexture(extra), {{"Bg.lz4", "x"}}));
            // Records the failure without leaving the function, so the other pair is still tried.
            ADD_FAILURE() << "opened with " << extra;
        } catch (const engine::BundleError& error) {
            EXPECT_NE(std::string(error.what()).find(reason), std::string::npos) << error.what();
        }
    }
}

TEST(TextureInBundle, PackedTexturesAreRgbaLz4MarkedOpaqueWhenEveryAlphaIs255) {
    test::ContentTree tree;
    test::WriteDemoBundle(tree);
    ASSERT_EQ(tree.Pack().exitCode, 0) << tree.Errors();
    auto bundle = engine::AssetBundle::LoadFromFile(tree.BundleFile("ui/demo"));
    int textures = 0;
    for (const engine::ManifestAsset& asset : bundle->GetManifest().assets) {
        // Atlases are included because their entry names a texture file of its own; the remaining
        // asset types have no encoding to check.
        if (asset.type != engine::AssetType::Texture && asset.type != engine::AssetType::SpriteAtlas) continue;
        ++textures;
        EXPECT_EQ(asset.encoding, engine::TextureEncoding::Lz4Rgba) << asset.name;
        EXPECT_TRUE(asset.file.ends_with(".lz4")) << asset.file;
    }
    // Bg and Items. Without this count the loop would pass even if it had met no texture at all.
    EXPECT_EQ(textures, 2);
    auto background = bundle->LoadAsset<engine::Texture>("Bg");  // red and green, all opaque
    auto atlas = bundle->LoadAsset<engine::Texture>("Items");    // discs on transparent padding
    ASSERT_TRUE(background && atlas);
    EXPECT_TRUE(background->IsOpaque());
    EXPECT_FALSE(atlas->IsOpaque());
    EXPECT_FALSE(background->IsReadable()) << "a loaded texture's CPU copy may go once uploaded";
}

}  // namespace
