/*
 * Scatters a burst of small images and moves them by hand each frame. Play creates the missing
 * squares, gives each a fresh direction, speed, spin and size, and restarts the clock; Update
 * moves and fades them until the duration is over, then deactivates them. The squares are kept and
 * reused, so a later Play, even during a burst, starts the same ones again from the centre.
 */
#include "board/ParticleBurst.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "services/Accessibility.h"

namespace {
// Each burst of the run starts its scatter from a different seed.
struct BurstSeeds {
    std::uint32_t next = 0x9E3779B9u;
};
constexpr float kTwoPi = 6.2831853f;
}  // namespace

float ParticleBurst::NextUnit() {
    // xorshift32: plenty for scattering squares.
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    // The top 24 bits over 2^24 fit a float exactly, so the result never rounds up to 1.
    return static_cast<float>(seed_ >> 8) / 16777216.0f;
}

void ParticleBurst::Play() {
    if (Accessibility::ReducedMotion()) return;  // still: no burst at all
    if (seed_ == 0) {
        auto& seeds = Engine::Current().State<BurstSeeds>();
        seed_ = seeds.next;
        seeds.next = seeds.next * 1664525u + 1013904223u;
        // Zero must be avoided: xorshift maps it to itself, and every draw would then be 0.
        if (seed_ == 0) seed_ = 1;
    }
    while (static_cast<int>(particles_.size()) < count) {
        GameObject* obj = RectTransform::Create("Particle", gameObject());
        auto* img = obj->AddComponent<Image>();
        img->sprite = sprite;
        img->raycastTarget = false;
        particles_.push_back({obj, img, {}, 0, 0});
    }
    for (int i = 0; i < static_cast<int>(particles_.size()); ++i) {
        Particle& p = particles_[static_cast<std::size_t>(i)];
        GameObject* obj = p.obj.Get();
        if (!obj) continue;
        // Evenly spread directions with some jitter, so no burst looks lopsided.
        const float angle = kTwoPi * (static_cast<float>(i) + 0.8f * NextUnit()) / static_cast<float>(count);
        const float speed = speedRange.x + (speedRange.y - speedRange.x) * NextUnit();
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        p.spin = (NextUnit() - 0.5f) * 720;
        p.size = sizeRange.x + (sizeRange.y - sizeRange.x) * NextUnit();
        RectTransform::Place(*obj, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {p.size, p.size});
        obj->transform.localPosition = {};
        obj->transform.localEulerAngles = {0, 0, NextUnit() * 90};
        obj->transform.localScale = Vector3::One();
        p.image->color = color;
        obj->SetActive(true);
    }
    age_ = 0;
    playing_ = true;
}

void ParticleBurst::Update() {
    if (!playing_) return;
    const float dt = Time::deltaTime();
    age_ += dt;
    // A duration of zero or less ends the burst at the first update.
    const float t = duration > 0 ? age_ / duration : 1;
    // Exponential, so the slowdown does not depend on the frame rate: a drag of 1.6 leaves about
    // 20% of the speed after a second.
    const float keep = std::exp(-drag * dt);
    for (Particle& p : particles_) {
        GameObject* obj = p.obj.Get();
        if (!obj) continue;
        if (t >= 1) {
            obj->SetActive(false);
            continue;
        }
        p.velocity = p.velocity * keep;
        p.velocity.y += gravity * dt;
        Vector3& at = obj->transform.localPosition;
        at.x += p.velocity.x * dt;
        at.y += p.velocity.y * dt;
        obj->transform.localEulerAngles.z += p.spin * dt;
        // Halfway through, the scale is 0.7 and the alpha a quarter of the colour's own.
        const float shrink = 1 - 0.6f * t;
        obj->transform.localScale = {shrink, shrink, 1};
        Color c = color;
        c.a *= (1 - t) * (1 - t);
        p.image->color = c;
    }
    if (t >= 1)
        playing_ = false;
    else
        Engine::Current().RequestFrame();  // the sparks move every frame
}
