// Keeps the lifetime statistics (StatsData, stored under "lifetime_stats") up to date while
// a game is played: every resolved move (a figure or a boost) counts its cleared lines and
// blocks and is stored at once; a game ends when the result window opens (a loss) or when
// a new game replaces one that had moves (the restart), and is then counted with its final
// score; a continue taken counts; time played runs on unscaled time while the app is in
// front. An undone move stays counted: it was played.
//
// A stored value that cannot be read is set aside under "lifetime_stats.damaged" (said once
// in the log) and counting starts afresh, so nothing the player had is overwritten.
#pragma once

#include "gameflow/StatsData.h"
#include "platform/engine/Component.h"

class LifetimeStats : public Component {
public:
    // The live instance, else the first active one in the loaded scenes.
    static LifetimeStats* Inst();

    const StatsData& Data() const { return data_; }
    // The game going on ends now (a new game replaces it); nothing when it had no move.
    void EndGame();
    // The statistics as stored now (loaded and brought up to date), for a window or tool
    // that has no LifetimeStats to ask; a stored value that cannot be read gives zeros.
    static StatsData Stored();

protected:
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    void Load();
    void Save() const;

    StatsData data_;
    bool loaded_ = false;
    bool paused_ = false;
    double unsaved_ = 0;  // seconds played since the last save
};
