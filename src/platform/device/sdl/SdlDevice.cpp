/*
 * Connects the device interface to SDL and the desktop. Open settles the data folder and the store
 * address before it constructs the device, so a failure there leaves no half-built object. Links
 * and saved pictures both leave through HandOver, which is the one place that chooses between the
 * injected opener and SDL. Haptics are started at the first vibration, and the clipboard falls
 * back to a string in memory while SDL video is not running.
 */
#include "platform/device/sdl/SdlDevice.h"

#include <SDL.h>

#include "platform/device/DataFolder.h"
#include "platform/device/LinkPolicy.h"
#include "platform/device/ShareFolder.h"
#include "platform/engine/Log.h"

struct SdlDevice::Haptic {
    // The device is closed before its subsystem is shut down, and each step runs only if its start
    // succeeded.
    ~Haptic() {
        if (device) SDL_HapticClose(device);
        if (subsystemUp) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    }
    bool subsystemUp = false;
    SDL_Haptic* device = nullptr;  // nullptr: no rumble device, log the vibrations instead
};

Expected<std::unique_ptr<SdlDevice>> SdlDevice::Open(SdlDeviceOptions options) {
    std::filesystem::path folder = options.dataDir;
    if (folder.empty()) {
        char* pref = SDL_GetPrefPath(options.org.c_str(), options.app.c_str());
        if (!pref) return Failure(std::string("the system gives no data folder for the game: ") + SDL_GetError());
        folder = pref;
        // SDL allocated the string, so it is released with SDL_free once the path holds its own
        // copy.
        SDL_free(pref);
    }
    Expected<DataFolder::Access> access = DataFolder::Prepare(folder);
    if (!access) return Failure("the data folder cannot be used: " + access.Why());
    if (!options.storeWebBase.empty() &&
        (options.storeWebBase.compare(0, 8, "https://") != 0 || !LinkPolicy::Refusal(options.storeWebBase).empty())) {
        Log::Warning("Device: the store web address \"" + options.storeWebBase +
                     "\" is not a valid https address; store links are handed over as they are");
        options.storeWebBase.clear();
    }
    // Copied first, because options is moved from in the next statement.
    const std::string language = options.language;
    std::unique_ptr<SdlDevice> device(new SdlDevice(std::move(folder), std::move(options)));
    device->SetLanguageOverride(language);
    device->dataFolderAccess_ = *access;
    return device;
}

SdlDevice::SdlDevice(std::filesystem::path dataFolder, SdlDeviceOptions options)
    : Device(std::move(dataFolder)), options_(std::move(options)) {}

SdlDevice::~SdlDevice() = default;

std::vector<std::string> SdlDevice::PreferredLocales() const {
    std::vector<std::string> out;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return out;
    // SDL ends the array with an entry whose language is null. The country may be null in a real
    // entry, which then gives "en" instead of "en_US".
    for (const SDL_Locale* l = locales; l->language; ++l) {
        out.push_back(l->country ? std::string(l->language) + "_" + l->country : std::string(l->language));
    }
    SDL_free(locales);
    return out;
}

void SdlDevice::DoVibrate(int milliseconds) {
    // The holder is created even when no device is found, so the search happens once and later
    // calls go straight to playing or logging.
    if (!haptic_) {
        haptic_ = std::make_unique<Haptic>();
        if (options_.useHaptics && SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0) {
            haptic_->subsystemUp = true;
            if (SDL_NumHaptics() > 0) {
                SDL_Haptic* h = SDL_HapticOpen(0);
                if (h && SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
                    haptic_->device = h;
                    Log::Info(std::string("Device: vibrating with ") + SDL_HapticName(0));
                } else if (h) {
                    // A device that cannot rumble is closed at once; the subsystem stays up until
                    // the holder is destroyed.
                    SDL_HapticClose(h);
                }
            }
        }
    }
    // Half strength. A failed play falls through to the log line, just as a missing device does.
    if (haptic_->device && SDL_HapticRumblePlay(haptic_->device, 0.5f, static_cast<Uint32>(milliseconds)) == 0) {
        return;
    }
    Log::Info("vibrate " + std::to_string(milliseconds) + " ms");
}

bool SdlDevice::DoOpenLink(const std::string& url) {
    std::string target = LinkPolicy::StoreWebLink(url, options_.storeWebBase);
    if (target != url) {
        // The mapped address must pass the same check as any link.
        const std::string why = LinkPolicy::Refusal(target);
        if (!why.empty()) {
            Log::Warning("Device: store link refused after mapping to the web (" + why + ")");
            return false;
        }
    }
    if (!HandOver(target)) {
        Log::Warning("Device: no program opened " + target);
        return false;
    }
    return true;
}

bool SdlDevice::HandOver(const std::string& url) {
    // The injected opener replaces SDL entirely, and its answer is returned as it is.
    if (options_.openUrl) return options_.openUrl(url);
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Warning(std::string("Device: SDL could not open a link: ") + SDL_GetError());
        return false;
    }
    return true;
}

bool SdlDevice::DoShare(const Png& png, const std::string& text) {
    const auto saved = ShareFolder::Save(DataFolder(), png, text);
    if (!saved) {
        Log::Error("Share: the picture could not be saved (" + saved.Why() + ")");
        return false;
    }
    Log::Info("Share: saved " + saved->picture.string());
    NoteSharedFile(saved->picture.filename().string());
    NoteSharedFile(saved->text.filename().string());
    // Done before the viewer is tried, so the text can be pasted even if no viewer opens.
    SetClipboardText(text);
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(saved->picture, ec);
    if (ec || !HandOver(LinkPolicy::FileUrl(absolute))) {
        // The picture is kept; only the viewer is missing.
        Log::Warning("Share: no viewer opened " + saved->picture.string());
    }
    return true;
}

bool SdlDevice::ClipboardUsable() const {
    // Asked on each call, so the SDL clipboard comes into use as soon as video is started. The
    // mutable flag keeps the note to one log line.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) return true;
    if (!clipboardNoteLogged_) {
        clipboardNoteLogged_ = true;
        Log::Info("Device: no display, so the clipboard is kept inside the game");
    }
    return false;
}

void SdlDevice::SetClipboardText(const std::string& text) {
    if (!ClipboardUsable()) {
        localClipboard_ = text;
        return;
    }
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        Log::Warning(std::string("Device: the clipboard refused the text: ") + SDL_GetError());
    }
}

std::string SdlDevice::ClipboardText() const {
    if (!ClipboardUsable()) return localClipboard_;
    // SDL hands over an allocated copy that must go back through SDL_free, so it is copied into a
    // string first.
    char* text = SDL_GetClipboardText();
    if (!text) return {};
    std::string out(text);
    SDL_free(text);
    return out;
}
