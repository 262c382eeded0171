// A small particle system drawn by the UI layer: Play() throws a handful of small squares
// out from the object's centre; they fly, tumble, shrink and fade out over `duration`
// seconds of game time. The squares are images under the object, made on the first Play.
//
// The scatter comes from a generator of its own, so an effect never changes the game's
// random sequence (the figures dealt after a move).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

class GameObject;
class Image;
class Sprite;

class ParticleBurst : public Component {
public:
    int count = 10;
    float duration = 1.0f;
    Vector2 speedRange{260, 560};  // canvas units per second at the start
    Vector2 sizeRange{12, 22};     // side of a square, canvas units
    float gravity = -700;          // canvas units per second squared (y up)
    float drag = 1.6f;             // share of the speed lost per second
    Color color = Color::White();
    std::shared_ptr<Sprite> sprite;  // null: plain squares

    void Play();
    bool IsPlaying() const { return playing_; }

protected:
    void Update() override;

private:
    struct Particle {
        Ref<GameObject> obj;
        Ref<Image> image;
        Vector2 velocity;
        float spin = 0;  // degrees per second
        float size = 0;
    };
    float NextUnit();  // [0, 1)

    std::vector<Particle> particles_;
    float age_ = 0;
    bool playing_ = false;
    std::uint32_t seed_ = 0;
};
