#include "engine/render/software_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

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

inline int FastFloor(float v) {
    const int i = static_cast<int>(v);
    return v < static_cast<float>(i) ? i - 1 : i;
}

// Reads one texture for one triangle: nearest or bilinear, edges clamped, colours premultiplied.
class Sampler {
public:
    Sampler(const Texture& texture, TextureFilter filter)
        : pixels_(texture.Pixels().data()),
          width_(texture.Width()),
          height_(texture.Height()),
          fw_(static_cast<float>(width_)),
          fh_(static_cast<float>(height_)),
          stride_(static_cast<size_t>(width_) * 4),
          nearest_(filter == TextureFilter::Nearest) {}

    Rgba Sample(float u, float v) const {
        if (nearest_) return Texel(FastFloor(u * fw_), FastFloor(v * fh_));
        const float tx = u * fw_ - 0.5f, ty = v * fh_ - 0.5f;
        const int x0 = FastFloor(tx), y0 = FastFloor(ty);
        const float fx = tx - static_cast<float>(x0), fy = ty - static_cast<float>(y0);
        const float w00 = (1 - fx) * (1 - fy), w10 = fx * (1 - fy), w01 = (1 - fx) * fy, w11 = fx * fy;
        if (x0 >= 0 && y0 >= 0 && x0 + 1 < width_ && y0 + 1 < height_) {
            const uint8_t* p00 = pixels_ + static_cast<size_t>(y0) * stride_ + static_cast<size_t>(x0) * 4;
            const uint8_t* p10 = p00 + 4;
            const uint8_t* p01 = p00 + stride_;
            const uint8_t* p11 = p01 + 4;
            if ((p00[3] & p10[3] & p01[3] & p11[3]) == 255) {
                // All four opaque, as most of a picture is: no premultiplying needed.
                constexpr float k = 1.f / 255.f;
                return {(p00[0] * w00 + p10[0] * w10 + p01[0] * w01 + p11[0] * w11) * k,
                        (p00[1] * w00 + p10[1] * w10 + p01[1] * w01 + p11[1] * w11) * k,
                        (p00[2] * w00 + p10[2] * w10 + p01[2] * w01 + p11[2] * w11) * k, 1.f};
            }
            return Mix(Premultiplied(p00), Premultiplied(p10), Premultiplied(p01), Premultiplied(p11), w00, w10, w01, w11);
        }
        return Mix(Texel(x0, y0), Texel(x0 + 1, y0), Texel(x0, y0 + 1), Texel(x0 + 1, y0 + 1), w00, w10, w01, w11);
    }

private:
    static Rgba Premultiplied(const uint8_t* p) {
        const float alpha = p[3] * (1.f / 255.f);
        const float k = alpha * (1.f / 255.f);
        return {p[0] * k, p[1] * k, p[2] * k, alpha};
    }
    // The texel at (x, y), clamped to the texture's edge. Filtering premultiplied colours keeps transparent
    // texels from darkening the edges of a picture.
    Rgba Texel(int x, int y) const {
        x = std::clamp(x, 0, width_ - 1);
        y = std::clamp(y, 0, height_ - 1);
        return Premultiplied(pixels_ + static_cast<size_t>(y) * stride_ + static_cast<size_t>(x) * 4);
    }
    static Rgba Mix(const Rgba& t00, const Rgba& t10, const Rgba& t01, const Rgba& t11, float w00, float w10, float w01,
                    float w11) {
        return {t00.r * w00 + t10.r * w10 + t01.r * w01 + t11.r * w11,
                t00.g * w00 + t10.g * w10 + t01.g * w01 + t11.g * w11,
                t00.b * w00 + t10.b * w10 + t01.b * w01 + t11.b * w11,
                t00.a * w00 + t10.a * w10 + t01.a * w01 + t11.a * w11};
    }

    const uint8_t* pixels_;
    int width_, height_;
    float fw_, fh_;
    size_t stride_;
    bool nearest_;
};

// ---- 8-bit colour arithmetic, two channels per 32-bit lane pair (memory order R, G, B, A: little-endian
// r | g << 8 | b << 16 | a << 24) ----

