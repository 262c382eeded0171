// Keyboard play on the Game scene, every key through the engine's input events as the
// window sends them: the cell cursor, marking cells into the board's own trace, the focus
// ring between the controls and inside a shown window, undo, and a text field that keeps
// its keys.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "board/Figure.h"
#include "board/KeyboardPlay.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenarios/moves/MovesGame.h"
#include "screens/SettingScreen.h"
#include "screens/UI.h"
#include "uikit/KButton.h"
#include "uikit/KWindow.h"
#include "uikit/KWindows.h"

namespace {
using movestest::Cells;
using movestest::MovesGame;
using movestest::SortedCells;

class KeyGame : public MovesGame {
public:
    using MovesGame::MovesGame;

    KeyboardPlay& keys() const { return *KeyboardPlay::Inst(); }

    // One key as the window sends it, and the frame that reads it.
    void Key(const std::string& name) {
        const auto k = KeyFromName(name);
        ASSERT_TRUE(k.has_value()) << name;
        input.KeyDown(*k);
        Step();
    }
    std::optional<Vector2Int> Cursor() const { return keys().Cursor(); }
    std::string Focus() const { return keys().Focus().value_or(""); }

    // Arrows from where the cursor is to (x, y); the first one only shows it.
    void CursorTo(int x, int y) {
        if (!Cursor()) Key("up");
        while (Cursor()->x < x) Key("right");
        while (Cursor()->x > x) Key("left");
        while (Cursor()->y < y) Key("up");
        while (Cursor()->y > y) Key("down");
        ASSERT_EQ(*Cursor(), (Vector2Int{x, y}));
    }
    // The cursor onto each cell in turn, Space on it.
    void MarkByKeys(const Cells& cells) {
        for (const Vector2Int c : cells) {
            CursorTo(c.x, c.y);
            Key("space");
        }
    }
    // Tab until the focus is on that action; false when a whole round never reaches it.
    bool TabTo(const std::string& name) {
        for (int i = 0; i < 40 && Focus() != name; ++i) Key("tab");
        return Focus() == name;
    }

