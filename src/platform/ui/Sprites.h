// The sprites of one engine run (process-wide state): shapes and icons drawn in code,
// cached by name and size, and sprites that other code registers by name (pictures
// loaded from the build's PNG assets). All code-drawn sprites are white on transparent.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/Sprite.h"

enum class SpriteIcon {
    Check,
    Cross,
    Plus,
    Minus,
    ArrowBack,
    Gear,
    Speaker,
    SpeakerOff,
    Music,
    Vibration,
    Pause,
    Play,
    Star,
    Gift,
    Hammer,
    Share,
    Restart,
};

class Sprites {
public:
    // A rounded square of side 2 * radius + 2 with a 9-slice border of `radius`: drawn
    // sliced, it makes rounded rectangles of any size.
    static std::shared_ptr<Sprite> RoundedRect(int radius);
    static std::shared_ptr<Sprite> Circle(int diameter);
    static std::shared_ptr<Sprite> Ring(int diameter, int thickness);
    static std::shared_ptr<Sprite> Icon(SpriteIcon icon, int size);
    static std::string_view IconName(SpriteIcon icon);

    // Sprites registered by name (a later registration under the same name replaces it).
    static void Register(std::shared_ptr<Sprite> sprite);
    static std::shared_ptr<Sprite> Find(std::string_view name);  // null when unknown
    static std::size_t CachedCount();

private:
    struct Cache {
        std::map<std::string, std::shared_ptr<Sprite>, std::less<>> byName;
    };
    static Cache& State();
};
