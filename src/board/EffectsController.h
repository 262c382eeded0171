// Plays the block-removal effect: a copy of the particle template where a block vanished,
// gone again 1.5 s later. With reduced motion (Accessibility) there is none.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Prefab.h"

class GameObject;

class EffectsController : public Component {
public:
    static constexpr float kEffectLifetime = 1.5f;

    static EffectsController* Inst();

    Ref<GameObject> effetcsPath;            // parent of the effect objects
    PrefabRef particleRemoveBlockTemplate;  // carries a ParticleBurst

    // At world (canvas) position pos.
    void ShowParticleEffect(Vector3 pos);
};
