#pragma once
// ParticleEmitter: a small burst effect. Play() (and enabling, with playOnEnable) makes the next Update emit
// `burstCount` particles at the node, each flying off at a speed in [startSpeedMin, startSpeedMax] in a
// direction within `spread` degrees around `direction` (degrees counter-clockwise from +x, turned with the
// node), pulled by `gravity`, fading from startColor to endColor and scaling from startScale to endScale over
// its `lifetime`. A particle is a `size`-wide square (world units) of the sprite, or of plain colour without one.
//
// Randomness comes from the engine's generator (engine::Random), so a seeded run repeats exactly.
// Simulation is in Update with scaled game time, whether or not anything is drawn.

#include <vector>

#include "engine/bundle/sprite.h"
#include "engine/render/render_component.h"

namespace engine::render {

class ParticleEmitter : public RenderComponent {
public:
    ParticleEmitter() = default;
    ParticleEmitter(const ParticleEmitter& other);  // the copy has no particles of its own yet

    int burstCount = 12;
    float lifetime = 1;
    float startSpeedMin = 1;
    float startSpeedMax = 2;
    float direction = 90;
    float spread = 360;
    Vector2 gravity{0, 0};
    Color startColor = Color::White();
    Color endColor = Color(1, 1, 1, 0);
    float size = 0.2f;
    float startScale = 1;
    float endScale = 1;
    bool playOnEnable = true;
    // Particles stay where they were emitted when the node moves; false carries them along with the node.
    bool worldSpace = true;
    Ptr<engine::Sprite> sprite;

    // Emits a new burst in the next Update (existing particles live on).
    void Play();
    // Emits `count` particles now.
    void Emit(int count);
    // Removes every particle and forgets a burst not yet emitted.
    void Clear();
    // True while particles live or a burst is waiting: a pooled effect's node can return once it is false.
    bool IsAlive() const { return pendingBurst_ || !particles_.empty(); }
    int ParticleCount() const { return static_cast<int>(particles_.size()); }

    void Render(Renderer& renderer) override;

    static void Register(Registration<ParticleEmitter>& r);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Particle {
        Vector2 position;  // world space, or local with worldSpace off
        Vector2 velocity;
        float age;
        float lifetime;
    };
    std::vector<Particle> particles_;
    bool pendingBurst_ = false;
};

}  // namespace engine::render
