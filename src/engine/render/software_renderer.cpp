#include "engine/render/software_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/bundle/texture.h"

namespace engine::render {

namespace {

// A value that varies linearly over the triangle: value(x, y) = at0 + dx * x + dy * y.
struct Gradient {
    float at0 = 0, dx = 0, dy = 0;

    float At(float x, float y) const { return at0 + dx * x + dy * y; }
};

// Fits the plane through three vertex values, given the triangle's edge terms.
struct PlaneFit {
    float x0, y0, e1x, e1y, e2x, e2y, invArea;

    Gradient Fit(float va, float vb, float vc) const {
        // With d1 = vb - va, d2 = vc - va over the edges e1 = b - a, e2 = c - a.
        const float d1 = vb - va, d2 = vc - va;
        const float dx = (d1 * e2y - d2 * e1y) * invArea;
        const float dy = (d2 * e1x - d1 * e2x) * invArea;
        return {va - dx * x0 - dy * y0, dx, dy};
    }
};

// Vertex positions are snapped to 1/256 pixel and edges evaluated in integers, so the two triangles that share
// an edge agree exactly on which side each pixel centre lies: none is drawn twice, none skipped.
constexpr int kSubpixelBits = 8;
constexpr int64_t kSubpixel = int64_t{1} << kSubpixelBits;
// Beyond this (in pixels) the integer edge terms could overflow; such triangles are not drawn.
constexpr float kMaxCoordinate = 1 << 22;

struct FixedPoint {
    int64_t x, y;
};

FixedPoint Snap(Vector2 p) {
    return {std::llround(static_cast<double>(p.x) * kSubpixel), std::llround(static_cast<double>(p.y) * kSubpixel)};
}

// An edge v0 -> v1 of a triangle of positive area (clockwise on screen, y down): inside is where E >= 0.
struct Edge {
    int64_t a, b, c;  // E(x, y) = a x + b y + c, in subpixel units
    bool inclusive;   // pixels exactly on a top or left edge are drawn; on the others they are not

