/*
 * Simulates and draws bursts of short-lived particles. Play and enabling only raise a pending
 * flag; Update moves the particles, drops the expired ones and then emits the waiting burst, and
 * Render draws what is left as coloured quads. All of them share one particle vector, which
 * disabling empties.
 */
#include "engine/render/particle_emitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "engine/core/registry.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/renderer.h"

namespace engine::render {

// Copies the settings only; the particle vector and the pending flag start from their defaults, so
// the copy first emits when it is enabled or played itself.
ParticleEmitter::ParticleEmitter(const ParticleEmitter& other)
    : RenderComponent(other),
      burstCount(other.burstCount),
      lifetime(other.lifetime),
      startSpeedMin(other.startSpeedMin),
      startSpeedMax(other.startSpeedMax),
      direction(other.direction),
      spread(other.spread),
      gravity(other.gravity),
      startColor(other.startColor),
      endColor(other.endColor),
      size(other.size),
      startScale(other.startScale),
      endScale(other.endScale),
      playOnEnable(other.playOnEnable),
      worldSpace(other.worldSpace),
      sprite(other.sprite) {}

void ParticleEmitter::OnEnable() {
    RenderComponent::OnEnable();
    // The burst waits for Update, so a node moved between enabling and that Update emits from its
    // new place.
    if (playOnEnable) pendingBurst_ = true;
}

// The base call takes the emitter off the draw list; clearing means that enabling it again does
// not resume old particles.
void ParticleEmitter::OnDisable() {
    RenderComponent::OnDisable();
    Clear();
}

void ParticleEmitter::Play() { pendingBurst_ = true; }

void ParticleEmitter::Clear() {
    particles_.clear();
    pendingBurst_ = false;
}

void ParticleEmitter::Emit(int count) {
    // Written as a negation so that a NaN lifetime is refused too. Render divides by the lifetime,
    // so it must be above zero.
    if (count <= 0 || !(lifetime > 0)) return;
    const Transform* t = GetTransform();
    // In local mode origin and turn stay zero, because Render applies the node's transform; adding
    // them here would apply them twice.
    const Vector2 origin = worldSpace && t ? t->Position().xy() : Vector2{};
    const float turn = worldSpace && t ? t->Rotation() : 0.f;
    particles_.reserve(particles_.size() + static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        // With direction 90, spread 60 and an unturned node, angles fall between 60 and 120
        // degrees. The angle is drawn before the speed; swapping the two calls would change what a
        // given seed produces.
        const float angle = (direction + turn + Random::Range(-spread * 0.5f, spread * 0.5f)) * mathf::Deg2Rad;
        const float speed =
            Random::Range(std::min(startSpeedMin, startSpeedMax), std::max(startSpeedMin, startSpeedMax));
        particles_.push_back({origin, Vector2{std::cos(angle), std::sin(angle)} * speed, 0.f, lifetime});
    }
}

void ParticleEmitter::Update() {
    const float dt = engine::Time::DeltaTime();
    // Particles already flying advance first; a burst emitted this frame starts at the node.
    for (Particle& p : particles_) {
        p.age += dt;
        // Velocity changes before position, so gravity already counts in this step: with dt 0.1,
        // gravity -10 and upward speed 2, the speed becomes 1 and the particle rises 0.1.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (pendingBurst_) {
        // A flag and not a counter: several Play calls before one Update give a single burst.
        pendingBurst_ = false;
        Emit(burstCount);
    }
}

void ParticleEmitter::Render(Renderer& renderer) {
    if (particles_.empty()) return;
    const Sprite* picture = sprite.TryGet();
    Quad quad;
    // With no sprite or no texture, the quad keeps its default texture and source.
    if (picture && picture->GetTexture()) {
        quad.texture = picture->GetTexture().get();
        quad.source = picture->TextureRect();
    }
    // World-space positions need no parent; local ones follow the node's current movement,
    // rotation and scale.
    const Affine2D parent = worldSpace ? Affine2D{} : GetTransform()->LocalToWorld();
    for (const Particle& p : particles_) {
        // Fraction of life used up: age 0.5 of lifetime 2 gives 0.25. With size 0.2 and scale
        // going from 1 to 0, the side is then 0.2 * 0.75 = 0.15.
        const float life = std::clamp(p.age / p.lifetime, 0.f, 1.f);
        const float side = size * mathf::Lerp(startScale, endScale, life);
        if (side <= 0) continue;
        // Centred on the particle's position, so it grows and shrinks evenly about it.
        quad.local = {-side * 0.5f, -side * 0.5f, side, side};
        quad.transform = parent * Affine2D{1, 0, 0, 1, p.position.x, p.position.y, 0};
        quad.color = Color::Lerp(startColor, endColor, life);
        renderer.DrawQuad(quad);
    }
}

void ParticleEmitter::Register(Registration<ParticleEmitter>& r) {
    r.Base<RenderComponent>()
        .Field("burstCount", &ParticleEmitter::burstCount)
        .Field("lifetime", &ParticleEmitter::lifetime)
        .Field("startSpeedMin", &ParticleEmitter::startSpeedMin)
        .Field("startSpeedMax", &ParticleEmitter::startSpeedMax)
        .Field("direction", &ParticleEmitter::direction)
        .Field("spread", &ParticleEmitter::spread)
        .Field("gravity", &ParticleEmitter::gravity)
        .Field("startColor", &ParticleEmitter::startColor)
        .Field("endColor", &ParticleEmitter::endColor)
        .Field("size", &ParticleEmitter::size)
        .Field("startScale", &ParticleEmitter::startScale)
        .Field("endScale", &ParticleEmitter::endScale)
        .Field("playOnEnable", &ParticleEmitter::playOnEnable)
        .Field("worldSpace", &ParticleEmitter::worldSpace)
        .Field("sprite", &ParticleEmitter::sprite)
        .Method("Play", &ParticleEmitter::Play)
        .Method("Clear", &ParticleEmitter::Clear);
}

}  // namespace engine::render

ENGINE_REGISTER_COMPONENT(engine::render::ParticleEmitter);
