/*
 * Turns key events into moves of a cell cursor, moves of a focus ring and taps, then draws both
 * rings from the resulting state. ReadFrame feeds the keys to Press, which changes cursor_,
 * cursorShown_ and focus_ or taps something; LateUpdate places or hides the rings. The list of
 * stops is not kept: Stops() builds it anew when a key needs it, so focus_ holds the target object
 * rather than an index and is looked up in the current list. Moving the cursor drops the focus,
 * and a pointer event clears both.
 */
#include "board/KeyboardPlay.h"

#include <algorithm>
#include <cmath>

#include "board/Cell.h"
#include "board/Field.h"
#include "board/FieldController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/PointerEventTrigger.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "uikit/KButton.h"
#include "uikit/KWindows.h"

namespace {
// Canvas units within which two stops count as one row of the reading order.
constexpr float kRowTolerance = 40;

bool IsPointerEvent(InputEventType t) {
    return t == InputEventType::PointerDown || t == InputEventType::PointerMove || t == InputEventType::PointerUp;
}

bool FieldHasFocus() {
    const InputField* f = UiSystem::Get().Events().Focused();
    return f && f->IsFocused();
}

bool AnyWindowShown() {
    for (const KWindows::Entry& e : KWindows::List())
        if (e.shown) return true;
    return false;
}

// Climbs the parent chain starting with o itself; a null o gives false.
bool IsWithin(const GameObject* o, const GameObject& root) {
    for (; o; o = o->Parent())
        if (o == &root) return true;
    return false;
}

// What the pointer would hit at the centre of `target`: the target itself (or a part of
// it), or — when `orNothing` — nothing at all. Anything else lies over it.
bool TopmostAtCentre(const GameObject& target, bool orNothing) {
    if (!target.activeInHierarchy() || target.IsDestroyPending()) return false;
    const GameObject* hit = UiSystem::Get().Events().Raycast(RectTransform::ScreenCenter(target));
    // A button has to take the pointer, so hitting nothing rules it out. A preview only has to be
    // uncovered, so its callers pass orNothing as true.
    if (!hit) return orNothing;
    return IsWithin(hit, target);
}

// Image, then Button, then the object itself: Tappable and Activate choose in the same order, so
// the ring, the hit test and the tap all concern one widget. Change them together.
GameObject* TargetOf(KButton& b) {
    if (Image* img = b.image.Get()) return img->gameObject();
    if (Button* btn = b.btn.Get()) return btn->gameObject();
    return b.gameObject();
}

// A set image decides alone; the Button is asked only when there is no image, and must be
// interactable as well.
bool Tappable(KButton& b) {
    if (!b.isActiveAndEnabled()) return false;
    if (b.image) return b.image->isActiveAndEnabled();
    if (Button* btn = b.btn.Get()) return btn->isActiveAndEnabled() && btn->IsInteractable();
    return false;  // nothing to take taps from
}
}  // namespace

KeyboardPlay* KeyboardPlay::Inst() { return FindInstance<KeyboardPlay>(); }

std::optional<Vector2Int> KeyboardPlay::Cursor() const {
    if (!cursorShown_) return std::nullopt;
    return cursor_;
}

std::optional<std::string> KeyboardPlay::Focus() const {
    if (auto f = Focused()) return f->name;
    return std::nullopt;
}

void KeyboardPlay::OnEnable() {
    // The hook captures this, so OnDisable has to dispose of it.
    frameHook_ = Engine::Current().AddFrameHook(FramePhase::AfterEvents, [this] { ReadFrame(); });
}

void KeyboardPlay::OnDisable() {
    frameHook_.Dispose();
    HideAll();
    // Run by hand so that the rings follow the cleared state at once instead of staying on screen.
    LateUpdate();
}

void KeyboardPlay::ReadFrame() {
    // Judged before the frame's pointer events: a key that ends a field's edit (Enter) is
    // still the field's.
    const bool typing = FieldHasFocus();
    // Order matters: a click followed by a key leaves the cursor or focus shown, a key followed by
    // a click leaves both hidden.
    for (const InputEvent& e : Engine::Current().Input().EventsThisFrame()) {
        if (IsPointerEvent(e.type))
            HideAll();
        else if (e.type == InputEventType::Key && !typing)
            Press(e.key);
    }
}

