// The base of the game's modal windows. A window is shown and hidden through isShow alone:
// its content object (mainObj, else the first child of the window's object) follows the
// value from the window's first frame on, at once, without animation. The window's own
// object stays active throughout.
//
// Set-up of a derived window runs once, one frame after the window's first frame, when
// every single-instance component of the scene exists: SetStart() (initial state), then
// Rx() (the subscriptions: click stream, message bus, its own isShow). Neither is called
// by anyone else. Inside a derived window `Rx` names that method; the timer shortcuts of
// gameflow/Rx.h are `::Rx::Timer(...)` there.
//
// Every window is modal: AddModalBlocker() puts a full-screen image at the bottom of the
// content, so while the window shows nothing behind it takes a tap. What a window looks
// up in the scene goes through need(), which logs a missing part once and lets the window
// skip the step.
//
// Every window joins the registry of windows (KWindows) when it wakes, under nameWindow
// (its object's name when that is empty), with isShow as its shown state.
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/rx/Property.h"
#include "uikit/KNeed.h"

class GameObject;

class KWindow : public Component {
public:
    KWindow() { need.SetOwner(this); }
    KWindow(const KWindow& other) : Component(other), nameWindow(other.nameWindow), isShow(other.isShow) {
        need.SetOwner(this);
    }

    std::string nameWindow;  // the window's name in the registry of windows (KWindows)
    rx::Property<bool> isShow{false};
    Ref<GameObject> mainObj;  // the content; empty: the first child

    // The content this window switches: mainObj, filled in from the first child when unset.
    GameObject* Content();
    // A full-screen image (colour `dim`; transparent by default) as the first child of the
    // content, so it lies under the window's own widgets and over everything behind the
    // window. It keeps covering the whole screen whatever the content's own size; made
    // once, later calls return the same object. Null (and a warning) without content.
    GameObject* AddModalBlocker(Color dim = Color(0, 0, 0, 0));

protected:
    virtual void SetStart() {}
    virtual void Rx() {}

    // A derived window that wakes on its own calls this first.
    void Awake() override;
    void Start() override;

    KNeed need;
};

// Keeps its object's rectangle over the whole window, in whatever parent it sits (the
// modal blocker of a window).
class KScreenCover : public Component {
public:
    std::unique_ptr<Component> Clone() const override { return std::make_unique<KScreenCover>(*this); }

protected:
    void OnEnable() override { Fit(); }
    void LateUpdate() override { Fit(); }

private:
    void Fit();
};
