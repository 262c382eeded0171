/*
 * Holds the table of key descriptions and turns it into display lines for one language, keeping
 * the table's order.
 */
#include "uikit/KeyboardHelp.h"

#include <string>

const std::vector<KeyboardHelpLine>& KeyboardHelp::Lines() {
    // Built on the first call and shared afterwards, so the returned reference stays valid between
    // calls. The string views point at literals, which live as long as the program. A line may
    // have no script names, as F11 does.
    static const std::vector<KeyboardHelpLine> lines = {
        {"Arrows, W A S D",
         "move the cursor over the board",
         "Стрелки, W A S D",
         "двигают курсор по полю",
         {"left", "right", "up", "down", "w", "a", "s", "d"}},
        {"Space, Enter",
         "mark the cell under the cursor; four marked cells of an offered figure place it",
         "Пробел, Enter",
         "отмечают клетку под курсором; четыре клетки предложенной фигуры ставят её",
         {"space", "enter"}},
        {"Tab, Shift+Tab",
         "go to the next or the previous button; Space or Enter presses it",
         "Tab, Shift+Tab",
         "переходят к следующей или предыдущей кнопке; пробел или Enter нажимают её",
         {"tab", "shift+tab"}},
        {"Backspace, Ctrl+Z",
         "undo the last move",
         "Backspace, Ctrl+Z",
         "отменяют последний ход",
         {"backspace", "ctrl+z"}},
        {"Escape",
         "back: opens and closes the exit window",
         "Escape",
         "назад: открывает и закрывает окно выхода",
         {"back"}},
        {"F11", "full screen or a window", "F11", "во весь экран или в окне", {}},
    };
    return lines;
}

std::vector<std::string> KeyboardHelp::Text(std::string_view language) {
    // An exact, case-sensitive match: "ru-RU" or "RU" gives English. The F11 line then reads "F11
    // — full screen or a window".
    const bool ru = language == "ru";
    std::vector<std::string> out;
    for (const KeyboardHelpLine& l : Lines())
        out.push_back(std::string(ru ? l.keysRu : l.keys) + " — " + std::string(ru ? l.ru : l.en));
    return out;
}
