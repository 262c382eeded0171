// A panel: a canvas whose drawing order this component sets and whose object it switches
// on and off from isEnable. Panels are classified by PanelType and found by type with
// GetPanel. KPanelController is a registry of panel types and their templates kept with
// the scene for people building it; no code reads it and it does nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/rx/Property.h"

class Canvas;
class GameObject;
class Prefab;

enum class PanelType : int32_t {
    setting = 0,
    pause = 1,
    policy = 2,
    fade_screen = 3,
    exit = 4,
    continue_screen = 5,
    tap_to_continue = 6,
    result = 7,
    tutorial = 8,
    combo = 9,
    rate_us = 10,
    shop = 11,
    no_ads = 12,
};

// The name of a type as written in the code ("no_ads"); a number for a value outside the list.
std::string_view PanelTypeName(PanelType type);

class KPanel : public Component {
public:
    // The first cached panel of that type while it lives; otherwise the first loaded
    // panel of that type (inactive ones too, templates never), which joins the cache.
    // None, with an error, when no loaded panel has the type.
    static KPanel* GetPanel(PanelType panelType);

    Ref<Canvas> canvas;
    PanelType panelType = PanelType::setting;
    int32_t sortingLayerID = 2;  // given to the canvas at the panel's first frame
    int32_t sortingOrder = 10;
    rx::Property<bool> isEnable{true};  // the canvas's object is active while true

protected:
    void Start() override;
};

struct CanvasPanel {
    PanelType panelType = PanelType::setting;
    std::shared_ptr<Prefab> panelTemplate;
    Ref<GameObject> obj;  // a panel made from the template, if any
};

class KPanelController : public Component {
public:
    std::vector<CanvasPanel> panels;
};
