// Every window and overlay of the running game by its name, with whether it shows now.
// A window joins when it wakes (KWindow does so under its nameWindow, else its object's
// name) and leaves when it is destroyed; the program's dump lists them, so a new window
// appears there by itself. One registry per engine run.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class Component;

class KWindows {
public:
    KWindows() = delete;

    struct Entry {
        std::string name;
        bool shown = false;
    };

    // `owner` is listed under `name` while it lives; `shown` is asked each time the list
    // is read. A second Join of the same owner replaces its entry.
    static void Join(Component* owner, std::string name, std::function<bool()> shown);
    static void Leave(Component* owner);
    // The living entries, in joining order.
    static std::vector<Entry> List();
    // Whether a living window of that name shows now (cheap enough for every frame).
    static bool Shown(std::string_view name);
    // The owners of the living entries that show now, in joining order.
    static std::vector<Component*> ShownOwners();
};
