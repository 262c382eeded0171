// The background music: one calm loop (the clip "music", streamed from its file) played as a
// music entry of the sound manager, so the music switch mutes it. Every scene that wants
// music carries one of these; the first one starts the loop and later ones find it playing
// (the entry outlives scene changes), so a scene change never restarts it. While the app
// is in the background the loop is paused; while the result window or an advertisement
// covers the game it is ducked — faded down on unscaled time, not stopped — and comes back
// up when they close.
#pragma once

#include "platform/engine/Component.h"

class BackgroundMusic : public Component {
public:
    static constexpr float kVolume = 1.0f;        // the loop is made quiet already
    static constexpr float kDuckedVolume = 0.3f;  // under a result or an advertisement
    static constexpr float kFadeSeconds = 0.6f;   // from one level to the other, unscaled
    static constexpr const char* kDuckingWindow = "result";

    // Whether something the music gives way to is on screen now.
    static bool ShouldDuck();

protected:
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
};
