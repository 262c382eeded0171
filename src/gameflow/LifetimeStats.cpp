/*
 * Gathers play statistics in data_ and writes them to the store as JSON. Start loads the stored
 * value first and then subscribes to resolved moves, the result window and granted continues,
 * whose handlers change data_ and save it. Update adds playing time in between and saves it in
 * batches, with unsaved_ measuring the current batch. Until loaded_ is set, nothing is counted by
 * Update or EndGame and nothing is written.
 */
#include "gameflow/LifetimeStats.h"

#include "board/FieldController.h"
#include "gameflow/KShareData.h"
#include "gameflow/MsgBase.h"
#include "gameflow/ProgressManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/host/Host.h"
#include "platform/rx/MessageBus.h"
#include "platform/store/KeyValueStore.h"
#include "screens/ResultScreen.h"

namespace {
// Time played is stored with the next move, loss or pause, and at least this often.
constexpr double kSaveTimeEvery = 30;

Expected<StatsData> ReadStored(const KeyValueStore& store) {
    // A missing key is a success with fresh statistics, so a first launch does not take the
    // damaged-value path in Load.
    if (!store.HasKey(StatsData::kKey)) return StatsData{};
    return StatsData::FromJson(store.GetString(StatsData::kKey));
}
}  // namespace

LifetimeStats* LifetimeStats::Inst() { return FindInstance<LifetimeStats>(); }

StatsData LifetimeStats::Stored() {
    // The live data is preferred because it includes seconds not yet written to the store.
    if (LifetimeStats* live = Inst(); live && live->loaded_) return live->data_;
    Expected<StatsData> read = ReadStored(Host::Store());
    return read ? std::move(read).Value() : StatsData{};
}

void LifetimeStats::Load() {
    KeyValueStore& store = Host::Store();
    Expected<StatsData> read = ReadStored(store);
    if (read) {
        data_ = std::move(read).Value();
    } else {
        Log::Warning("Statistics: the stored statistics cannot be read (" + read.Why() + "); they are kept under \"" +
                     StatsData::kDamagedKey + "\" and counting starts afresh");
        // The raw text is copied before loaded_ lets Save run, since the next Save replaces the
        // main entry.
        store.SetString(StatsData::kDamagedKey, store.GetString(StatsData::kKey));
        data_ = StatsData{};
    }
    loaded_ = true;
}

void LifetimeStats::Save() const {
    // A pause or destruction can come before Start; without this check the blank data_ would
    // overwrite the stored statistics.
    if (loaded_) Host::Store().SetString(StatsData::kKey, data_.ToJson());
}

void LifetimeStats::Start() {
    Load();
    Ref<LifetimeStats> self(this);
    if (FieldController* board = FieldController::Inst()) {
        board->moveResolved
            .Subscribe([self](const FieldController::MoveResolved& m) {
                if (!self) return;
                StatsData& d = self->data_;
                ++d.currentMoves;
                d.linesCleared += m.lines;
                d.blocksCleared += m.blocks;
                if (m.kind != FieldController::MoveResolved::Kind::Figure) ++d.boostsUsed;
                // The save below also stores the seconds played so far, so the timed batch starts
                // again from zero.
                self->unsaved_ = 0;
                self->Save();
            })
            .AddTo(this);
    }
    // The result window opening is the end of a lost game (whichever way it was reached).
    if (ResultScreen* result = ResultScreen::Inst()) {
        result->isShow
            .Subscribe([self](const bool& shown) {
                // Hiding the window on a restart arrives here as false and must not end a game.
                if (self && shown) self->EndGame();
            })
            .AddTo(this);
    }
    rx::MessageBus::Default()
        .Receive<MsgBase>()
        .Where([](const MsgBase& m) { return m.id == KShareData::MSG_CONTINUE_GAME_FOR_ADS; })
        .Subscribe([self](const MsgBase&) {
            if (!self) return;
            ++self->data_.continuesTaken;
            self->Save();
        })
        .AddTo(this);
}

void LifetimeStats::EndGame() {
    if (!loaded_ || data_.currentMoves == 0) return;
    const ProgressManager* progress = ProgressManager::Inst();
    // The score is read from the live record, so callers must end the game before resetting it;
    // with no record the game counts with 0.
    data_.EndGame(progress ? progress->ds.score : 0);
    unsaved_ = 0;
    Save();
}

void LifetimeStats::Update() {
    if (paused_ || !loaded_) return;
    const double dt = Time::unscaledDeltaTime();
    data_.secondsPlayed += dt;
    unsaved_ += dt;
    // At 60 frames a second this is reached after about 1800 frames without a move, which spares
    // the store a write per frame.
    if (unsaved_ >= kSaveTimeEvery) {
        unsaved_ = 0;
        Save();
    }
}

void LifetimeStats::OnApplicationPause(bool paused) {
    paused_ = paused;
    if (paused) Save();
}

void LifetimeStats::OnApplicationQuit() { Save(); }

void LifetimeStats::OnDestroy() { Save(); }
