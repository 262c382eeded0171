// The desktop device on SDL2: the system's preferred locales, a rumble device as the
// vibrator, SDL_OpenURL for links (no shell is involved), the SDL clipboard, and the
// SDL preference folder as the data folder. Sharing saves the picture and text under
// <data folder>/shares, copies the text and opens the picture with the system's viewer.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/device/DataFolder.h"
#include "platform/device/Device.h"
#include "platform/engine/Expected.h"

struct SdlDeviceOptions {
    // The game's folder under SDL_GetPrefPath(org, app): ~/.local/share/Mirabloc/MiraBlocPuzzle/
    // on Linux. Kept free of spaces so the paths in logs can be pasted into a terminal.
    std::string org = "Mirabloc";
    std::string app = "MiraBlocPuzzle";
    std::filesystem::path dataDir;  // "--data-dir": used instead of the preference folder
    std::string language;           // "--lang": instead of the system's language ("" = system)
    // Where market:// links go on a desktop, which has no store app: the store's web
    // address the link's "details?…" or "search?…" part is appended to (must be an https
    // address). Empty: market:// links are handed to the system as they are.
    std::string storeWebBase;
    bool useHaptics = true;  // false: never look for a rumble device (tests)
    // Hands an already checked address to the system; empty: SDL_OpenURL. Tests put a
    // recorder here so nothing is launched.
    std::function<bool(const std::string& url)> openUrl;
};

class SdlDevice : public Device {
public:
    // A failure, with the reason, when there is no data folder at all (the path names a
    // file, it cannot be created). A folder that exists but cannot be written opens: the
    // device then says so through DataFolderWritable(), and the app plays in memory.
    static Expected<std::unique_ptr<SdlDevice>> Open(SdlDeviceOptions options);
    ~SdlDevice() override;

    void SetClipboardText(const std::string& text) override;
    std::string ClipboardText() const override;
    const char* BackendName() const override { return "sdl"; }
    // False when the data folder could not be written at start-up, and why.
    bool DataFolderWritable() const { return dataFolderAccess_.writable; }
    const std::string& WhyDataFolderReadOnly() const { return dataFolderAccess_.whyReadOnly; }

protected:
    std::vector<std::string> PreferredLocales() const override;
    void DoVibrate(int milliseconds) override;
    bool DoOpenLink(const std::string& url) override;
    bool DoShare(const Png& png, const std::string& text) override;

private:
    SdlDevice(std::filesystem::path dataFolder, SdlDeviceOptions options);
    bool HandOver(const std::string& url);
    bool ClipboardUsable() const;

    struct Haptic;  // the rumble device, opened on the first vibration
    SdlDeviceOptions options_;
    DataFolder::Access dataFolderAccess_;
    std::unique_ptr<Haptic> haptic_;
    // Without a display (headless runs) SDL has no clipboard: the text stays in the game.
    std::string localClipboard_;
    mutable bool clipboardNoteLogged_ = false;
};
