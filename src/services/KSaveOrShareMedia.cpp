/*
 * Takes a picture of the screen or of one area, shares it with a localized text, and builds or
 * deletes paths in the pictures folder. A share runs as routines side by side: BtnShare changes
 * the canvas groups and fixes the area, CrtShare captures and then starts SaveAndShare, and
 * CrtRestoreGroups undoes the changes. The capture has to come before the restore, so one waits
 * for the end of the current frame and the other for two new frames. outputTex2D carries the
 * latest picture to ShareImage, and restoresPending_ tells OnDisable whether the groups still need
 * putting back. The folder helpers are static and use none of this state.
 */
#include "services/KSaveOrShareMedia.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <system_error>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/host/Host.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"

namespace fs = std::filesystem;

namespace {
struct Words {
    const char* code;
    const char* ru;
    const char* en;
};
// The codes must match those ShareText asks for: a code without a row here would appear in the
// shared text as itself.
constexpr Words kShareWords[] = {
    {"iplay", "Побей мой рекорд!", "Beat my record!"},
    {"inapp", "в приложении", "in the app"},
    {"app_name", "Mirabloc Головоломка", "Mirabloc Puzzle"},
};

// floor(v) as an int; a value beyond what a screen could hold (or not a number) gives 0,
// which makes the area empty rather than the conversion undefined.
int Floor(float v) {
    // The limit is tested before the cast, since 1e8 still fits an int. Rounding goes down below
    // zero as well: -0.5 becomes -1, where a plain cast would give 0.
    if (!std::isfinite(v) || std::fabs(v) > 1e8f) return 0;
    return static_cast<int>(std::floor(v));
}

// Why this name may not be used inside the pictures folder; "" when it may.
std::string NameRefusal(const std::string& name, bool mayBeEmpty) {
    // An empty folder name stands for the pictures folder itself; an empty file name would leave
    // no file to point at.
    if (name.empty()) return mayBeEmpty ? "" : "the name is empty";
    if (name.find('\0') != std::string::npos) return "the name holds a NUL character";
    // Joining a folder with an absolute path by operator/ drops the folder, so such a name cannot
    // be let through.
    if (fs::path(name).is_absolute()) return "\"" + name + "\" is an absolute path";
    // This looks at the text, not at path parts, so a name like "a..b" is refused too.
    if (name.find("..") != std::string::npos) return "\"" + name + "\" holds \"..\"";
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos)
        return "\"" + name + "\" holds a folder separator";
    return {};
}

// The value of XDG_PICTURES_DIR in a user-dirs.dirs file: "$HOME/…" or an absolute path.
fs::path PicturesFromUserDirs(const fs::path& file, const std::string& home) {
    // A file that cannot be opened yields no lines and ends in the empty path at the bottom, the
    // same answer as a file without the key.
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        const std::string key = "XDG_PICTURES_DIR=";
        // Only a line that begins with the key counts, so commented or indented ones are passed
        // over. The first match decides, because each way on from here returns.
        if (line.rfind(key, 0) != 0) continue;
        std::string value = line.substr(key.size());
        // The length test keeps a lone quote from counting as both the opening and the closing
        // one.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        if (value.rfind("$HOME", 0) == 0) {
            if (home.empty()) return {};
            // 5 is the length of "$HOME": with home "/home/u", "$HOME/Pictures" becomes
            // "/home/u/Pictures".
            value = home + value.substr(5);
        }
        if (value.empty() || value.front() != '/') return {};
        return fs::path(value).lexically_normal();
    }
    return {};
}

std::string Env(const char* name) {
    // getenv gives null for an unset variable, which a std::string must not be built from. Callers
    // see unset and empty alike.
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// True when `inner` is `folder` itself or lies below it (both absolute and normal).
bool IsInside(const fs::path& inner, const fs::path& folder) {
    // Compares whole path parts rather than text, so "/a/pics2" is not taken to be inside
    // "/a/pics".
    auto f = folder.begin();
    auto i = inner.begin();
    for (; f != folder.end(); ++f, ++i) {
        if (f->empty()) continue;  // a trailing separator
        if (i == inner.end() || *i != *f) return false;
    }
    return true;
}
}  // namespace

KSaveOrShareMedia* KSaveOrShareMedia::Inst() { return FindInstance<KSaveOrShareMedia>(); }

// --- the share

void KSaveOrShareMedia::BtnShare() {
    // Tested before a group is touched, so a refused share leaves the interface as it was.
    if (!isActiveAndEnabled()) {
        Log::Warning("Share: the share service is not active; nothing is shared");
        return;
    }
    for (const Ref<CanvasGroup>& g : hideCanvasGroupList)
        if (g) g->alpha = 0;
    for (const Ref<CanvasGroup>& g : showCanvasGroupList) {
        if (!g) continue;
        // Lets the group show even when a group above it has just been set to alpha 0.
        g->ignoreParentGroups = true;
        g->alpha = 1;
    }
    outputTex2D.clear();
    // The area is worked out now, at the tap; moving `rect` later in the frame does not change
    // what is captured.
    StartRoutine("CrtShare", CrtShare(CaptureArea()));
    ++restoresPending_;
    StartRoutine("CrtRestoreGroups", CrtRestoreGroups());
}

