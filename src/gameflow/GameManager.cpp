#include "gameflow/GameManager.h"

#include "platform/engine/Engine.h"

GameManager* GameManager::Inst() { return FindInstance<GameManager>(); }
