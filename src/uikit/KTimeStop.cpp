#include "uikit/KTimeStop.h"

#include <algorithm>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"

void KTimeStop::Hold(Component* holder, bool on) {
    (void)holder;
    Engine::Current().SetTimeScale(on ? 0.0f : 1.0f);
}

bool KTimeStop::Stopped() { return Engine::Current().clock.timeScale == 0; }