void KeyboardPlay::Press(KeyPress key) {
    const bool window = AnyWindowShown();
    // The two steps differ in sense: Up is +1 in y on the board, but -1 among the stops, whose
    // order begins at the top.
    const auto move = [&](Vector2Int step, int focusStep) {
        if (window)
            MoveFocus(focusStep);
        else
            MoveCursor(step);
    };
    switch (key.code) {
        case KeyCode::Left:
        case KeyCode::A: move({-1, 0}, -1); break;
        case KeyCode::Right:
        case KeyCode::D: move({1, 0}, 1); break;
        case KeyCode::Up:
        case KeyCode::W: move({0, 1}, -1); break;
        case KeyCode::Down:
        case KeyCode::S: move({0, -1}, 1); break;
        case KeyCode::Tab: MoveFocus((key.modifiers & kKeyShift) ? -1 : 1); break;
        case KeyCode::Space:
        case KeyCode::Enter:
            // The focus goes before the cursor, since Tab leaves the cursor showing and both can
            // be set. With a window shown and no valid focus the key does nothing.
            if (auto f = Focused()) {
                Activate(*f);
            } else if (!window) {
                if (cursorShown_)
                    MarkCell();
                else
                    MoveCursor({0, 0});
            }
            break;
        case KeyCode::Backspace: Undo(); break;
        case KeyCode::Z:
            if (key.modifiers & kKeyCtrl) Undo();
            break;
        case KeyCode::None: break;
    }
}

std::vector<KeyboardPlay::Stop> KeyboardPlay::Stops() const {
    std::vector<Stop> stops;
    const auto known = [&stops](const GameObject* o) {
        return std::any_of(stops.begin(), stops.end(), [o](const Stop& s) { return s.target.Get() == o; });
    };
    for (KButton* b : Engine::Current().FindAll<KButton>()) {
        GameObject* target = TargetOf(*b);
        // Two kit buttons can share one target; the first found keeps it, so the ring does not
        // halt twice at the same place.
        if (!Tappable(*b) || known(target) || !TopmostAtCentre(*target, false)) continue;
        stops.push_back({target, b, b->actionName});
    }
    if (!AnyWindowShown())
        for (const ExtraStop& e : extraStops)
            if (GameObject* target = e.target.Get(); target && !known(target) && TopmostAtCentre(*target, true))
                stops.push_back({target, nullptr, e.name});

    // Reading order: rows from the top (canvas y up), each row from the left.
    std::vector<std::pair<Vector2, Stop>> placed;
    // The centre is computed before s is moved from, as std::move is only a cast until the pair is
    // constructed. The entries of stops are spent after this loop.
    for (Stop& s : stops) placed.emplace_back(RectTransform::WorldRect(*s.target).Center(), std::move(s));
    std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first.y > b.first.y; });
    // A row is measured from its topmost stop, not from neighbour to neighbour: with y at 100, 70
    // and 55 the first two form a row (30 apart) and 55 starts the next (45 from 100). The
    // tolerance stays out of the sort's comparison, which it would make inconsistent.
    for (std::size_t row = 0; row < placed.size();) {
        std::size_t end = row + 1;
        while (end < placed.size() && placed[row].first.y - placed[end].first.y <= kRowTolerance) ++end;
        std::stable_sort(placed.begin() + static_cast<std::ptrdiff_t>(row),
                         placed.begin() + static_cast<std::ptrdiff_t>(end),
                         [](const auto& a, const auto& b) { return a.first.x < b.first.x; });
        row = end;
    }
    std::vector<Stop> out;
    for (auto& p : placed) out.push_back(std::move(p.second));
    return out;
}

// Gives nothing when the focused object is no stop at the moment, for instance under a window,
// even though focus_ still names it.
std::optional<KeyboardPlay::Stop> KeyboardPlay::Focused() const {
    if (!focus_) return std::nullopt;
    for (Stop& s : Stops())
        if (s.target == focus_) return s;
    return std::nullopt;
}

void KeyboardPlay::MoveFocus(int step) {
    const std::vector<Stop> stops = Stops();
    if (stops.empty()) {
        focus_ = nullptr;
        return;
    }
    const auto n = static_cast<int>(stops.size());
    const auto at = std::find_if(stops.begin(), stops.end(), [this](const Stop& s) { return s.target == focus_; });
    int next;
    // With no current stop, a forward step enters at the first and a backward step at the last.
    if (at == stops.end())
        next = step > 0 ? 0 : n - 1;
    else
        next = ((static_cast<int>(at - stops.begin()) + step) % n + n) % n;
    // The extra + n above is needed because % keeps the sign: with 3 stops, -1 from index 0 gives
    // (-1 + 3) % 3 = 2.
    focus_ = stops[static_cast<std::size_t>(next)].target;
}

