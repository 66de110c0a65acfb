/*
 * Moves, ages and emits short-lived particles, then draws them as two triangles each, with alpha
 * falling as they age. Tick has to keep running after Stop, because it also retires the particles
 * still alive.
 */
#include "engine/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/Presentation.h"
#include "engine/RenderContext.h"
#include "engine/Transform.h"

namespace engine {

// Restarts the clock and the emission debt; particles still alive from an earlier play stay.
void ParticleSystem::Play() {
    Presentation::EnsureInstalled();
    playing_ = true;
    time_ = 0;
    emitDebt_ = 0;
    ++playCount_;
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::Tick(float dt) {
    for (auto& p : particles_) {
        p.age += dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [&](const Particle& p) { return p.age >= startLifetime; });
    if (!playing_) return;
    time_ += dt;
    // Fractions carry over between ticks: at a rate of 20 and a dt of 0.08 the debt is 1.6, so one
    // particle leaves and 0.6 stays.
    emitDebt_ += emissionRate * dt;
    const Vector3 origin = transform()->position();
    while (emitDebt_ >= 1.0f) {
        emitDebt_ -= 1.0f;
        seed_ = seed_ * 1103515245u + 12345u;
        const float a = static_cast<float>((seed_ >> 8) % 6283) / 1000.0f;
        particles_.push_back({origin, Vector3{std::cos(a), std::sin(a), 0} * startSpeed, 0});
    }
    if (time_ >= duration) {
        if (loop)
            time_ -= duration;
        else
            playing_ = false;
    }
}

void ParticleSystem::RenderWorld(RenderContext& ctx) {
    for (const auto& p : particles_) {
        Color c = startColor;
        // The floor avoids dividing by a zero lifetime. At age 0.25 of a 1 second lifetime, 75% of
        // the alpha is left.
        c.a *= 1.0f - p.age / std::max(startLifetime, 1e-3f);
        const float h = startSize / 2;
        const Vector2 bl = ctx.ToScreen(p.position + Vector3{-h, -h, 0});
        const Vector2 tr = ctx.ToScreen(p.position + Vector3{h, h, 0});
        const Vertex a{bl, c, {0, 0}}, b{{bl.x, tr.y}, c, {0, 1}}, d{tr, c, {1, 1}},
            e{{tr.x, bl.y}, c, {1, 0}};
        ctx.renderer().DrawTriangles(nullptr, {a, b, d, a, d, e});
    }
}

}  // namespace engine
