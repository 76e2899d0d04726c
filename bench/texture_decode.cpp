// Decoding one 4096 x 2048 background: PNG the way the engine decoded it before (SDL_image into a surface,
// then a zero-filled copy), a plain libpng decode into fresh memory, the engine's PNG decoder, the bundles'
// rgba-lz4 encoding, and a memcpy of the decoded bytes into fresh and into already-used memory. Every
// iteration times all of them back to back, so a loaded machine slows them alike; the counters give each
// time in ms and the ratios the targets name.
//
// The picture is the kitchen scene of the levels, rasterised from its SVG as the content build does.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/bundle/lz4_texture.h"
#include "engine/bundle/texture.h"
#include "pack/image.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWidth = 4096;
constexpr int kHeight = 2048;

// The kitchen level's picture (level 2), as the content build rasterises it.
pack::Image MakeScene() {
    const std::string file = std::string(FINDSCAPE_SOURCE_DIR) + "/assets/bundles/levels/level002/Background.svg";
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("missing art: " + file);
    const engine::platform::Bytes svg{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    pack::Image scene = pack::RasteriseSvg(svg, 1.f);
    if (scene.width != kWidth || scene.height != kHeight) throw std::runtime_error(file + " is not 4096 x 2048");
    return scene;
}

struct Data {
    pack::Image scene = MakeScene();
    engine::platform::Bytes png = pack::EncodePng(scene);
    engine::platform::Bytes lz4 = pack::EncodeLz4Texture(scene);
};

const Data& TheData() {
    static Data data;
    return data;
}

// The engine's PNG path before its decoder wrote into the texture: an SDL surface, then a zero-filled
// vector, then a copy row by row.
std::vector<uint8_t> DecodeThroughSurface(engine::platform::ByteView png) {
    SDL_RWops* stream = SDL_RWFromConstMem(png.data(), static_cast<int>(png.size()));
    SDL_Surface* decoded = IMG_LoadPNG_RW(stream);
    SDL_RWclose(stream);
    if (!decoded) throw std::runtime_error(SDL_GetError());
    SDL_Surface* rgba = decoded;
    if (decoded->format->format != SDL_PIXELFORMAT_RGBA32) {
        rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(decoded);
    }
    const size_t rowBytes = static_cast<size_t>(rgba->w) * 4;
    std::vector<uint8_t> out(rowBytes * static_cast<size_t>(rgba->h));
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(out.data() + rowBytes * static_cast<size_t>(y),
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(rgba->pitch) * y, rowBytes);
    }
    SDL_FreeSurface(rgba);
    return out;
}

struct MemoryReader {
    const uint8_t* data;
    size_t size;
    size_t offset;
};

void ReadFromMemory(png_structp png, png_bytep out, size_t length) {
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (length > reader->size - reader->offset) png_error(png, "short");
    std::memcpy(out, reader->data + reader->offset, length);
    reader->offset += length;
}

// The reference: libpng's simplest full decode of an RGBA PNG into memory fresh from the allocator.
std::unique_ptr<uint8_t[]> PlainLibpng(engine::platform::ByteView bytes) {
    auto pixels = std::unique_ptr<uint8_t[]>(new uint8_t[static_cast<size_t>(kWidth) * kHeight * 4]);
    std::vector<png_bytep> rows(kHeight);
    for (int y = 0; y < kHeight; ++y) rows[y] = pixels.get() + static_cast<size_t>(y) * kWidth * 4;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        throw std::runtime_error("libpng failed");
    }
    MemoryReader reader{bytes.data(), bytes.size(), 0};
    png_set_read_fn(png, &reader, ReadFromMemory);
    png_read_info(png, info);
    png_read_image(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    return pixels;
}

template <class Work>
double Millis(Work&& work) {
    const Clock::time_point start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void BM_DecodeBackground4096x2048(benchmark::State& state) {
    const Data& data = TheData();
    const size_t bytes = data.scene.rgba.size();
    std::vector<uint8_t> used(bytes, 1);  // memory already touched, for the warm memcpy
    double surface = 0, libpng = 0, enginePng = 0, lz4 = 0, fresh = 0, warm = 0;
    bool same = true;
    for (auto _ : state) {
        surface += Millis([&] { benchmark::DoNotOptimize(DecodeThroughSurface(data.png).data()); });
        libpng += Millis([&] { benchmark::DoNotOptimize(PlainLibpng(data.png).get()); });
        enginePng += Millis([&] {
            engine::DecodedImage image = engine::DecodePng(data.png);
            benchmark::DoNotOptimize(image.rgba.Data());
        });
        engine::DecodedImage decoded;
        lz4 += Millis([&] { decoded = engine::DecodeLz4Texture(data.lz4); });
        same = same && std::memcmp(decoded.rgba.Data(), data.scene.rgba.data(), bytes) == 0;
        fresh += Millis([&] {
            auto copy = std::unique_ptr<uint8_t[]>(new uint8_t[bytes]);
            std::memcpy(copy.get(), data.scene.rgba.data(), bytes);
            benchmark::DoNotOptimize(copy.get());
            benchmark::ClobberMemory();
        });
        warm += Millis([&] {
            std::memcpy(used.data(), data.scene.rgba.data(), bytes);
            benchmark::DoNotOptimize(used.data());
            benchmark::ClobberMemory();
        });
    }
    if (!same) state.SkipWithError("rgba-lz4 does not give back the pixels");
    const double n = static_cast<double>(state.iterations());
    state.counters["png_sdl_surface_ms"] = surface / n;
    state.counters["png_plain_libpng_ms"] = libpng / n;
    state.counters["png_engine_ms"] = enginePng / n;
    state.counters["lz4_engine_ms"] = lz4 / n;
    state.counters["memcpy_fresh_ms"] = fresh / n;
    state.counters["memcpy_warm_ms"] = warm / n;
    state.counters["png_over_lz4"] = enginePng / lz4;
    state.counters["lz4_over_memcpy_fresh"] = lz4 / fresh;
    state.counters["lz4_over_memcpy_warm"] = lz4 / warm;
    state.counters["png_engine_over_plain_libpng"] = enginePng / libpng;
    state.counters["png_engine_over_sdl_surface"] = enginePng / surface;
    state.counters["png_MiB"] = static_cast<double>(data.png.size()) / (1 << 20);
    state.counters["lz4_MiB"] = static_cast<double>(data.lz4.size()) / (1 << 20);
}
BENCHMARK(BM_DecodeBackground4096x2048)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
