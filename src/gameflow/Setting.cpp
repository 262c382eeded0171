/*
 * Awake keeps whichever copy Inst() answers with and destroys the game object of any other.
 */
#include "gameflow/Setting.h"

#include "platform/engine/Engine.h"

Setting* Setting::Inst() { return FindInstance<Setting, InstLookup::AllLoaded>(); }

void Setting::Awake() {
    if (Inst() == this)
        Engine::Current().DontDestroyOnLoad(gameObject());
    else
        Destroy(gameObject());
}
