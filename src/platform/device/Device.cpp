/*
 * Holds the part of the device seam that is the same on every platform: it checks or tidies a
 * request, then hands it to the backend's virtual method or the wired-in capture. Refused requests
 * end here, most with a log line, and do not reach the backend.
 */
#include "platform/device/Device.h"

#include <cctype>

#include "platform/device/LinkPolicy.h"
#include "platform/engine/Log.h"

namespace {
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
}  // namespace

std::string Device::LanguageFromLocale(std::string_view locale) {
    // Without a separator the whole name is taken: "ru_RU.UTF-8" is cut to "ru", while "POSIX"
    // stays five letters long and is refused by the size check.
    const std::string_view language = locale.substr(0, locale.find_first_of("_-.@"));
    if (language.size() != 2 || !IsAsciiLetter(language[0]) || !IsAsciiLetter(language[1])) return {};
    std::string code(language);
    for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return code;
}

std::string Device::Language() const {
    // The override was reduced to a lowercase code when it was set, so it needs no check here.
    if (!languageOverride_.empty()) return languageOverride_;
    for (const std::string& locale : PreferredLocales()) {
        std::string code = LanguageFromLocale(locale);
        if (!code.empty()) return code;
    }
    return "en";
}

bool Device::SetLanguageOverride(std::string_view code) {
    if (code.empty()) {
        languageOverride_.clear();
        return true;
    }
    std::string language = LanguageFromLocale(code);
    // The size comparison makes this stricter than LanguageFromLocale: "RU" is accepted as "ru",
    // but "ru_RU" shrinks from 5 characters to 2 and is refused.
    if (language.empty() || language.size() != code.size()) {
        Log::Warning("Device: \"" + std::string(code) +
                     "\" is not a two-letter language code; the system's language stays");
        return false;
    }
    languageOverride_ = std::move(language);
    return true;
}

void Device::Vibrate(int milliseconds) {
    if (milliseconds <= 0) return;
    DoVibrate(milliseconds);
}

bool Device::OpenLink(std::string_view url) {
    const std::string why = LinkPolicy::Refusal(url);
    if (!why.empty()) {
        // Only a bounded, printable part of the link goes into the log.
        std::string shown(url.substr(0, 120));
        // Control characters become '?', so a line break inside a link cannot start a new log
        // line.
        for (char& c : shown) {
            const auto u = static_cast<unsigned char>(c);
            if (u < 0x20 || u == 0x7F) c = '?';
        }
        Log::Warning("Device: link refused (" + why + "): " + shown);
        return false;
    }
    return DoOpenLink(std::string(url));
}

bool Device::Share(const Png& png, const std::string& text) {
    if (png.empty()) {
        Log::Error("Share: there is no picture to share");
        return false;
    }
    return DoShare(png, text);
}

Device::Png Device::CaptureScreen(const std::optional<ScreenArea>& area) const {
    if (!capture_) {
        Log::Warning("Device: no screen capture is wired in");
        return {};
    }
    // No area at all passes through and asks for the whole frame. Only the size is checked; the
    // position goes to the capture function as given.
    if (area && (area->width <= 0 || area->height <= 0)) {
        Log::Warning("Device: the screen area to capture is empty (" + std::to_string(area->width) + " x " +
                     std::to_string(area->height) + ")");
        return {};
    }
    Png png = capture_(area);
    if (png.empty()) Log::Warning("Device: the screen capture gave no picture");
    return png;
}
