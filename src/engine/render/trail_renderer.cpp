/*
 * Records where a node has been and draws that path as a band of triangles. LateUpdate ages
 * points_ and appends to it; Render only reads it, adds the node's present position and builds the
 * mesh in buffers kept between calls. New points go to the back with the current time, and DropOld
 * relies on that order.
 */
#include "engine/render/trail_renderer.h"

#include "engine/core/registry.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace engine::render {

TrailRenderer::TrailRenderer(const TrailRenderer& other)
    : RenderComponent(other),
      time_(other.time_),
      startWidth_(other.startWidth_),
      endWidth_(other.endWidth_),
      startColor_(other.startColor_),
      endColor_(other.endColor_),
      minVertexDistance_(other.minVertexDistance_),
      emitting_(other.emitting_),
      sprite_(other.sprite_) {}

void TrailRenderer::OnEnable() {
    RenderComponent::OnEnable();
    points_.clear();
}

// The oldest point is at the front, so the scan can stop at the first one young enough; a point
// exactly time_ old stays.
void TrailRenderer::DropOld(double now) {
    while (!points_.empty() && points_.front().time < now - static_cast<double>(time_)) points_.pop_front();
}

void TrailRenderer::LateUpdate() {
    const double now = engine::Time::TimeSinceStart();
    DropOld(now);
    if (!emitting_) return;
    const Vector3 position = GetTransform()->Position();
    if (points_.empty() || Vector2::Distance(position.xy(), points_.back().position.xy()) >= minVertexDistance_) {
        points_.push_back({position, now});
    }
}

void TrailRenderer::Render(Renderer& renderer) {
    line_.clear();
    for (const Point& p : points_) line_.push_back(p.position.xy());
    const Vector2 head = GetTransform()->Position().xy();
    // The last stored point may lag behind the node, so the node's own position closes the gap.
    // When the two coincide it is left out, since a zero-length segment has no direction.
    if (line_.empty() || Vector2::Distance(head, line_.back()) > 1e-6f) line_.push_back(head);
    const size_t n = line_.size();
    if (n < 2) return;

    float total = 0;
    for (size_t i = 1; i < n; ++i) total += Vector2::Distance(line_[i - 1], line_[i]);
    if (total <= 1e-6f) return;

    const Sprite* sprite = sprite_.TryGet();
    const Texture* texture = sprite && sprite->GetTexture() ? sprite->GetTexture().get() : nullptr;
    float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
    if (texture && texture->Width() > 0 && texture->Height() > 0) {
        const Rect& r = sprite->TextureRect();
        u0 = r.xMin() / static_cast<float>(texture->Width());
        u1 = r.xMax() / static_cast<float>(texture->Width());
        v0 = r.yMin() / static_cast<float>(texture->Height());
        v1 = r.yMax() / static_cast<float>(texture->Height());
    }

    vertices_.clear();
    indices_.clear();
    float fromHead = 0;  // walking from the head (the last point) to the tail
    for (size_t k = 0; k < n; ++k) {
        const size_t i = n - 1 - k;
        if (k > 0) fromHead += Vector2::Distance(line_[i + 1], line_[i]);
        // t runs by distance, not by point count: with segments of 1 and then 3 from the head, the
        // points get 0, 0.25 and 1, and the default widths give 0.2, 0.15 and 0.
        const float t = fromHead / total;
        // An end point stands in for its missing neighbour, so the tangent there follows its
        // single segment; inner points use the direction between both neighbours, and adjoining
        // segments share one edge.
        const Vector2 before = line_[i == 0 ? 0 : i - 1];
        const Vector2 after = line_[i + 1 < n ? i + 1 : i];
        const Vector2 tangent = (after - before).Normalized();
        const Vector2 normal{-tangent.y, tangent.x};
        const float half = mathf::Lerp(startWidth_, endWidth_, t) * 0.5f;
        const Color32 color = Color32::From(Color::Lerp(startColor_, endColor_, t));
        const float u = mathf::Lerp(u0, u1, t);
        vertices_.push_back({line_[i] + normal * half, color, {u, v0}});
        vertices_.push_back({line_[i] - normal * half, color, {u, v1}});
        if (k > 0) {
            // Each point adds two vertices, so this is the first vertex of the previous pair: k =
            // 2 gives 2, and the triangles 2, 3, 5 and 2, 5, 4.
            const auto a = static_cast<uint32_t>(2 * (k - 1));
            indices_.insert(indices_.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
        }
    }
    renderer.DrawMesh(texture, vertices_, indices_);
}

void TrailRenderer::Register(Registration<TrailRenderer>& r) {
    r.Base<RenderComponent>()
        .Field("time", &TrailRenderer::time_)
        .Field("startWidth", &TrailRenderer::startWidth_)
        .Field("endWidth", &TrailRenderer::endWidth_)
        .Field("startColor", &TrailRenderer::startColor_)
        .Field("endColor", &TrailRenderer::endColor_)
        .Field("minVertexDistance", &TrailRenderer::minVertexDistance_)
        .Field("emitting", &TrailRenderer::emitting_)
        .Field("sprite", &TrailRenderer::sprite_);
}

}  // namespace engine::render

ENGINE_REGISTER_COMPONENT(engine::render::TrailRenderer);
