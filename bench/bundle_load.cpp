// Opening an enciphered 8 MiB bundle and loading a 2048 x 2048 texture and a 200-sprite atlas from it.
// The content is made once, with the pack library, in a temporary folder.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/bundle/asset_bundle.h"
#include "pack/image.h"
#include "pack/pack.h"
#include "engine/bundle/xxtea_framing.h"

namespace {

namespace fs = std::filesystem;
constexpr const char* kPassword = "bench-password";

class Content {
public:
    Content() : root_(fs::temp_directory_path() / ("findscape-bench-bundle-" + std::to_string(::getpid()))) {
        fs::remove_all(root_);
        const fs::path bundle = root_ / "src" / "bundles" / "bench" / "big";
        fs::create_directories(bundle / "Items.atlas");
        Write(root_ / "src" / "content.json", std::string(R"({"password": ")") + kPassword + R"(", "encrypted": ["bench/*"]})");

        // A picture with some detail: smooth gradients and a noisy channel, so it compresses like art, not like a fill.
        uint32_t seed = 12345;
        auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
        pack::Image big(2048, 2048);
        for (int y = 0; y < big.height; ++y) {
            for (int x = 0; x < big.width; ++x) {
                uint8_t* p = &big.rgba[(static_cast<size_t>(y) * big.width + x) * 4];
                p[0] = static_cast<uint8_t>(x / 8);
                p[1] = static_cast<uint8_t>(y / 8);
                p[2] = static_cast<uint8_t>(next() >> 27);
                p[3] = 255;
            }
        }
        const auto png = pack::EncodePng(big);
        Write(bundle / "Big.png", png);

        for (int i = 0; i < 200; ++i) {
            const int size = 24 + (i * 37) % 40;
            pack::Image sprite(size, size);
            const float r = size / 2.f - 1;
            for (int y = 0; y < size; ++y) {
                for (int x = 0; x < size; ++x) {
                    const float dx = x + 0.5f - size / 2.f, dy = y + 0.5f - size / 2.f;
                    uint8_t* p = &sprite.rgba[(static_cast<size_t>(y) * size + x) * 4];
                    p[0] = static_cast<uint8_t>(i * 13), p[1] = static_cast<uint8_t>(x * 9), p[2] = static_cast<uint8_t>(y * 7);
                    p[3] = dx * dx + dy * dy <= r * r ? 255 : 0;
                }
            }
            Write(bundle / "Items.atlas" / ("item" + std::to_string(i) + ".png"), pack::EncodePng(sprite));
        }

        // Incompressible padding brings the bundle to 8 MiB.
        const size_t target = 8u << 20;
        std::string padding(target > png.size() + (40u << 10) ? target - png.size() - (40u << 10) : 0, '\0');
        for (char& c : padding) c = static_cast<char>(next() >> 24);
        Write(bundle / "Padding.bytes", padding);

        pack::PackOptions options;
        options.source = root_ / "src";
        options.output = root_ / "out";
        options.quiet = true;
        std::ostringstream out, err;
        if (pack::RunPack(options, out, err).exitCode != 0) throw std::runtime_error("content build failed: " + err.str());
        file_ = options.output / "bundles" / "bench" / "big.bytes";
    }
    ~Content() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    const fs::path& File() const { return file_; }

private:
    static void Write(const fs::path& path, std::string_view data) { std::ofstream(path, std::ios::binary) << data; }
    static void Write(const fs::path& path, const engine::platform::Bytes& data) {
        Write(path, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
    }

    fs::path root_;
    fs::path file_;
};

const Content& TheContent() {
    static Content content;
    return content;
}

engine::AssetBundle::Decipher Decipher() {
    return [](engine::platform::Bytes bytes) { return engine::XxteaDecipherFramed(std::move(bytes), kPassword); };
}

void BM_OpenEncipheredAndLoad(benchmark::State& state) {
    const auto& content = TheContent();
    for (auto _ : state) {
        auto bundle = engine::AssetBundle::LoadFromFile(content.File(), Decipher());
        auto texture = bundle->LoadAsset<engine::Texture>("Big");
        auto atlas = bundle->LoadAssetWithSubAssets("Items");
        if (!texture || texture->Width() != 2048 || atlas.size() != 201) state.SkipWithError("wrong content");
        bundle->Unload(true);
    }
    state.counters["bundle_MiB"] = static_cast<double>(fs::file_size(content.File())) / (1 << 20);
}
BENCHMARK(BM_OpenEncipheredAndLoad)->Unit(benchmark::kMillisecond);

void BM_OpenEnciphered(benchmark::State& state) {
    const auto& content = TheContent();
    for (auto _ : state) {
        auto bundle = engine::AssetBundle::LoadFromFile(content.File(), Decipher());
        benchmark::DoNotOptimize(bundle.get());
        bundle->Unload(true);
    }
}
BENCHMARK(BM_OpenEnciphered)->Unit(benchmark::kMillisecond);

void BM_LoadTexture2048(benchmark::State& state) {
    auto bundle = engine::AssetBundle::LoadFromFile(TheContent().File(), Decipher());
    for (auto _ : state) {
        auto texture = bundle->LoadAsset<engine::Texture>("Big");
        benchmark::DoNotOptimize(texture.get());
        engine::Object::DestroyImmediate(texture.get());  // so the next load decodes again
    }
}
BENCHMARK(BM_LoadTexture2048)->Unit(benchmark::kMillisecond);

void BM_LoadAtlas200(benchmark::State& state) {
    auto bundle = engine::AssetBundle::LoadFromFile(TheContent().File(), Decipher());
    for (auto _ : state) {
        auto objects = bundle->LoadAssetWithSubAssets("Items");
        benchmark::DoNotOptimize(objects.data());
        engine::Object::DestroyImmediate(objects[0].get());
    }
}
BENCHMARK(BM_LoadAtlas200)->Unit(benchmark::kMillisecond);

}  // namespace
