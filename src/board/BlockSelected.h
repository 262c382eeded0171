// One of the four trace markers: a glow and a block picture over a cell of the board.
// It shows exactly while it stands on the board (pos not (-1, -1)).
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/rx/Property.h"

class Image;

class BlockSelected : public Component {
public:
    static constexpr Vector2Int kOffBoard{-1, -1};

    Ref<Image> aureImage;   // the glow
    Ref<Image> blockImage;  // the block picture
    Vector2Int pos = kOffBoard;
    rx::Property<bool> isShow{false};  // pos.x >= 0 and pos.y >= 0

    // Stands on grid position p and moves to world (canvas) position world.
    void SetPos(Vector2Int p, Vector3 world);
    // The same without moving: (-1, -1) hides the marker where it stands.
    void SetPos(Vector2Int p);

protected:
    void Awake() override;
};