void KeyboardPlay::Activate(const Stop& stop) {
    KButton* b = stop.button.Get();
    if (!b) {
        // A preview: the keys go to the board.
        focus_ = nullptr;
        MoveCursor({0, 0});
        return;
    }
    // Through the widget the pointer's click goes to, so the tap is the pointer's own.
    PointerEventData click;
    click.position = RectTransform::ScreenCenter(*stop.target);
    if (Image* img = b->image.Get()) {
        if (auto* trigger = img->gameObject()->GetComponent<PointerEventTrigger>()) trigger->OnPointerClick(click);
    } else if (Button* btn = b->btn.Get()) {
        btn->OnPointerClick(click);
    }
}

Cell* KeyboardPlay::CursorCell() const {
    const Field* field = Field::Inst();
    return field ? field->GetCellToPos(cursor_) : nullptr;
}

// A step of {0, 0} shows the cursor without moving it, which Press and Activate use.
void KeyboardPlay::MoveCursor(Vector2Int step) {
    const Field* field = Field::Inst();
    if (!field) return;
    focus_ = nullptr;
    // The first key shows it where it stood; the next ones move it.
    if (cursorShown_) cursor_ = {cursor_.x + step.x, cursor_.y + step.y};
    cursorShown_ = true;
    // Clamped on showing too, as the board may be smaller than the cursor's last place: x 4 on a
    // board 4 wide becomes 3. std::clamp needs both sizes to be at least 1.
    cursor_.x = std::clamp(cursor_.x, 0, field->xSize - 1);
    cursor_.y = std::clamp(cursor_.y, 0, field->ySize - 1);
}

void KeyboardPlay::MarkCell() {
    Cell* cell = CursorCell();
    FieldController* board = FieldController::Inst();
    if (!cell || !board || !cell->image) return;
    // Only where a pointer could press now, and never into a press the pointer holds.
    if (Engine::Current().Input().PointerHeld() || !TopmostAtCentre(*cell->image->gameObject(), false)) return;
    // The cell input goes first, so the release below finds this cell already in the trace.
    board->inputEvent.OnNext({Ref<Cell>(cell), Cell::kCodePress});
    // The release, as the board sees a press and a release within one frame.
    board->isPress.SetValue(true);
    board->isPress.SetValue(false);
}

void KeyboardPlay::Undo() {
    // An empty name would otherwise match a kit button whose action name is empty.
    if (undoAction.empty()) return;
    for (const Stop& s : Stops())
        if (s.button && s.button->actionName == undoAction) {
            Activate(s);
            return;
        }
}

// cursor_ keeps its value, so the next key shows the cursor where it stood.
void KeyboardPlay::HideAll() {
    cursorShown_ = false;
    focus_ = nullptr;
}

void KeyboardPlay::LateUpdate() {
    if (GameObject* ring = cursorRing.Get()) {
        Cell* cell = cursorShown_ ? CursorCell() : nullptr;
        if (cell) ring->SetWorldPosition(cell->gameObject()->WorldPosition());
        if (ring->activeSelf() != (cell != nullptr)) ring->SetActive(cell != nullptr);
    }
    // Shown while the focused stop is still one: a window opened over it hides it.
    GameObject* target = focus_.Get();
    // focus_ is only tested here, never cleared, so the ring comes back once whatever covered the
    // stop is gone.
    const bool extra = std::any_of(extraStops.begin(), extraStops.end(),
                                   [target](const ExtraStop& e) { return e.target.Get() == target; });
    const bool show =
        target && (extra ? !AnyWindowShown() && TopmostAtCentre(*target, true) : TopmostAtCentre(*target, false));
    const bool round = show && focusRingRound && isRound && isRound(*target);
    for (GameObject* ring : {focusRing.Get(), focusRingRound.Get()}) {
        if (!ring) continue;
        // At most one of the two rings is shown: the round one when round is true, the plain one
        // otherwise. The other is switched off in the same pass.
        const bool mine = show && (ring == focusRingRound.Get()) == round;
        if (mine) {
            const Rect r = RectTransform::WorldRect(*target);
            const Vector2 c = r.Center();
            ring->SetWorldPosition({c.x, c.y, 0});
            // The rectangle is in world units but the size is set in the ring's own, so the
            // parent's scale is divided out: width 100, margin 14 and scale 2 give (100 + 28) / 2
            // = 64. A zero scale counts as 1 to avoid dividing by zero.
            const Vector3 scale = ring->Parent() ? ring->Parent()->LossyScale() : Vector3::One();
            const float sx = scale.x != 0 ? scale.x : 1, sy = scale.y != 0 ? scale.y : 1;
            RectTransform::SetSize(*ring, {(r.width + 2 * focusMargin) / sx, (r.height + 2 * focusMargin) / sy});
        }
        if (ring->activeSelf() != mine) ring->SetActive(mine);
    }
}
