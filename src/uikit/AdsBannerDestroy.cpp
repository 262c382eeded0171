/*
 * Removes the whole owning object, not just this component, during Awake.
 */
#include "uikit/AdsBannerDestroy.h"

#include "platform/engine/Engine.h"

void AdsBannerDestroy::Awake() { Destroy(gameObject()); }
