#pragma once
// TrailRenderer: a ribbon behind a moving node. Each frame (after LateUpdate's moves are known, in its own
// LateUpdate) the node's world position joins the trail when it has moved `minVertexDistance` since the last
// point; points older than `time` seconds (game time) drop off the tail. Width and colour run from the start
// values at the head (the node) to the end values at the tail. Without a sprite the ribbon is plain colour;
// with one the sprite's picture is stretched along it.
//
// Enabling the component starts an empty trail, so a pooled node does not draw a streak from where it was.

#include <deque>
#include <vector>

#include "engine/bundle/sprite.h"
#include "engine/render/render_component.h"
#include "engine/render/renderer.h"

namespace engine::render {

class TrailRenderer : public RenderComponent {
public:
    TrailRenderer() = default;
    TrailRenderer(const TrailRenderer& other);  // the copy starts with an empty trail

    float Time() const { return time_; }
    void SetTime(float seconds) { time_ = seconds; }
    float StartWidth() const { return startWidth_; }
    void SetStartWidth(float width) { startWidth_ = width; }
    float EndWidth() const { return endWidth_; }
    void SetEndWidth(float width) { endWidth_ = width; }
    Color StartColor() const { return startColor_; }
    void SetStartColor(Color color) { startColor_ = color; }
    Color EndColor() const { return endColor_; }
    void SetEndColor(Color color) { endColor_ = color; }
    float MinVertexDistance() const { return minVertexDistance_; }
    void SetMinVertexDistance(float distance) { minVertexDistance_ = distance; }
    // While false, no new points are added; the ones there still age and drop off.
    bool Emitting() const { return emitting_; }
    void SetEmitting(bool emitting) { emitting_ = emitting; }
    Ptr<engine::Sprite> GetSprite() const { return sprite_; }
    void SetSprite(Ptr<engine::Sprite> sprite) { sprite_ = std::move(sprite); }

    // Points of the trail, oldest first (the node's current position is drawn as the head besides).
    int PositionCount() const { return static_cast<int>(points_.size()); }
    Vector3 GetPosition(int index) const { return points_.at(static_cast<size_t>(index)).position; }
    void Clear() { points_.clear(); }

    void Render(Renderer& renderer) override;

    static void Register(Registration<TrailRenderer>& r);

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    struct Point {
        Vector3 position;
        double time;
    };
    void DropOld(double now);

    float time_ = 1;
    float startWidth_ = 0.2f;
    float endWidth_ = 0;
    Color startColor_ = Color::White();
    Color endColor_ = Color(1, 1, 1, 0);
    float minVertexDistance_ = 0.05f;
    bool emitting_ = true;
    Ptr<engine::Sprite> sprite_;

    std::deque<Point> points_;
    std::vector<Vector2> line_;  // reused while drawing
    std::vector<Vertex> vertices_;
    std::vector<uint32_t> indices_;
};

}  // namespace engine::render