    // The cells of the figure offered in slot 0, put at (dx, dy).
    Cells OfferedCells(int slot, int dx, int dy) const {
        Cells out;
        const Figure& f = *board().haveFigures[static_cast<std::size_t>(slot)];
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                if (f.m[y][x] == 1) out.push_back({x + dx, y + dy});
        return out;
    }
};

// Marking the four cells of an offered figure by keys is tapping them with the pointer:
// the same markers, notes, placed blocks, score and deal, whatever the order, and a stray
// cell first is dropped the same way.
TEST(KeyboardScenario, MarkingAFiguresCellsPlacesItExactlyAsTappingThemDoes) {
    struct Played {
        std::vector<Cells> markers;  // after each cell
        Cells blocks;
        int score = 0;
        std::vector<int> notes;
        int offered0 = 0, offered1 = 0;
        Cells figure;
    };
    // One game at a time: an engine run is the process's.
    const auto play = [](const std::vector<int>& order, bool byKeys) {
        KeyGame g(11);
        Played p;
        p.figure = g.OfferedCells(0, 3, 3);
        for (int i : order) {
            const Vector2Int c = i < 0 ? Vector2Int{9, 9} : p.figure[static_cast<std::size_t>(i)];
            if (byKeys)
                g.MarkByKeys({c});
            else
                g.PressCell(c.x, c.y);
            p.markers.push_back(g.Markers());
        }
        p.blocks = g.Blocks();
        p.score = g.ds().score;
        p.notes = g.Notes();
        p.offered0 = g.Offered(0);
        p.offered1 = g.Offered(1);
        return p;
    };
    const std::vector<std::pair<const char*, std::vector<int>>> orders = {
        {"in order", {0, 1, 2, 3}},
        {"backwards", {3, 2, 1, 0}},
        {"scattered", {2, 0, 3, 1}},
        {"after a stray cell", {-1, 0, 1, 2, 3}},
    };
    for (const auto& [what, order] : orders) {
        SCOPED_TRACE(what);
        const Played pointer = play(order, false);
        const Played keys = play(order, true);
        ASSERT_EQ(keys.figure.size(), 4u);
        EXPECT_EQ(keys.blocks, SortedCells(keys.figure)) << "placed at its fourth cell";
        EXPECT_EQ(keys.markers, pointer.markers);
        EXPECT_EQ(keys.blocks, pointer.blocks);
        EXPECT_EQ(keys.score, pointer.score);
        EXPECT_EQ(keys.notes, pointer.notes);
        EXPECT_EQ(keys.offered0, pointer.offered0);
        EXPECT_EQ(keys.offered1, pointer.offered1);
    }
}

// The cursor shows with the first key where it stood, moves a cell a key with the arrows
// and W A S D alike, stops at the edges, and goes at the next pointer event.
TEST(KeyboardScenario, TheCursorShowsWithTheFirstKeyMovesStopsAtEdgesAndHidesAtThePointer) {
    KeyGame g;
    EXPECT_EQ(g.Cursor(), std::nullopt);
    GameObject* ring = g.keys().cursorRing.Get();
    ASSERT_NE(ring, nullptr);
    EXPECT_FALSE(ring->activeSelf());

    const std::vector<std::pair<const char*, Vector2Int>> steps = {
        {"left", KeyboardPlay::kFirstCell},  // only shows it
        {"w", {4, 6}},
        {"d", {5, 6}},
        {"s", {5, 5}},
        {"a", {4, 5}},
        {"up", {4, 6}},
        {"right", {5, 6}},
        {"down", {5, 5}},
        {"left", {4, 5}},
    };
    for (const auto& [key, at] : steps) {
        g.Key(key);
        EXPECT_EQ(g.Cursor(), at) << key;
    }
    for (int i = 0; i < 12; ++i) g.Key("left");
    for (int i = 0; i < 12; ++i) g.Key("up");
    EXPECT_EQ(g.Cursor(), (Vector2Int{0, 9})) << "it stops at the corner";
    for (int i = 0; i < 12; ++i) g.Key("d");
    for (int i = 0; i < 12; ++i) g.Key("s");
    EXPECT_EQ(g.Cursor(), (Vector2Int{9, 0}));
    EXPECT_TRUE(ring->activeSelf());
    EXPECT_EQ(ring->WorldPosition(), g.cell(9, 0).gameObject()->WorldPosition()) << "the ring is on its cell";

    g.Hover(2, 2);
    EXPECT_EQ(g.Cursor(), std::nullopt);
    EXPECT_FALSE(ring->activeSelf());
    g.Key("right");
    EXPECT_EQ(g.Cursor(), (Vector2Int{9, 0})) << "back where it was, not moved";
}

// Tab goes round the controls a pointer could tap in reading order, Shift+Tab back; Enter
// on a boost arms it as its tap does, and Space on a cell then applies it.
TEST(KeyboardScenario, TabReachesTheBoostEnterArmsItAndTheCursorUsesIt) {
    KeyGame g;
    std::vector<std::string> round;
    for (int i = 0; i < 9; ++i) {
        g.Key("tab");
        round.push_back(g.Focus());
    }
    EXPECT_EQ(round,
              (std::vector<std::string>{"restart", "gift_screen_open", "settings", "preview_0", "preview_1",
                                        "undo_move", "boost_1", "boost_2", "share"}));
    g.Key("tab");
    EXPECT_EQ(g.Focus(), "restart") << "round at the end";
    g.Key("shift+tab");
    EXPECT_EQ(g.Focus(), "share") << "and back";
    ASSERT_NE(g.keys().focusRing.Get(), nullptr);
    EXPECT_TRUE(g.keys().focusRing->activeSelf() || g.keys().focusRingRound->activeSelf());

    ASSERT_TRUE(g.TabTo("boost_1"));
    const int before = g.ds().boost1;
    g.Key("enter");
    EXPECT_EQ(g.board().boostNum.Value(), 1) << "armed";
    EXPECT_EQ(g.CountClip("click"), 1) << "with the tap sound";
    g.CursorTo(6, 2);
    EXPECT_EQ(g.Focus(), "") << "the arrows took the keys to the board";
    g.Key("space");
    EXPECT_EQ(g.Blocks(), (Cells{{6, 2}}));
    EXPECT_EQ(g.ds().boost1, before - 1);

    // A preview is a stop that hands the keys to the board.
    g.Hover(0, 0);
    ASSERT_TRUE(g.TabTo("preview_1"));
    EXPECT_EQ(g.Cursor(), std::nullopt);
    g.Key("space");
    EXPECT_EQ(g.Focus(), "");
    EXPECT_EQ(g.Cursor(), (Vector2Int{6, 2}));
}

// Backspace and Ctrl+Z tap the HUD's undo: a placed figure comes off again.
TEST(KeyboardScenario, BackspaceAndCtrlZUndoTheLastMove) {
    for (const char* key : {"backspace", "ctrl+z"}) {
        SCOPED_TRACE(key);
        KeyGame g;
        const Cells cells = g.OfferedCells(0, 2, 2);
        const int offered = g.Offered(0);
        g.MarkByKeys(cells);
        ASSERT_EQ(g.Blocks(), SortedCells(cells));
        g.Key(key);
        EXPECT_EQ(g.Blocks(), Cells{});
        EXPECT_EQ(g.ds().score, 0);
        EXPECT_EQ(g.Offered(0), offered) << "the figure is back on offer";
    }
}

std::set<std::string> ActiveButtonsUnder(MovesGame& g, const GameObject& root) {
    std::set<std::string> out;
    for (KButton* b : g.engine.FindAll<KButton>())
        if (b->isActiveAndEnabled())
            for (const GameObject* o = b->gameObject(); o; o = o->Parent())
                if (o == &root) out.insert(b->actionName);
    return out;
}

// The object of the one window that shows, as the registry of windows has it.
GameObject* ShownWindow() {
    const std::vector<Component*> shown = KWindows::ShownOwners();
    EXPECT_EQ(shown.size(), 1u);
    return shown.empty() ? nullptr : shown.front()->gameObject();
}

// While a window shows, Tab (and the arrows) go round that window's own buttons and no
// others; Enter taps the focused one.
TEST(KeyboardScenario, TabInAShownWindowStaysInsideItAndEnterTapsTheFocusedButton) {
    struct Case {
        const char* window;
        std::function<void(KeyGame&)> open;
        const char* close;  // the action that closes it
    };
    const std::vector<Case> cases = {
        {"settings", [](KeyGame& g) { g.Tap(SettingScreen::kHudOpenAction); }, SettingScreen::kCloseAction},
        {"exit",
         [](KeyGame& g) {
             g.input.Back();
             g.Step(2);
         },
         "exit_screen_continue"},
        {"pause",
         [](KeyGame& g) {
             g.input.Push({InputEventType::Pause, 0, {}, {}, 0, 0});
             g.input.Push({InputEventType::Resume, 0, {}, {}, 0, 0}, 1);
             g.Step(3);
         },
         "pause_resume"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        KeyGame g;
        g.Key("tab");
        ASSERT_EQ(g.Focus(), "restart");
        c.open(g);
        ASSERT_TRUE(KWindows::Shown(c.window));
        GameObject* window = ShownWindow();
        ASSERT_NE(window, nullptr);
        const std::set<std::string> own = ActiveButtonsUnder(g, *window);
        ASSERT_FALSE(own.empty());

        std::set<std::string> seen;
        for (const char* key : {"tab", "tab", "tab", "tab", "tab", "tab", "shift+tab", "right", "down", "up"}) {
            g.Key(key);
            ASSERT_TRUE(own.count(g.Focus())) << key << " went to " << g.Focus() << ", outside the window";
            seen.insert(g.Focus());
        }
        EXPECT_EQ(seen, own) << "every button of the window is a stop";
        EXPECT_EQ(g.Cursor(), std::nullopt) << "the arrows move the focus, not the board's cursor";

        ASSERT_TRUE(g.TabTo(c.close));
        g.Key("enter");
        g.Step(40);  // the pause overlay fades out
        EXPECT_FALSE(KWindows::Shown(c.window)) << "Enter tapped " << c.close;
    }
}

// A window somebody adds later needs nothing of its own: its kit buttons are the stops
// while it shows, the game's behind it are not.
TEST(KeyboardScenario, ANewWindowsButtonsAreItsStopsWithNothingOfItsOwn) {
    KeyGame g;
    KWindow* window = nullptr;
    {
        Engine::BuildScope scope;
        GameObject* root = RectTransform::Create("NewCanvas", nullptr);
        root->AddComponent<Canvas>()->sortingOrder = 60;
        GameObject* o = RectTransform::Create("NewWindow", root);
        RectTransform::Stretch(*o);
        GameObject* content = RectTransform::Create("Content", o);
        RectTransform::Stretch(*content);
        window = o->AddComponent<KWindow>();
        window->nameWindow = "newWindow";
        window->AddModalBlocker();
        for (const char* action : {"new_yes", "new_no"}) {
            GameObject* b = RectTransform::Create(action, content);
            RectTransform::Place(*b, {0.5f, 0.5f}, {0.5f, 0.5f}, {action[4] == 'y' ? -200.0f : 200.0f, 0}, {240, 120});
            b->AddComponent<Image>();
            b->AddComponent<Button>();
            b->AddComponent<KButton>()->actionName = action;
        }
    }
    g.Step(3);
    std::vector<std::string> clicks;
    KButton::onClick().Subscribe([&clicks](const KButton::Click& c) { clicks.push_back(c.first); }).AddTo(window);

    window->isShow.SetValue(true);
    g.Step();
    std::vector<std::string> round;
    for (int i = 0; i < 4; ++i) {
        g.Key("tab");
        round.push_back(g.Focus());
    }
    EXPECT_EQ(round, (std::vector<std::string>{"new_yes", "new_no", "new_yes", "new_no"}));
    g.Key("enter");
    EXPECT_EQ(clicks, (std::vector<std::string>{"new_no"}));

    window->isShow.SetValue(false);
    g.Step();
    g.Key("tab");
    EXPECT_EQ(g.Focus(), "restart") << "hidden, the game's controls are the stops again";
}

// A focused text field keeps every key: Backspace deletes, letters and Space type, Enter
// ends the edit, and none of them undoes, moves the cursor or taps the focused control.
TEST(KeyboardScenario, AFocusedTextFieldKeepsBackspaceEnterAndTheLetters) {
    KeyGame g;
    InputField* field = nullptr;
    std::vector<std::string> ends;
    {
        Engine::BuildScope scope;
        GameObject* root = RectTransform::Create("FieldCanvas", nullptr);
        root->AddComponent<Canvas>()->sortingOrder = 60;
        GameObject* o = RectTransform::Create("Field", root);
        RectTransform::Place(*o, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -700}, {600, 100});
        o->AddComponent<Image>();
        field = o->AddComponent<InputField>();
        field->textComponent = RectTransform::Create("Text", o)->AddComponent<Text>();
    }
    field->onEndEdit.AddListener([&ends](const std::string& s) { ends.push_back(s); }).Detach();
    g.Step(2);
    const Cells cells = g.OfferedCells(0, 2, 2);
    g.MarkByKeys(cells);
    ASSERT_EQ(g.Blocks(), SortedCells(cells));

    const Vector2 at = RectTransform::ScreenCenter(*field->gameObject());
    g.input.PointerDown(at);
    g.input.PointerUp(at, 0, 1);
    g.Step(2);
    ASSERT_TRUE(field->IsFocused());
    for (const char* key : {"w", "a", "s", "d", "space", "d", "backspace", "backspace", "tab", "left", "ctrl+z"})
        g.Key(key);
    EXPECT_EQ(field->GetText(), "wasd");
    EXPECT_EQ(g.Blocks(), SortedCells(cells)) << "no undo while typing";
    EXPECT_EQ(g.Cursor(), std::nullopt);
    EXPECT_EQ(g.Focus(), "");
    g.Key("enter");
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"wasd"}));
    EXPECT_EQ(g.Blocks(), SortedCells(cells));

    g.Key("backspace");
    EXPECT_EQ(g.Blocks(), Cells{}) << "with the edit over, Backspace undoes again";
    EXPECT_EQ(field->GetText(), "wasd");
}

}  // namespace
