// A glyph page that gains a shelf of glyphs, then a frame that draws it: the renderer told only the rows that
// changed (UpdateTextureRows, /rows:1, what the glyph cache does) or told the whole page changed
// (InvalidateTexture, /rows:0, made again from its pixels at the next draw), for a page 64 and 1024 rows high.
// SurfacePage draws through the software renderer, WindowPage through the SDL renderer in a 540 x 960 window
// (the system's GL, vsync off); that one needs a display: `xvfb-run -a build/bin/bench_glyph_upload`.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/bundle/texture.h"
#include "engine/render/sdl_renderer.h"
#include "engine/render/surface_renderer.h"
#include "support/display_window.h"

namespace {

constexpr int kPageWidth = 1024;
constexpr int kShelf = 32;  // rows a shelf of glyphs of about 30 pixels takes

void DrawPages(benchmark::State& state, engine::render::Renderer& renderer) {
    const int height = static_cast<int>(state.range(0));
    const bool rows = state.range(1) != 0;
    auto page = std::make_shared<engine::Texture>(
        kPageWidth, height, std::vector<uint8_t>(static_cast<size_t>(kPageWidth) * static_cast<size_t>(height) * 4, 0));
    engine::render::Quad quad;
    quad.texture = page.get();
    quad.local = {0, 0, 16, 16};  // small: the figure is the upload, not the drawing
    auto frame = [&] {
        renderer.BeginFrame(540, 960, engine::Color::Black());
        renderer.DrawQuad(quad);
        renderer.EndFrame();
    };
    frame();  // uploaded whole once
    int shelf = 0;
    uint8_t ink = 0;
    for (auto _ : state) {
        const int y = shelf * kShelf % std::max(1, height - kShelf);
        std::span<uint8_t> pixels = page->MutablePixels();
        std::fill(pixels.begin() + static_cast<ptrdiff_t>(y) * kPageWidth * 4,
                  pixels.begin() + static_cast<ptrdiff_t>(y + kShelf) * kPageWidth * 4, ++ink);
        if (rows) {
            renderer.UpdateTextureRows(*page, y, kShelf);
        } else {
            renderer.InvalidateTexture(*page);
        }
        frame();
        ++shelf;
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(rows ? kShelf : height) * kPageWidth * 4);
}

void SurfacePage(benchmark::State& state) {
    engine::render::SurfaceRenderer renderer;
    DrawPages(state, renderer);
}

void WindowPage(benchmark::State& state) {
    bench::DisplayWindow display("bench_glyph_upload", 540, 960);
    if (!display.renderer) {
        state.SkipWithError(display.error.c_str());
        return;
    }
    state.SetLabel(display.RendererName());
    engine::render::SdlRenderer renderer(display.renderer);
    DrawPages(state, renderer);
}

}  // namespace

BENCHMARK(SurfacePage)->ArgNames({"height", "rows"})->ArgsProduct({{64, 1024}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK(WindowPage)->ArgNames({"height", "rows"})->ArgsProduct({{64, 1024}, {0, 1}})->Unit(benchmark::kMicrosecond);
