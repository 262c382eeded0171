/*
 * Spawns a particle copy at a removed block's position, starts its burst and schedules its
 * destruction, unless reduced motion is on.
 */
#include "board/EffectsController.h"

#include "board/ParticleBurst.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/tween/Tween.h"
#include "services/Accessibility.h"

EffectsController* EffectsController::Inst() { return FindInstance<EffectsController>(); }

void EffectsController::ShowParticleEffect(Vector3 pos) {
    if (Accessibility::ReducedMotion()) return;  // the block simply goes
    GameObject* effect = Instantiate(*particleRemoveBlockTemplate, effetcsPath.Get());
    effect->transform.localScale = Vector3::One();
    effect->transform.localEulerAngles = {};
    effect->SetWorldPosition(pos);
    if (ParticleBurst* burst = effect->GetComponent<ParticleBurst>()) burst->Play();
    // The delayed call holds a reference it can test, because the effect may be destroyed earlier,
    // for instance together with its parent.
    Ref<GameObject> doomed(effect);
    Tween::DelayedCall(kEffectLifetime, [doomed] {
        if (GameObject* g = doomed.Get()) Destroy(g);
    }).Target(doomed);
}
