/*
 * Generates a source tree with a large picture, an atlas of small discs and random padding, packs
 * it into one bundle and keeps the resulting paths for the benchmarks. All of the work happens in
 * the constructor, which runs on the first call of Get; later calls return the same object. The
 * generator is seeded with a constant, so each run starts from the same sources.
 */
#include "support/big_bundle.h"

#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "pack/image.h"
#include "pack/pack.h"

namespace bench {

namespace fs = std::filesystem;

namespace {

void Write(const fs::path& path, std::string_view data) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << data;
}
void Write(const fs::path& path, const engine::platform::Bytes& data) {
    Write(path, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

}  // namespace

// A local static is initialised once, even with several threads calling. If the constructor
// throws, it counts as not built and the next call tries again.
const BigBundle& BigBundle::Get() {
    static BigBundle content;
    return content;
}

BigBundle::BigBundle() : root_(fs::temp_directory_path() / ("findscape-bench-bundle-" + std::to_string(::getpid()))) {
    fs::remove_all(root_);
    const fs::path bundle = root_ / "src" / "bundles" / "bench" / "big";
    // The pattern matches the folder bundles/bench/big written below, which is what gets the
    // bundle enciphered with the shared password.
    Write(root_ / "src" / "content.json",
          std::string(R"({"password": ")") + kBundlePassword + R"(", "encrypted": ["bench/*"]})");

    // Gradients and a noisy channel, so the picture compresses like art rather than like a fill.
    uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    pack::Image big(2048, 2048);
    for (int y = 0; y < big.height; ++y) {
        for (int x = 0; x < big.width; ++x) {
            uint8_t* p = &big.rgba[(static_cast<size_t>(y) * big.width + x) * 4];
            p[0] = static_cast<uint8_t>(x / 8), p[1] = static_cast<uint8_t>(y / 8);
            p[2] = static_cast<uint8_t>(next() >> 27), p[3] = 255;
        }
    }
    const auto png = pack::EncodePng(big);
    Write(bundle / "Big.png", png);
    for (int i = 0; i < 200; ++i) {
        // Discs of 24 to 63 pixels: sprite 1 gets 24 + 37 = 61, sprite 2 gets 24 + 74 % 40 = 58.
        const int size = 24 + (i * 37) % 40;
        pack::Image sprite(size, size);
        const float r = size / 2.f - 1;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const float dx = x + 0.5f - size / 2.f, dy = y + 0.5f - size / 2.f;
                uint8_t* p = &sprite.rgba[(static_cast<size_t>(y) * size + x) * 4];
                p[0] = static_cast<uint8_t>(i * 13), p[1] = static_cast<uint8_t>(x * 9);
                p[2] = static_cast<uint8_t>(y * 7), p[3] = dx * dx + dy * dy <= r * r ? 255 : 0;
            }
        }
        Write(bundle / "Items.atlas" / ("item" + std::to_string(i) + ".png"), pack::EncodePng(sprite));
    }
    // Incompressible padding brings the bundle to 8 MiB.
    const size_t target = 8u << 20;
    // The comparison comes first because size_t would wrap to a huge length if the picture alone
    // reached the target. A 3 MiB picture gives 5 MiB less 40 KiB of padding; one too large gives
    // none.
    std::string padding(target > png.size() + (40u << 10) ? target - png.size() - (40u << 10) : 0, '\0');
    // Continues the sequence the picture's noise began, so the padding's bytes depend on the
    // picture being generated first.
    for (char& c : padding) c = static_cast<char>(next() >> 24);
    Write(bundle / "Padding.bytes", padding);

    pack::PackOptions options;
    options.source = root_ / "src";
    options.output = root_ / "out";
    options.quiet = true;
    std::ostringstream out, err;
    if (pack::RunPack(options, out, err).exitCode != 0) throw std::runtime_error("content build failed: " + err.str());
    output_ = options.output;
    file_ = options.output / "bundles" / "bench" / "big.bytes";
}

BigBundle::~BigBundle() {
    std::error_code ec;
    fs::remove_all(root_, ec);
}

}  // namespace bench
