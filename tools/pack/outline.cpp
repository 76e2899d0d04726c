#include "pack/outline.h"

#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace pack {
namespace {

using engine::Vector2;

// Crossing points lie on half-pixel positions, so doubled coordinates are exact integers.
struct Key {
    int x2, y2;
    bool operator==(const Key&) const = default;
};
struct KeyHash {
    size_t operator()(const Key& k) const {
        return std::hash<int64_t>()((int64_t{k.x2} << 32) ^ static_cast<uint32_t>(k.y2));
    }
};

float DistanceToSegment(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab = b - a;
    const float length2 = ab.SqrMagnitude();
    if (length2 == 0) return (p - a).Magnitude();
    float t = Vector2::Dot(p - a, ab) / length2;
    t = std::fmax(0.f, std::fmin(1.f, t));
    return (p - (a + ab * t)).Magnitude();
}

void Simplify(const Polygon& points, size_t first, size_t last, float tolerance, std::vector<bool>& keep) {
    // Iterative, so a long traced edge cannot exhaust the stack.
    std::vector<std::pair<size_t, size_t>> spans{{first, last}};
    while (!spans.empty()) {
        auto [a, b] = spans.back();
        spans.pop_back();
        float worst = -1;
        size_t index = a;
        for (size_t i = a + 1; i < b; ++i) {
            const float d = DistanceToSegment(points[i], points[a], points[b]);
            if (d > worst) {
                worst = d;
                index = i;
            }
        }
        if (worst > tolerance) {
            keep[index] = true;
            spans.push_back({a, index});
            spans.push_back({index, b});
        }
    }
}

}  // namespace

float SignedArea(const Polygon& polygon) {
    double sum = 0;
    for (size_t i = 0, n = polygon.size(); i < n; ++i) {
        const Vector2 a = polygon[i], b = polygon[(i + 1) % n];
        sum += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return static_cast<float>(sum / 2);
}

Polygon SimplifyClosed(const Polygon& polygon, float tolerance) {
    const size_t n = polygon.size();
    if (n <= 3) return polygon;
    // Split the loop at the point farthest from the first, and simplify both halves as open chains.
    size_t far = 0;
    float farthest = -1;
    for (size_t i = 1; i < n; ++i) {
        const float d = (polygon[i] - polygon[0]).SqrMagnitude();
        if (d > farthest) {
            farthest = d;
            far = i;
        }
    }
    Polygon loop(polygon);
    loop.push_back(polygon[0]);
    std::vector<bool> keep(loop.size(), false);
    keep[0] = keep[far] = keep[n] = true;
    Simplify(loop, 0, far, tolerance, keep);
    Simplify(loop, far, n, tolerance, keep);
    Polygon out;
    for (size_t i = 0; i < n; ++i) {
        if (keep[i]) out.push_back(loop[i]);
    }
    if (out.size() < 3) {
        // A sliver: keep the point farthest from the chord so the polygon still has an inside.
        size_t best = 1;
        float bestDistance = -1;
        for (size_t i = 1; i < n; ++i) {
            if (i == far) continue;
            const float d = DistanceToSegment(polygon[i], polygon[0], polygon[far]);
            if (d > bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
        out = best < far ? Polygon{polygon[0], polygon[best], polygon[far]}
                         : Polygon{polygon[0], polygon[far], polygon[best]};
    }
    return out;
}

std::vector<Polygon> TraceOutline(const Image& image, const OutlineOptions& options) {
    const int w = image.width, h = image.height;
    auto solid = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h && image.Alpha(x, y) >= options.alphaThreshold;
    };

    // Each cell has the pixel centres (x, y), (x+1, y), (x+1, y+1), (x, y+1) as corners; cells reach one
    // pixel beyond the image so the boundary closes. A segment runs with the solid side on its right (y down),
    // so every crossing point starts exactly one segment and the segments chain into loops.
    std::unordered_map<Key, Key, KeyHash> next;
    for (int y = -1; y < h; ++y) {
        for (int x = -1; x < w; ++x) {
            const bool a = solid(x, y), b = solid(x + 1, y), c = solid(x + 1, y + 1), d = solid(x, y + 1);
            const int mask = (a ? 1 : 0) | (b ? 2 : 0) | (c ? 4 : 0) | (d ? 8 : 0);
            if (mask == 0 || mask == 15) continue;
            // Crossing points, doubled: top, right, bottom, left edges of the cell.
            const Key top{2 * x + 2, 2 * y + 1}, right{2 * x + 3, 2 * y + 2}, bottom{2 * x + 2, 2 * y + 3},
                left{2 * x + 1, 2 * y + 2};
            auto link = [&](Key from, Key to) { next[from] = to; };
            switch (mask) {
                case 1:
                    link(top, left);
                    break;  // a
                case 2:
                    link(right, top);
                    break;  // b
                case 3:
                    link(right, left);
                    break;  // a b
                case 4:
                    link(bottom, right);
                    break;  // c
                case 5:
                    link(top, left);
                    link(bottom, right);
                    break;  // a c apart
                case 6:
                    link(bottom, top);
                    break;  // b c
                case 7:
                    link(bottom, left);
                    break;  // a b c
                case 8:
                    link(left, bottom);
                    break;  // d
                case 9:
                    link(top, bottom);
                    break;  // a d
                case 10:
                    link(right, top);
                    link(left, bottom);
                    break;  // b d apart
                case 11:
                    link(right, bottom);
                    break;  // a b d
                case 12:
                    link(left, right);
                    break;  // c d
                case 13:
                    link(top, right);
                    break;  // a c d
                case 14:
                    link(left, top);
                    break;  // b c d
                default:
                    break;
            }
        }
    }

    std::vector<Polygon> polygons;
    while (!next.empty()) {
        const Key start = next.begin()->first;
        Polygon loop;
        Key at = start;
        while (true) {
            auto it = next.find(at);
            if (it == next.end()) break;  // cannot happen for a consistent table; never loop forever
            loop.push_back({at.x2 / 2.f, at.y2 / 2.f});
            at = it->second;
            next.erase(it);
            if (at == start) break;
        }
        if (loop.size() < 3 || std::fabs(SignedArea(loop)) < options.minArea) continue;
        Polygon simple = SimplifyClosed(loop, options.tolerance);
        if (std::fabs(SignedArea(simple)) < options.minArea) continue;
        polygons.push_back(std::move(simple));
    }
    // Largest first, so the main shape leads and the order is stable whatever the hash map did.
    std::stable_sort(polygons.begin(), polygons.end(), [](const Polygon& p, const Polygon& q) {
        const float ap = std::fabs(SignedArea(p)), aq = std::fabs(SignedArea(q));
        if (ap != aq) return ap > aq;
        return p.front().y != q.front().y ? p.front().y < q.front().y : p.front().x < q.front().x;
    });
    return polygons;
}

}  // namespace pack