    Edge(FixedPoint v0, FixedPoint v1) {
        const int64_t dx = v1.x - v0.x, dy = v1.y - v0.y;
        a = -dy;
        b = dx;
        c = dy * v0.x - dx * v0.y;
        inclusive = dy < 0 || (dy == 0 && dx > 0);
    }
    int64_t At(int64_t x, int64_t y) const { return a * x + b * y + c; }
    bool Inside(int64_t e) const { return e > 0 || (e == 0 && inclusive); }
};

struct Rgba {
    float r, g, b, a;  // premultiplied, 0..1
};

// The texel at (x, y), clamped to the texture's edge, premultiplied.
inline Rgba Texel(const uint8_t* pixels, int width, int height, int x, int y) {
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    const uint8_t* p = pixels + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    const float alpha = p[3] * (1.f / 255.f);
    const float k = alpha * (1.f / 255.f);
    return {p[0] * k, p[1] * k, p[2] * k, alpha};
}

inline Rgba Sample(const Texture& texture, float u, float v, TextureFilter filter) {
    const int w = texture.Width(), h = texture.Height();
    const uint8_t* pixels = texture.Pixels().data();
    if (filter == TextureFilter::Nearest) {
        return Texel(pixels, w, h, static_cast<int>(std::floor(u * static_cast<float>(w))),
                     static_cast<int>(std::floor(v * static_cast<float>(h))));
    }
    // Filtering premultiplied colours keeps transparent texels from darkening the edges of a picture.
    const float tx = u * static_cast<float>(w) - 0.5f, ty = v * static_cast<float>(h) - 0.5f;
    const float fx0 = std::floor(tx), fy0 = std::floor(ty);
    const float fx = tx - fx0, fy = ty - fy0;
    const int x0 = static_cast<int>(fx0), y0 = static_cast<int>(fy0);
    const Rgba t00 = Texel(pixels, w, h, x0, y0), t10 = Texel(pixels, w, h, x0 + 1, y0);
    const Rgba t01 = Texel(pixels, w, h, x0, y0 + 1), t11 = Texel(pixels, w, h, x0 + 1, y0 + 1);
    const float w00 = (1 - fx) * (1 - fy), w10 = fx * (1 - fy), w01 = (1 - fx) * fy, w11 = fx * fy;
    return {t00.r * w00 + t10.r * w10 + t01.r * w01 + t11.r * w11,
            t00.g * w00 + t10.g * w10 + t01.g * w01 + t11.g * w11,
            t00.b * w00 + t10.b * w10 + t01.b * w01 + t11.b * w11,
            t00.a * w00 + t10.a * w10 + t01.a * w01 + t11.a * w11};
}

inline uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

// Blends a premultiplied colour over the destination pixel.
inline void Blend(uint8_t* dst, const Rgba& src) {
    if (src.a <= 0) return;
    if (src.a >= 1) {
        dst[0] = ToByte(src.r);
        dst[1] = ToByte(src.g);
        dst[2] = ToByte(src.b);
        dst[3] = 255;
        return;
    }
    const float keep = (1 - src.a) * (1.f / 255.f);
    dst[0] = ToByte(src.r + dst[0] * keep);
    dst[1] = ToByte(src.g + dst[1] * keep);
    dst[2] = ToByte(src.b + dst[2] * keep);
    dst[3] = ToByte(src.a + dst[3] * keep);
}

}  // namespace

bool SoftwareRenderer::ReadPixels(Bitmap& out) const {
    if (framesDone_ == 0) return false;
    out = target_;
    return true;
}

void SoftwareRenderer::OnBeginFrame(int width, int height, Color clear) {
    if (target_.width != width || target_.height != height) target_ = Bitmap(width, height);
    const Color32 c = Color32::From(clear);
    const uint8_t pixel[4] = {c.r, c.g, c.b, c.a};
    uint8_t* p = target_.rgba.data();
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    for (size_t i = 0; i < count; ++i, p += 4) std::copy(pixel, pixel + 4, p);
}

void SoftwareRenderer::SubmitBatch(const Batch& batch) {
    const PixelRect clip{std::max(0, batch.clip.x), std::max(0, batch.clip.y),
                         std::min(batch.clip.x + batch.clip.width, target_.width) - std::max(0, batch.clip.x),
                         std::min(batch.clip.y + batch.clip.height, target_.height) - std::max(0, batch.clip.y)};
    if (clip.Empty()) return;
    for (size_t i = 0; i + 2 < batch.indices.size(); i += 3) {
        FillTriangle(batch.texture, batch.vertices[batch.indices[i]], batch.vertices[batch.indices[i + 1]],
                     batch.vertices[batch.indices[i + 2]], clip);
    }
}

void SoftwareRenderer::FillTriangle(const Texture* texture, const Vertex& va, const Vertex& vb0, const Vertex& vc0,
                                    const PixelRect& clip) {
    for (const Vertex* v : {&va, &vb0, &vc0}) {
        // Also refuses NaN.
        if (!(std::fabs(v->position.x) < kMaxCoordinate && std::fabs(v->position.y) < kMaxCoordinate)) return;
    }
    const Vertex* pa = &va;
    const Vertex* pb = &vb0;
    const Vertex* pc = &vc0;
    FixedPoint fa = Snap(pa->position), fb = Snap(pb->position), fc = Snap(pc->position);
    int64_t area2 = (fb.x - fa.x) * (fc.y - fa.y) - (fb.y - fa.y) * (fc.x - fa.x);
    if (area2 == 0) return;
    if (area2 < 0) {
        std::swap(pb, pc);
        std::swap(fb, fc);
    }
    const Vector2 a = pa->position, b = pb->position, c = pc->position;

    const int x0 = std::max(clip.x, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
    const int x1 = std::min(clip.x + clip.width, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
    const int y0 = std::max(clip.y, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
    const int y1 = std::min(clip.y + clip.height, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
    if (x0 >= x1 || y0 >= y1) return;

    const Edge e0(fb, fc), e1(fc, fa), e2(fa, fb);
    const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (!(area > 0)) return;  // too thin to interpolate over
    const PlaneFit fit{a.x, a.y, b.x - a.x, b.y - a.y, c.x - a.x, c.y - a.y, 1.f / area};
    const bool textured = texture != nullptr && !texture->Pixels().empty();
    const Gradient gu = fit.Fit(pa->uv.x, pb->uv.x, pc->uv.x);
    const Gradient gv = fit.Fit(pa->uv.y, pb->uv.y, pc->uv.y);
    const bool flat = pa->color == pb->color && pa->color == pc->color;
    auto channel = [&](uint8_t Color32::*m) {
        return fit.Fit(pa->color.*m * (1.f / 255.f), pb->color.*m * (1.f / 255.f), pc->color.*m * (1.f / 255.f));
    };
    const Gradient gr = channel(&Color32::r), gg = channel(&Color32::g), gb = channel(&Color32::b),
                   ga = channel(&Color32::a);
    const Rgba flatTint{pa->color.r * (1.f / 255.f), pa->color.g * (1.f / 255.f), pa->color.b * (1.f / 255.f),
                        pa->color.a * (1.f / 255.f)};

    for (int y = y0; y < y1; ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        const int64_t fy = static_cast<int64_t>(y) * kSubpixel + kSubpixel / 2;
        // The span of this row inside all three edges, estimated from each edge's crossing and widened by a
        // pixel on each side; the exact test below decides the border pixels.
        float lo = static_cast<float>(x0), hi = static_cast<float>(x1);
        for (const Edge* e : {&e0, &e1, &e2}) {
            const double rowTerm = static_cast<double>(e->b) * static_cast<double>(fy) + static_cast<double>(e->c);
            if (e->a > 0) {
                lo = std::max(lo, static_cast<float>(-rowTerm / static_cast<double>(e->a) / kSubpixel) - 0.5f);
            } else if (e->a < 0) {
                hi = std::min(hi, static_cast<float>(-rowTerm / static_cast<double>(e->a) / kSubpixel) + 0.5f);
            } else if (rowTerm < 0) {
                hi = lo;  // a horizontal edge with the whole row outside it
            }
        }
        const int sx0 = std::max(x0, static_cast<int>(std::floor(lo)) - 1);
        const int sx1 = std::min(x1, static_cast<int>(std::ceil(hi)) + 1);
        if (sx0 >= sx1) continue;
        const int64_t fx0 = static_cast<int64_t>(sx0) * kSubpixel + kSubpixel / 2;
        int64_t w0 = e0.At(fx0, fy), w1 = e1.At(fx0, fy), w2 = e2.At(fx0, fy);
        const int64_t s0 = e0.a * kSubpixel, s1 = e1.a * kSubpixel, s2 = e2.a * kSubpixel;
        uint8_t* row = target_.Pixel(0, y);
        for (int x = sx0; x < sx1; ++x, w0 += s0, w1 += s1, w2 += s2) {
            if (!e0.Inside(w0) || !e1.Inside(w1) || !e2.Inside(w2)) continue;
            const float px = static_cast<float>(x) + 0.5f;
            const Rgba tint = flat ? flatTint : Rgba{gr.At(px, py), gg.At(px, py), gb.At(px, py), ga.At(px, py)};
            Rgba src;
            if (textured) {
                const Rgba t = Sample(*texture, gu.At(px, py), gv.At(px, py), filter_);
                src = {t.r * tint.r * tint.a, t.g * tint.g * tint.a, t.b * tint.b * tint.a, t.a * tint.a};
            } else {
                src = {tint.r * tint.a, tint.g * tint.a, tint.b * tint.a, tint.a};
            }
            Blend(row + static_cast<size_t>(x) * 4, src);
        }
    }
}

}  // namespace engine::render
