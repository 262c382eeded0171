// One square of the board. It knows whether a block occupies it, and hands the pointer
// events of its image to the board controller as (cell, code) on its input stream:
// enter 1 (only while the pointer is held), press 2, leave 0, release 0.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

class Block;
class GameObject;
class Image;

class Cell : public Component {
public:
    static constexpr int kCodeLeave = 0;  // also a release over the cell
    static constexpr int kCodeEnter = 1;
    static constexpr int kCodePress = 2;

    Ref<GameObject> rect;  // the cell's rectangle; Field::Init places and sizes it
    Ref<Image> image;      // the pointer events are taken from it
    Vector2Int pos;
    bool isFilled = false;  // the board's occupancy test
    Ref<Block> block;       // the block last placed here, until it goes or occupancy is recomputed

protected:
    void Awake() override;

private:
    void Publish(int code);
};
