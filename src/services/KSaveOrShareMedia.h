// Sharing a picture of the game. BtnShare (the HUD's "share" button) hides the interface
// parts of hideCanvasGroupList and shows those of showCanvasGroupList, lets the frame be
// drawn that way, captures it at the end of that frame (the whole screen, or the screen
// area under `rect`), hands the picture with an invitation text in the device's language
// to the device's share sheet a frame later, and puts the interface back two frames after
// the tap. Every step waits on frames, never on time, and dies with the component; one
// that is switched off with a share under way puts the interface back at once.
//
// The pictures: the device's capture hook returns the drawn frame as PNG bytes (the
// encoder belongs to the renderer's backend), so outputTex2D holds the encoded picture.
// Where a share is kept is the share seam's business: on the desktop a numbered
// shares/share-<n>.png that never overwrites an earlier one.
//
// The gallery helpers (GetSavePath, DeleteFromGallery) work in the desktop's pictures
// folder (PicturesFolder) and never outside it: a folder or file name with "..", a
// separator or an absolute path is refused.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device/Device.h"
#include "platform/engine/Component.h"
#include "platform/engine/Expected.h"
#include "platform/engine/Math.h"

class CanvasGroup;
class GameObject;

class KSaveOrShareMedia : public Component {
public:
    static KSaveOrShareMedia* Inst();

    // --- scene values
    std::vector<Ref<CanvasGroup>> hideCanvasGroupList;  // invisible while the picture is taken
    std::vector<Ref<CanvasGroup>> showCanvasGroupList;  // visible only for the picture
    Ref<GameObject> canvasRect;  // the canvas whose size maps canvas units to pixels; empty: the window's canvas
    Ref<GameObject> rect;        // the area to capture; empty: the whole screen
    // The tail of the share text: " " + hashtag + " " + storeDetailsUrl + packageName.
    std::string hashtag = "#Brennick";
    std::string storeDetailsUrl = "https://store.example/apps/details?id=";
    std::string packageName = "com.brennick.mirablocpuzzle";

    // The last captured picture (PNG); empty before the first capture and while one is due.
    Device::Png outputTex2D;

    // --- the share
    void BtnShare();
    // Captures at the end of the current frame (the next one, outside a frame).
    void TakeScreenShoot();
    // The text and the last picture (outputTex2D) to SaveAndShare.
    void ShareImage();
    // At the end of the frame, hands the picture and the text to the device's share sheet,
    // which names the file (on the desktop shares/share-<n>.png, n never used before).
    Routine SaveAndShare(std::string text, Device::Png picture);

    // The share text in the device's language: "Beat my record! in the app Mirabloc Puzzle
    // #Brennick https://…details?id=…".
    std::string ShareText() const;
    // The text of a code of the share text ("iplay", "inapp", "app_name") in the device's
    // language (Russian on a Russian device, English on any other); an unknown code comes
    // back as it is. The one place the share text takes its words from.
    static std::string ShareString(std::string_view code);

    // --- the captured area
    // Where `rect` lies on the screen, in pixels with the origin at the bottom left: the
    // rectangle's size and its local position (from the centre of its parent canvas)
    // scaled by screen / canvas, placed relative to the screen's centre. A canvas without
    // a size (or numbers no screen could hold) gives an empty area, which captures nothing.
    struct CaptureRegion {
        int left = 0, bottom = 0, width = 0, height = 0;
        constexpr bool operator==(const CaptureRegion&) const = default;
    };
    static CaptureRegion RegionOf(Vector2Int screen, Vector2 canvasSize, Vector2 rectSize, Vector2 rectLocal);
    // The same area for the renderer, whose rows start at the top.
    static ScreenArea ToScreenArea(const CaptureRegion& region, int screenHeight);

    // --- the pictures folder (the desktop's stand-in for the phone's gallery)
    // XDG_PICTURES_DIR from the environment, else the one named in
    // $XDG_CONFIG_HOME/user-dirs.dirs (~/.config/user-dirs.dirs), else <data folder>/pictures.
    static std::filesystem::path PicturesFolder();
    // A free path in the pictures folder's `directoryName`: filenameFormatted as it is, or,
    // when it holds "{0}", with the first n = 1, 2, … for which no file exists. Refused
    // (with the reason) for a name that would leave the folder.
    static Expected<std::filesystem::path> GetSavePath(const std::string& directoryName,
                                                       const std::string& filenameFormatted);
    // Deletes a file of the pictures folder. Refused for a path outside it; "File not found
    // at <path>" when there is no such file. The desktop keeps no media index, so isImage
    // changes nothing there.
    static Expected<> DeleteFromGallery(const std::filesystem::path& path, bool isImage);

protected:
    void OnDisable() override;

private:
    std::optional<ScreenArea> CaptureArea() const;
    Routine CrtCapture(std::optional<ScreenArea> area);
    Routine CrtShare(std::optional<ScreenArea> area);
    Routine CrtRestoreGroups();
    void RestoreGroups();

    int restoresPending_ = 0;  // taps whose interface changes are still to be undone
};
