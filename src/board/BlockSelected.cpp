/*
 * Shows a trace marker's two images exactly while its grid position is on the board: both SetPos
 * overloads set isShow, and the subscription made in Awake switches the images.
 */
#include "board/BlockSelected.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"

void BlockSelected::SetPos(Vector2Int p, Vector3 world) {
    SetPos(p);
    gameObject()->SetWorldPosition(world);
}

void BlockSelected::SetPos(Vector2Int p) {
    pos = p;
    isShow.SetValue(p.x >= 0 && p.y >= 0);
}

void BlockSelected::Awake() {
    isShow
        .Subscribe([this](const bool& show) {
            if (Image* a = aureImage.Get()) a->gameObject()->SetActive(show);
            if (Image* b = blockImage.Get()) b->gameObject()->SetActive(show);
        })
        .AddTo(this);
}