void KSaveOrShareMedia::TakeScreenShoot() {
    outputTex2D.clear();
    StartRoutine("CrtCapture", CrtCapture(CaptureArea()));
}

std::optional<ScreenArea> KSaveOrShareMedia::CaptureArea() const {
    GameObject* r = rect.Get();
    if (!r) return std::nullopt;
    const Vector2 screenSize = Engine::Current().screenSize;
    const Vector2Int screen{static_cast<int>(screenSize.x), static_cast<int>(screenSize.y)};
    const Vector2 canvasSize = canvasRect ? RectTransform::Size(*canvasRect) : CanvasScaler::CanvasSize();
    // The position is relative to the direct parent, so `rect` has to hang directly under the
    // canvas for the area to match what is seen.
    const Vector3 local = r->transform.localPosition;
    return ToScreenArea(RegionOf(screen, canvasSize, RectTransform::Size(*r), {local.x, local.y}), screen.y);
}

Routine KSaveOrShareMedia::CrtCapture(std::optional<ScreenArea> area) {
    co_await EndOfFrame();
    outputTex2D = Host::GetDevice().CaptureScreen(area);
}

// Each share keeps its own picture, so a second tap while one is under way shares its
// own frame and does not take the first one's away.
Routine KSaveOrShareMedia::CrtShare(std::optional<ScreenArea> area) {
    co_await EndOfFrame();
    outputTex2D = Host::GetDevice().CaptureScreen(area);
    // Copied before the wait, because BtnShare and TakeScreenShoot both empty outputTex2D.
    Device::Png picture = outputTex2D;
    co_await NextFrame();
    co_await EndOfFrame();
    StartRoutine("SaveAndShare", SaveAndShare(ShareText(), std::move(picture)));
}

Routine KSaveOrShareMedia::CrtRestoreGroups() {
    co_await NextFrame();
    co_await NextFrame();
    // Pairs with the increment in BtnShare; the test keeps the count from dropping below zero.
    if (restoresPending_ > 0) --restoresPending_;
    RestoreGroups();
}

void KSaveOrShareMedia::OnDisable() {
    // The routines stop with the component: the interface must not stay hidden.
    if (restoresPending_ > 0) {
        // The routines that would have counted down are gone. A leftover count would make the next
        // OnDisable reset the groups without a share.
        restoresPending_ = 0;
        RestoreGroups();
    }
}

// Sets fixed values instead of remembered ones: hidden groups come back at full alpha, and running
// it again for an overlapping tap changes nothing more.
void KSaveOrShareMedia::RestoreGroups() {
    for (const Ref<CanvasGroup>& g : hideCanvasGroupList)
        if (g) g->alpha = 1;
    for (const Ref<CanvasGroup>& g : showCanvasGroupList) {
        if (!g) continue;
        g->ignoreParentGroups = false;
        g->alpha = 0;
    }
}

void KSaveOrShareMedia::ShareImage() { StartRoutine("SaveAndShare", SaveAndShare(ShareText(), outputTex2D)); }

// Both parameters are taken by value because the routine resumes after its caller has returned,
// when a reference could dangle.
Routine KSaveOrShareMedia::SaveAndShare(std::string text, Device::Png picture) {
    co_await EndOfFrame();
    // The share seam keeps the picture under a name of its own that never repeats (a name
    // made from game time would, since that starts at 0 in every run).
    Host::GetDevice().Share(picture, text);
}

std::string KSaveOrShareMedia::ShareString(std::string_view code) {
    const bool russian = Host::GetDevice().Language() == "ru";
    for (const Words& w : kShareWords)
        if (code == w.code) return russian ? w.ru : w.en;
    return std::string(code);
}

std::string KSaveOrShareMedia::ShareText() const {
    // The last two strings are joined without a space so that they form one link.
    return ShareString("iplay") + " " + ShareString("inapp") + " " + ShareString("app_name") + " " + hashtag + " " +
        storeDetailsUrl + packageName;
}

// --- the captured area

