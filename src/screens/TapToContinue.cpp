/*
 * Clears the waiting flag before turning play on, and changes neither flag when there is no game
 * manager.
 */
#include "screens/TapToContinue.h"

#include "gameflow/GameManager.h"
#include "platform/engine/Engine.h"

TapToContinue* TapToContinue::Inst() { return FindInstance<TapToContinue>(); }

void TapToContinue::BtnClickScreen() {
    GameManager* gm = need(GameManager::Inst(), "the game manager");
    if (gm == nullptr) return;
    gm->isTapToContinue.SetValue(false);
    gm->isGameOn.SetValue(true);
}
