// Playing with the keyboard: a cell cursor on the board and a focus ring between the
// controls. One per scene, on an object of its own; it reads the frame's key events right
// after the platform events, before the pointer events of the frame are handed out.
//
// While a text input field has the focus every key is the field's (it gets Backspace,
// Enter and the letters as text, as before) and nothing here moves. Otherwise:
//   - Arrows and W A S D move the cell cursor, one cell a press, stopping at the edges.
//     The first of them only shows it (where it stood last; at first cell (4, 5)). The
//     cursor is a ring over the cell, drawn on empty and filled cells alike.
//   - Space or Enter on the cursor's cell is a press and a release of the pointer there:
//     the cell goes through the board's own cell input (the trace rules, the piano note,
//     an armed boost applied) and then through its release (recognition and placing).
//     So the marked cells form a trace as taps on them do: each marked cell takes a
//     marker, a marker more than four cells from the newest one goes, and the figure is
//     placed at the mark that makes the four markers one of the two figures on offer,
//     exactly as four taps or one slide of the pointer over those cells would.
//     A cell no pointer could press now (a window or the fade over it) is not marked.
//   - Tab and Shift+Tab move the focus ring forward and back through the stops, in
//     reading order (top to bottom, left to right), round at the ends. The stops are the
//     kit buttons a pointer could tap now — active, interactable, and topmost at their
//     centre — so while a window shows (every window is modal) only its own buttons are
//     stops, whoever built it; with no window shown the two offered figures' previews are
//     stops too. Space or Enter taps the focused kit button through its widget, as a
//     pointer click does (a boost arms as its tap does); on a preview it hands the keys to
//     the board: the focus ring goes and the cell cursor shows. While a window shows the
//     arrows move the focus as Tab and Shift+Tab do.
//   - Backspace or Ctrl+Z taps the undo button (undoAction) when a pointer could.
//   - Escape stays the back key; it is no key event.
// Any pointer event hides the cursor and the focus ring; the next key shows them again.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Input.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Subscription.h"

class Cell;
class GameObject;
class KButton;

class KeyboardPlay : public Component {
public:
    static KeyboardPlay* Inst();
    static constexpr Vector2Int kFirstCell{4, 5};

    // A stop that is no kit button (a figure preview): its object and its name in the dump.
    struct ExtraStop {
        Ref<GameObject> target;
        std::string name;
    };

    Ref<GameObject> cursorRing;      // over the cursor's cell, in the board's space; shown with the cursor
    Ref<GameObject> focusRing;       // around the focused stop, in a canvas over everything
    Ref<GameObject> focusRingRound;  // the same for a round stop (isRound), when set
    std::function<bool(const GameObject& target)> isRound;
    float focusMargin = 14;  // canvas units the focus ring stands out around its stop
    std::string undoAction;  // the kit button Backspace and Ctrl+Z tap
    std::vector<ExtraStop> extraStops;

    // The cursor's cell while it shows.
    std::optional<Vector2Int> Cursor() const;
    // The focused stop's name: a kit button's action, or an extra stop's name; none when
    // nothing has the focus.
    std::optional<std::string> Focus() const;

    // One key, as the frame hands it (tests may call it directly; the game's keys come
    // through the input events).
    void Press(KeyPress key);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    struct Stop {
        Ref<GameObject> target;  // what the ring goes around and what is tapped
        Ref<KButton> button;     // none for an extra stop
        std::string name;
    };

    void ReadFrame();
    std::vector<Stop> Stops() const;
    void MoveFocus(int step);
    void Activate(const Stop& stop);
    void MoveCursor(Vector2Int step);
    void MarkCell();
    void Undo();
    void HideAll();
    std::optional<Stop> Focused() const;
    Cell* CursorCell() const;

    Subscription frameHook_;
    Vector2Int cursor_ = kFirstCell;
    bool cursorShown_ = false;
    Ref<GameObject> focus_;
};