KSaveOrShareMedia::CaptureRegion KSaveOrShareMedia::RegionOf(Vector2Int screen, Vector2 canvasSize, Vector2 rectSize,
                                                             Vector2 rectLocal) {
    // Example: a 1080x1920 screen and a 540x960 canvas give a scale of 2. A 200x100 rectangle at
    // (10, -20) becomes 400x200, with left = 540 + 20 - 200 = 360 and bottom = 960 - 40 - 100 =
    // 820.
    CaptureRegion r;
    // Written as a negated comparison so that NaN is caught as well as zero and negative sizes.
    if (!(canvasSize.x > 0) || !(canvasSize.y > 0)) return r;  // no scale: an empty area
    const float xK = static_cast<float>(screen.x) / canvasSize.x;
    const float yK = static_cast<float>(screen.y) / canvasSize.y;
    r.width = Floor(rectSize.x * xK);
    r.height = Floor(rectSize.y * yK);
    // For an odd width the centre is rounded up: 1081 gives 541.
    r.left = (screen.x - screen.x / 2) + Floor(rectLocal.x * xK) - r.width / 2;
    r.bottom = (screen.y - screen.y / 2) + Floor(rectLocal.y * yK) - r.height / 2;
    return r;
}

ScreenArea KSaveOrShareMedia::ToScreenArea(const CaptureRegion& region, int screenHeight) {
    // Continues the example: 1920 - 820 - 200 = 900 rows lie above the area.
    return {region.left, screenHeight - region.bottom - region.height, region.width, region.height};
}

// --- the pictures folder

fs::path KSaveOrShareMedia::PicturesFolder() {
    if (const std::string env = Env("XDG_PICTURES_DIR"); !env.empty() && env.front() == '/')
        return fs::path(env).lexically_normal();
    const std::string home = Env("HOME");
    fs::path config = Env("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored. Without HOME too, config stays empty and the
    // user-dirs file is skipped.
    if (config.empty() || !config.is_absolute()) config = home.empty() ? fs::path() : fs::path(home) / ".config";
    if (!config.empty()) {
        if (fs::path fromFile = PicturesFromUserDirs(config / "user-dirs.dirs", home); !fromFile.empty())
            return fromFile;
    }
    std::error_code ec;
    return fs::absolute(Host::GetDevice().DataFolder() / "pictures", ec).lexically_normal();
}

// Creates and reserves nothing: the folder may not exist yet, and a numbered name is free only at
// the moment of the check.
Expected<fs::path> KSaveOrShareMedia::GetSavePath(const std::string& directoryName,
                                                  const std::string& filenameFormatted) {
    if (std::string why = NameRefusal(directoryName, true); !why.empty())
        return Failure("GetSavePath: the folder " + why);
    if (std::string why = NameRefusal(filenameFormatted, false); !why.empty())
        return Failure("GetSavePath: the file " + why);
    const fs::path media = directoryName.empty() ? PicturesFolder() : PicturesFolder() / directoryName;
    const std::string hole = "{0}";
    // A name without the placeholder is returned unchecked, so it may belong to an existing file.
    if (filenameFormatted.find(hole) == std::string::npos) return media / filenameFormatted;
    std::error_code ec;
    for (int n = 1; n < 1000000; ++n) {
        std::string name = filenameFormatted;
        // Each placeholder gets the same number: "{0}_{0}" becomes "1_1". With "s{0}.png", s1.png
        // and s2.png present, the answer is s3.png.
        for (std::size_t at = name.find(hole); at != std::string::npos; at = name.find(hole, at))
            name.replace(at, hole.size(), std::to_string(n));
        const fs::path candidate = media / name;
        // A lookup error counts as taken, so a folder that cannot be examined ends in the failure
        // below.
        if (!fs::exists(candidate, ec) && !ec) return candidate;
    }
    return Failure("GetSavePath: no free name like " + filenameFormatted + " in " + media.string());
}

Expected<> KSaveOrShareMedia::DeleteFromGallery(const fs::path& path, bool isImage) {
    (void)isImage;
    std::error_code ec;
    // Links are resolved here and in `real`, so that both sides are compared in the same form.
    const fs::path folder = fs::weakly_canonical(PicturesFolder(), ec);
    for (const fs::path& part : path)
        if (part == "..") return Failure("DeleteFromGallery: " + path.string() + " climbs out with \"..\"");
    // A relative path is read from the pictures folder, not from the working directory.
    const fs::path absolute = path.is_absolute() ? path : PicturesFolder() / path;
    const fs::path real = fs::weakly_canonical(absolute, ec);
    if (ec || !IsInside(real, folder) || real == folder)
        return Failure("DeleteFromGallery: " + path.string() + " is not in the pictures folder " + folder.string());
    // symlink_status does not follow links, so a link, like a folder, is reported as not found.
    if (!fs::is_regular_file(fs::symlink_status(absolute, ec))) return Failure("File not found at " + path.string());
    // remove returns false without an error when the file has vanished meanwhile, hence the two
    // tests.
    if (!fs::remove(absolute, ec) || ec)
        return Failure("DeleteFromGallery: cannot delete " + path.string() + ": " + ec.message());
    Log::Info("Deleted from gallery: " + path.string());
    return {};
}
