// A running engine with a scripted pointer, and quick builders for UI trees. On the
// default 1080 x 1920 window a canvas unit is a pixel; canvas y grows upward while
// screen y grows downward.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

class UiTest : public ::testing::Test {
protected:
    // The body runs after both members are built. The engine gets the address of the source, so
    // events pushed into it later reach the engine in the next step.
    UiTest() { engine.SetEventSource(&input); }

    // Frames have a fixed length of 1/60 second, so results don't depend on the speed of the
    // machine.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Step(1.0 / 60);
    }

    void Resize(int w, int h) {
        // The event only waits in the queue; the step lets the engine take it in and lay out
        // again, so callers can check at once.
        input.Push({InputEventType::Resize, 0, {}, {}, w, h});
        Step();
    }

    GameObject* NewCanvas(const std::string& name = "Canvas", int order = 0, int layer = 0) {
        GameObject* o = RectTransform::Create(name, nullptr);
        auto* c = o->AddComponent<Canvas>();
        c->sortingOrder = order;
        c->sortingLayerID = layer;
        return o;
    }

    // A UI object whose lower-left corner sits at `at` from its parent's lower-left corner.
    static GameObject* Box(GameObject* parent, const std::string& name, Vector2 at, Vector2 size) {
        GameObject* o = RectTransform::Create(name, parent);
        // Anchor and pivot are both the lower-left corner, so `at` needs no correction for the
        // size of either rectangle.
        RectTransform::Place(*o, {0, 0}, {0, 0}, at, size);
        return o;
    }

    static Image* ImageBox(GameObject* parent, const std::string& name, Vector2 at, Vector2 size) {
        return Box(parent, name, at, size)->AddComponent<Image>();
    }

    // Canvas point -> screen pixels, for the scripted pointer.
    static Vector2 S(Vector2 canvasPoint) { return CanvasScaler::CanvasToScreen(canvasPoint); }

    void Tap(Vector2 canvasPoint) {
        // The point is converted with the current scale, so a resize has to be stepped before a
        // tap. Press and release are both queued before the first step.
        input.PointerDown(S(canvasPoint));
        input.PointerUp(S(canvasPoint), 0, 1);
        Step(2);
    }

    // Steps no frame, so changes that need an Update or LateUpdate call for a Step first.
    DrawList Draw() { return BuildDrawList(engine); }

    // The result points into the list, so keep the list in a variable for as long as the reference
    // is used. A wrong index or a draw item of another kind throws, which fails the test.
    static const ImageDraw& ImageAt(const DrawList& l, std::size_t i) { return std::get<ImageDraw>(l.items.at(i)); }
    static const TextDraw& TextAt(const DrawList& l, std::size_t i) { return std::get<TextDraw>(l.items.at(i)); }

    Engine engine{EngineOptions{7}};
    ScriptedEventSource input;
};

// Records the pointer events an object takes, as "name:kind".
class EventLog : public Component,
                 public IPointerEnter,
                 public IPointerExit,
                 public IPointerDown,
                 public IPointerUp,
                 public IPointerClick {
public:
    // The log is borrowed and must outlive the component. Several objects may share one, which
    // then shows the order of events across them.
    explicit EventLog(std::vector<std::string>* log) : log_(log) {}
    void OnPointerEnter(PointerEventData&) override { Add("enter"); }
    void OnPointerExit(PointerEventData&) override { Add("exit"); }
    void OnPointerDown(PointerEventData&) override { Add("down"); }
    void OnPointerUp(PointerEventData&) override { Add("up"); }
    void OnPointerClick(PointerEventData&) override { Add("click"); }

private:
    void Add(const char* kind) { log_->push_back(gameObject()->name + ":" + kind); }
    std::vector<std::string>* log_;
};

// For rectangles in screen pixels, where y is the top edge: on the default window a box at canvas
// y 300 with height 10 has y = 1920 - 300 - 10 = 1610. Failures are reported at the lines in here,
// so callers in a loop add a SCOPED_TRACE to tell the cases apart.
inline void ExpectNear(const ScreenRect& r, float x, float y, float w, float h, float eps = 0.01f) {
    EXPECT_NEAR(r.x, x, eps);
    EXPECT_NEAR(r.y, y, eps);
    EXPECT_NEAR(r.width, w, eps);
    EXPECT_NEAR(r.height, h, eps);
}

// For canvas rectangles, where y is the bottom edge. The argument's type picks the overload, so
// expected values must be in the same space as the rectangle passed.
inline void ExpectNear(const Rect& r, float x, float y, float w, float h, float eps = 0.01f) {
    EXPECT_NEAR(r.x, x, eps);
    EXPECT_NEAR(r.y, y, eps);
    EXPECT_NEAR(r.width, w, eps);
    EXPECT_NEAR(r.height, h, eps);
}
