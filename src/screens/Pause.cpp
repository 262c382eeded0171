/*
 * Looks up the overlay's instance; its behaviour comes from KOverlayPanel.
 */
#include "screens/Pause.h"

#include "platform/engine/Engine.h"

Pause* Pause::Inst() { return FindInstance<Pause>(); }
