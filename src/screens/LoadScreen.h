// A full-screen cover with a progress bar, for two uses:
//   - a splash: Load("", seconds) shows the cover, fills the bar over that many seconds of
//     game time and hides the cover the moment the bar is full (endLoadingAction);
//   - a scene load: Load(name, seconds) shows the cover, fills the bar the same way and one
//     frame later starts loading the scene in the background with its activation held
//     back. The new scene replaces the current one at the first frame in which the load has
//     reached 0.9 and the bar is full: a quick load waits for the bar, a slow one is waited
//     for by the full bar.
// Both run on game time, so while the time scale is 0 the bar and the splash stand still.
// The bar's tween and the splash's delayed call carry the cover as their target: they
// stop with it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class Image;
struct AsyncLoad;

class LoadScreen : public Component {
public:
    // The live instance, else the first loaded one, inactive ones included (templates never).
    static LoadScreen* Inst();

    Ref<Image> loadProgressImage;  // the bar, filled from 0 to 1
    std::string sceneLoadName;     // empty: a splash only
    float timeLoading = 3;         // seconds the bar takes to fill
    bool isCanLoad = false;        // true once the bar is full
    std::function<void()> endLoadingAction;

    // sceneLoadName = scene, timeLoading = timeLoad; the cover's object is activated; Show().
    void Load(const std::string& scene, float timeLoad);
    // Runs the bar and, by sceneLoadName, the background load or the splash.
    void Show();

    // Whether the cover shows now, and how full its bar is (0 without a bar).
    bool Shown() const;
    float Bar() const;

protected:
    void LateUpdate() override;

private:
    void StartLoading();

    std::shared_ptr<AsyncLoad> load_;
    uint64_t loadFrame_ = 0;  // the frame after which the background load starts; 0: none due
};