inline uint32_t Load(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline void Store(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

// x * k / 255, rounded, for each 8-bit value in the 0x00FF00FF lanes.
inline uint32_t ScaleLanes(uint32_t lanes, uint32_t k) {
    uint32_t t = lanes * k + 0x00800080u;
    return ((t + ((t >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

inline uint32_t Premultiply(uint32_t c) {
    const uint32_t a = c >> 24;
    if (a == 255) return c;
    if (a == 0) return 0;
    const uint32_t rb = ScaleLanes(c & 0x00FF00FFu, a);
    const uint32_t g = ScaleLanes((c >> 8) & 0xFFu, a);
    return rb | (g << 8) | (a << 24);
}

// a + (b - a) * f / 256 per channel, f in 0..256.
inline uint32_t Lerp(uint32_t a, uint32_t b, uint32_t f) {
    const uint32_t g = 256 - f;
    const uint32_t rb = (((a & 0x00FF00FFu) * g + (b & 0x00FF00FFu) * f) >> 8) & 0x00FF00FFu;
    const uint32_t ga = (((a >> 8) & 0x00FF00FFu) * g + ((b >> 8) & 0x00FF00FFu) * f) & 0xFF00FF00u;
    return rb | ga;
}

// A premultiplied colour times a premultiplied tint (each channel 0..255).
inline uint32_t Tint(uint32_t c, const uint32_t k[4]) {
    const uint32_t r = ScaleLanes(c & 0xFFu, k[0]), g = ScaleLanes((c >> 8) & 0xFFu, k[1]);
    const uint32_t b = ScaleLanes((c >> 16) & 0xFFu, k[2]), a = ScaleLanes(c >> 24, k[3]);
    // Rounding must not leave a colour channel above alpha, or the blend's lanes would overflow.
    return std::min(r, a) | (std::min(g, a) << 8) | (std::min(b, a) << 16) | (a << 24);
}

// Premultiplied `src` over the pixel: src + dst * (255 - src alpha) / 255.
inline void BlendOver(uint8_t* dst, uint32_t src) {
    const uint32_t sa = src >> 24;
    if (sa == 255) {
        Store(dst, src);
        return;
    }
    if (src == 0) return;
    const uint32_t d = Load(dst), keep = 255 - sa;
    Store(dst, src + (ScaleLanes(d & 0x00FF00FFu, keep) | (ScaleLanes((d >> 8) & 0x00FF00FFu, keep) << 8)));
}

// Reads one texture in 16.16 fixed-point texel coordinates, edges clamped, colours premultiplied.
class FixedSampler {
public:
    FixedSampler(const Texture& texture, TextureFilter filter)
        : pixels_(texture.Pixels().data()),
          width_(texture.Width()),
          height_(texture.Height()),
          stride_(static_cast<size_t>(width_) * 4),
          nearest_(filter == TextureFilter::Nearest) {}

    // (tx, ty): the texel position less half a texel (so whole numbers fall on texel centres), times 65536.
    uint32_t Sample(int64_t tx, int64_t ty) const {
        if (nearest_) return Premultiply(Texel((tx + 32768) >> 16, (ty + 32768) >> 16));
        const int64_t x0 = tx >> 16, y0 = ty >> 16;
        const auto fx = static_cast<uint32_t>((tx >> 8) & 0xFF), fy = static_cast<uint32_t>((ty >> 8) & 0xFF);
        uint32_t c00, c10, c01, c11;
        if (x0 >= 0 && y0 >= 0 && x0 + 1 < width_ && y0 + 1 < height_) {
            const uint8_t* p = pixels_ + static_cast<size_t>(y0) * stride_ + static_cast<size_t>(x0) * 4;
            c00 = Load(p), c10 = Load(p + 4), c01 = Load(p + stride_), c11 = Load(p + stride_ + 4);
        } else {
            c00 = Texel(x0, y0), c10 = Texel(x0 + 1, y0), c01 = Texel(x0, y0 + 1), c11 = Texel(x0 + 1, y0 + 1);
        }
        // Filtering premultiplied colours keeps transparent texels from darkening a picture's edges; most
        // texels are opaque, where premultiplying changes nothing.
        if ((c00 & c10 & c01 & c11) >> 24 != 255) {
            c00 = Premultiply(c00), c10 = Premultiply(c10), c01 = Premultiply(c01), c11 = Premultiply(c11);
        }
        return Lerp(Lerp(c00, c10, fx), Lerp(c01, c11, fx), fy);
    }

private:
    uint32_t Texel(int64_t x, int64_t y) const {
        x = std::clamp<int64_t>(x, 0, width_ - 1);
        y = std::clamp<int64_t>(y, 0, height_ - 1);
        return Load(pixels_ + static_cast<size_t>(y) * stride_ + static_cast<size_t>(x) * 4);
    }

    const uint8_t* pixels_;
    int width_, height_;
    size_t stride_;
    bool nearest_;
};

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

    // One colour over the whole triangle, the usual case, runs in 8-bit arithmetic; colour gradients in floats.
    std::optional<FixedSampler> fixedSampler;
    std::optional<Sampler> sampler;
    if (textured && flat) fixedSampler.emplace(*texture, filter_);
    if (textured && !flat) sampler.emplace(*texture, filter_);
    const Color32 tint = pa->color;
    const uint32_t tintFactors[4] = {ScaleLanes(tint.r, tint.a), ScaleLanes(tint.g, tint.a), ScaleLanes(tint.b, tint.a),
                                     tint.a};
    const bool plainWhite = tint == Color32{255, 255, 255, 255};
    const uint32_t solid = Premultiply(uint32_t{tint.r} | uint32_t{tint.g} << 8 | uint32_t{tint.b} << 16 |
                                       uint32_t{tint.a} << 24);
    const float texelsX = texture ? static_cast<float>(texture->Width()) * 65536.f : 0.f;
    const float texelsY = texture ? static_cast<float>(texture->Height()) * 65536.f : 0.f;
    auto FlatSpan = [&](uint8_t* out, int count, float u, float v, float du, float dv) {
        if (!fixedSampler) {
            for (int i = 0; i < count; ++i, out += 4) BlendOver(out, solid);
            return;
        }
        auto tx = static_cast<int64_t>(std::llround(static_cast<double>(u) * texelsX - 32768.0));
        auto ty = static_cast<int64_t>(std::llround(static_cast<double>(v) * texelsY - 32768.0));
        const auto dtx = static_cast<int64_t>(std::llround(static_cast<double>(du) * texelsX));
        const auto dty = static_cast<int64_t>(std::llround(static_cast<double>(dv) * texelsY));
        for (int i = 0; i < count; ++i, out += 4, tx += dtx, ty += dty) {
            const uint32_t c = fixedSampler->Sample(tx, ty);
            BlendOver(out, plainWhite ? c : Tint(c, tintFactors));
        }
    };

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
        int sx0 = std::max(x0, static_cast<int>(std::floor(lo)) - 1);
        int sx1 = std::min(x1, static_cast<int>(std::ceil(hi)) + 1);
        // Trim the estimate to the pixels exactly inside: a row of a triangle is one unbroken run.
        auto inside = [&](int x) {
            const int64_t fx = static_cast<int64_t>(x) * kSubpixel + kSubpixel / 2;
            return e0.Inside(e0.At(fx, fy)) && e1.Inside(e1.At(fx, fy)) && e2.Inside(e2.At(fx, fy));
        };
        while (sx0 < sx1 && !inside(sx0)) ++sx0;
        while (sx1 > sx0 && !inside(sx1 - 1)) --sx1;
        if (sx0 >= sx1) continue;

        const float px0 = static_cast<float>(sx0) + 0.5f;
        uint8_t* out = target_.Pixel(sx0, y);
        if (flat) {
            FlatSpan(out, sx1 - sx0, gu.At(px0, py), gv.At(px0, py), gu.dx, gv.dx);
        } else {
            float u = gu.At(px0, py), v = gv.At(px0, py);
            Rgba tint{gr.At(px0, py), gg.At(px0, py), gb.At(px0, py), ga.At(px0, py)};
            for (int x = sx0; x < sx1; ++x, out += 4) {
                Rgba src;
                if (sampler) {
                    const Rgba t = sampler->Sample(u, v);
                    src = {t.r * tint.r * tint.a, t.g * tint.g * tint.a, t.b * tint.b * tint.a, t.a * tint.a};
                } else {
                    src = {tint.r * tint.a, tint.g * tint.a, tint.b * tint.a, tint.a};
                }
                Blend(out, src);
                u += gu.dx;
                v += gv.dx;
                tint.r += gr.dx;
                tint.g += gg.dx;
                tint.b += gb.dx;
                tint.a += ga.dx;
            }
        }
    }
}

}  // namespace engine::render
