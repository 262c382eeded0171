/*
 * Stores a block's column and row as given, without range checks.
 */
#include "gameflow/BlockData.h"

BlockData::BlockData(std::int32_t posX, std::int32_t posY) : posX(posX), posY(posY) {}
