// The device seam: what the game asks of the phone (or desktop) it runs on — the system
// language, the vibrator, opening a web or store link, the clipboard, the data folder,
// sharing a picture with a text, and the last drawn frame as a PNG.
//
// The checks every backend must keep (link allow-list, language codes, refusing an empty
// picture) live here, so a backend only does the platform's part. Everything is called
// from the game's main thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A rectangle of the drawn frame in whole pixels: x, y of its top-left corner, y down.
struct ScreenArea {
    int x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const ScreenArea&) const = default;
};

class Device {
public:
    using Png = std::vector<std::uint8_t>;
    // The last drawn frame (or the part of it inside the area, clamped to the frame) as
    // PNG bytes; empty when there is none.
    using ScreenCapture = std::function<Png(const std::optional<ScreenArea>& area)>;

    virtual ~Device() = default;
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // --- language

    // The two-letter lowercase code ("en", "ru", "de", …) of the language the game's texts
    // follow: the override when one is set, else the first of the system's preferred
    // languages that has such a code, else "en". Asked anew at every call, so a change of
    // the system language shows at the next text that is built.
    std::string Language() const;
    // Replaces the system's language ("--lang"); "" goes back to the system's. A value
    // that is not a language code is refused with a warning and changes nothing.
    bool SetLanguageOverride(std::string_view code);
    // The language part of a locale name: "ru_RU.UTF-8", "ru-RU", "RU" and "ru" give "ru";
    // "C", "POSIX", "" and anything without a two-letter language give "".
    static std::string LanguageFromLocale(std::string_view locale);

    // --- vibrator

    // Vibrates for this long. Without a vibrator the request is logged at info level
    // ("vibrate 25 ms"); a length of 0 or less does nothing.
    void Vibrate(int milliseconds);

    // --- links

    // Opens an https:// web address or a market:// store link (market://details?id=… or
    // market://search?q=…) with the system's handler, never through a shell. Anything else
    // — another scheme, a space or control character, a malformed address, more than
    // LinkPolicy::kMaxLength characters — is refused: logged as a warning, false returned.
    // True means the handler accepted the link, not that the player saw it.
    bool OpenLink(std::string_view url);

    // --- clipboard

    virtual void SetClipboardText(const std::string& text) = 0;
    // "" when the clipboard is empty or holds no text.
    virtual std::string ClipboardText() const = 0;

    // --- files

    // The folder for the game's own files (store, logs, shares). It exists and was
    // writable when the device was made.
    const std::filesystem::path& DataFolder() const { return dataFolder_; }

    // Hands a picture (PNG bytes) and a text to the platform's share sheet. On the desktop
    // that saves shares/share-<n>.png and share-<n>.txt in the data folder (a new n every
    // time, nothing overwritten), puts the text on the clipboard and opens the picture
    // with the system's viewer. False, with an error logged, when nothing could be handed
    // over (no picture, the files could not be written).
    bool Share(const Png& png, const std::string& text);
    // The names (no folders) of the files the shares of this device have written so far,
    // oldest first: share-1.png, share-1.txt, … on the desktop; none where the platform's
    // share sheet keeps the picture itself.
    const std::vector<std::string>& SharedFiles() const { return sharedFiles_; }

    // --- screen capture

    // The device draws nothing itself: the app wires in the renderer's capture of the last
    // drawn frame. An empty function removes it.
    void SetScreenCapture(ScreenCapture capture) { capture_ = std::move(capture); }
    // The last drawn frame as PNG bytes, whole or the part inside `area`; empty (and a
    // warning) when no capture is wired in, the area is empty or the capture failed.
    Png CaptureScreen(const std::optional<ScreenArea>& area = std::nullopt) const;

    // "sdl", "fake": for logs and tests.
    virtual const char* BackendName() const = 0;

protected:
    explicit Device(std::filesystem::path dataFolder) : dataFolder_(std::move(dataFolder)) {}

    // The system's preferred locales, most preferred first, in whatever form the platform
    // names them ("en_US", "ru", …).
    virtual std::vector<std::string> PreferredLocales() const = 0;
    // milliseconds > 0.
    virtual void DoVibrate(int milliseconds) = 0;
    // The link passed LinkPolicy::Refusal. True when the handler took it.
    virtual bool DoOpenLink(const std::string& url) = 0;
    // png is not empty. True when the share was handed over; failures are logged here.
    virtual bool DoShare(const Png& png, const std::string& text) = 0;
    // A backend that wrote a file for a share names it here (the name only).
    void NoteSharedFile(std::string name) { sharedFiles_.push_back(std::move(name)); }

private:
    std::filesystem::path dataFolder_;
    std::string languageOverride_;
    ScreenCapture capture_;
    std::vector<std::string> sharedFiles_;
};
