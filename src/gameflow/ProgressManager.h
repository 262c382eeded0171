// The progress store: owns the player's progress record (scores, the board of the running
// game, the figures on offer, boost counts, the one-step undo) and keeps it in the
// key-value store as one string entry under `dataName`.
//
// A stored record that cannot be read is never lost and never stops the game: its text
// is set aside under dataName + ".damaged.N" (N = 1, 2, ... the first free one), the
// reason is logged, and the game goes on with the last good copy (dataName + ".backup")
// or, when there is none, with a new record. The copy is refreshed after every successful
// load and with every save on pause and quit (when the stored record reads back as the
// one in memory), so a recovery loses at most the moves since the app last went to the
// background. Move saves leave it alone: a write that went wrong must not take the copy
// with it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "gameflow/BlockData.h"
#include "gameflow/DataSave.h"
#include "platform/engine/Component.h"

class KeyValueStore;

class ProgressManager : public Component {
public:
    using DataSave = ::DataSave;
    using BlockData = ::BlockData;

    // The key the start scene and the game scene both keep the record under; the save
    // inspector reads the same one.
    static constexpr std::string_view kDefaultDataName = "progress";
    // Where the last good copy and the set-aside damaged ones are kept (inline, so the save
    // inspector shares them without the rest of the game).
    static constexpr std::string_view kBackupSuffix = ".backup";
    static constexpr std::string_view kDamagedSuffix = ".damaged.";
    static std::string BackupKey(std::string_view name) { return std::string(name) + std::string(kBackupSuffix); }
    static std::string DamagedKey(std::string_view name, int n) {
        return std::string(name) + std::string(kDamagedSuffix) + std::to_string(n);
    }

    static ProgressManager* Inst();

    // Loads or creates the record, resets it for a new game when it is not to be
    // continued, and from then on saves it on every MSG_SAVE_GAME (for this component's
    // lifetime). The first step of a scene's start.
    void Init();
    // The stored record; a new one (stored at once) on a first start. A damaged one is
    // set aside and replaced by the last good copy or a new record.
    DataSave LoadProgress();
    // Resets the record for a new game (nothing is stored here) and reports the setup.
    void SetNewGame();
    // The six "setup" analytics events.
    void SendAnalytics();

    void AddScore(int value);
    void SaveLastScore();
    void TrySetRecord();
    // Stores the record with `isContinueGame` = isContinue.
    void SaveProgress(bool isContinue);
    // Stores the board after a move, keeping the board before it for undo.
    void SaveMove();
    // blocksCurrent = the board controller's blocks, in its order.
    void SaveBlocks();
    // Undoes the last saved move, or redoes it after an undo; stores nothing. Does nothing
    // while the running game has no saved move (HasMoveInGame).
    void BackMove();
    // Whether BackMove would change anything: the running game has a saved move whose
    // figure the record names.
    bool CanBackMove() const;
    // Whether the running game has saved a move: false from SetNewGame until the first.
    bool HasMoveInGame() const;
    // Whether Init has run: ds is the player's record, not a blank one.
    bool IsLoaded() const { return loaded_; }
    // adsShowK + valueAdd, kept within [0.5, 4].
    void AddAdsShowKValue(float valueAdd);

    // Both store the record and refresh the last good copy.
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    std::string dataName{kDefaultDataName};  // scene value
    DataSave ds;
    std::int32_t idUseFigure = 0;  // the figure of the move about to be saved

private:
    DataSave CreateRecord(KeyValueStore& store);
    std::string SetAside(KeyValueStore& store, std::string_view key);
    // The pause and quit save: stores the record, and makes it the last good copy.
    void SaveAndKeepCopy();

    bool loaded_ = false;  // Init has run: ds is the player's record
    bool saveSubscribed_ = false;
};
