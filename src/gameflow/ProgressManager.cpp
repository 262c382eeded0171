#include "gameflow/ProgressManager.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "board/Block.h"
#include "board/FieldController.h"
#include "board/Figure.h"
#include "gameflow/KShareData.h"
#include "gameflow/MsgBase.h"
#include "gameflow/PrefsSerializer.h"
#include "platform/analytics/Analytics.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/host/Host.h"
#include "platform/rx/MessageBus.h"
#include "platform/store/KeyValueStore.h"
#include "services/KPreferences.h"

namespace {

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// The record under `key`, or why there is none. An empty entry counts as unreadable here:
// a key that exists always held a record once.
nrbf::Result<DataSave> ReadRecord(const KeyValueStore& store, std::string_view key) {
    auto loaded = PrefsSerializer::Load(store, key);
    if (!loaded) return nrbf::Fail(loaded.Reason());
    if (!loaded->has_value()) return nrbf::Fail("the stored entry is empty or not text");
    return std::move(**loaded);
}

}  // namespace

ProgressManager* ProgressManager::Inst() { return FindInstance<ProgressManager>(); }

void ProgressManager::Init() {
    ds = LoadProgress();
    loaded_ = true;
    if (!ds.isContinueGame) SetNewGame();
    if (saveSubscribed_) return;  // a second Init must not save twice per message
    saveSubscribed_ = true;
    rx::MessageBus::Default()
        .Receive<MsgBase>()
        .Where([](const MsgBase& m) { return m.id == KShareData::MSG_SAVE_GAME; })
        .Subscribe([this](const MsgBase& m) {
            std::optional<bool> isContinue = m.BoolData();
            if (!isContinue) {
                Log::Error("MSG_SAVE_GAME without a bool: the record is not saved");
                return;
            }
            SaveProgress(*isContinue);
        })
        .AddTo(this);
}

DataSave ProgressManager::LoadProgress() {
    KeyValueStore& store = Host::Store();
    if (!store.HasKey(dataName)) return CreateRecord(store);

    auto record = ReadRecord(store, dataName);
    if (record) {
        const std::string text = store.GetString(dataName);
        const std::string backupKey = BackupKey(dataName);
        if (store.GetString(backupKey) != text) store.SetString(backupKey, text);
        return std::move(record).Value();
    }

    const std::string aside = SetAside(store, dataName);
    Log::Error("The progress record " + Quoted(dataName) + " cannot be read (" + record.Reason() +
               "); its stored text is kept as " + Quoted(aside));
    const std::string backupKey = BackupKey(dataName);
    if (store.HasKey(backupKey)) {
        auto backup = ReadRecord(store, backupKey);
        if (backup) {
            store.SetString(dataName, store.GetString(backupKey));
            Log::Warning("The game goes on with the last good copy of the progress record, " + Quoted(backupKey));
            return std::move(backup).Value();
        }
        const std::string backupAside = SetAside(store, backupKey);
        Log::Error("The last good copy " + Quoted(backupKey) + " cannot be read either (" + backup.Reason() +
                   "); it is kept as " + Quoted(backupAside));
    }
    Log::Warning("The game goes on with a new progress record");
    return CreateRecord(store);
}

DataSave ProgressManager::CreateRecord(KeyValueStore& store) {
    DataSave record;
    Log::Info("Создание базы: " + dataName);
    PrefsSerializer::Save(store, dataName, record);
    return record;
}

// Copies the entry under `key`, whatever its type, to the first free damaged-copy key.
std::string ProgressManager::SetAside(KeyValueStore& store, std::string_view key) {
    int n = 1;
    while (store.HasKey(DamagedKey(dataName, n))) ++n;
    std::string target = DamagedKey(dataName, n);
    for (const StoreEntry& e : store.Entries()) {
        if (e.key != key) continue;
        switch (e.type) {
            case StoreType::Int: store.SetInt(target, e.intValue); break;
            case StoreType::Float: store.SetFloat(target, e.floatValue); break;
            case StoreType::String: store.SetString(target, e.stringValue); break;
        }
        break;
    }
    return target;
}

void ProgressManager::SetNewGame() {
    ds.score = 0;
    ds.lastScore = 0;
    ds.blocksPrevious.Clear();
    ds.blocksCurrent.Clear();
    ds.isBackMoveNow = false;
    ds.isCanContinueScreen = true;
    ds.countLaunch += 1;
    SendAnalytics();
}

void ProgressManager::SendAnalytics() {
    Analytics::Send("setup", {{"sound", KPreferences::soundEnabled().Value()}});
    Analytics::Send("setup", {{"vibro", KPreferences::vibrationEnabled().Value()}});
    Analytics::Send("setup", {{"launch", ds.countLaunch}});
    Analytics::Send("setup", {{"best", ds.bestScore}});
    Analytics::Send("setup", {{"boostFillLost", ds.boost1}});
    Analytics::Send("setup", {{"boostRemoveLost", ds.boost2}});
}

void ProgressManager::AddScore(int value) {
    // 32-bit arithmetic that wraps, as the stored integer does.
    ds.score = static_cast<std::int32_t>(static_cast<std::uint32_t>(ds.score) + static_cast<std::uint32_t>(value));
}

void ProgressManager::SaveLastScore() { ds.lastScore = ds.score; }

void ProgressManager::TrySetRecord() {
    if (ds.score > ds.bestScore) ds.bestScore = ds.score;
}

void ProgressManager::SaveProgress(bool isContinue) {
    if (!loaded_) {
        // Writing the blank record of a store that never loaded would overwrite the player's.
        Log::Error("The progress record " + Quoted(dataName) + " is saved before it was loaded: not saved");
        return;
    }
    ds.isContinueGame = isContinue;
    PrefsSerializer::Save(Host::Store(), dataName, ds);
}

void ProgressManager::SaveMove() {
    if (FieldController::Inst() == nullptr) {
        Log::Error("A move is saved where there is no board: the record is left as it was");
        return;
    }
    // Records of an older layout gain the entries this layout needs.
    if (ds.idFigures.Count() <= 2)
        for (int i = 0; i < 3; ++i) ds.idFigures.Add(0);
    ds.blocksPrevious = RecordList<BlockData>::CopyOf(ds.blocksCurrent);
    ds.idFigures.Set(2, idUseFigure);
    ds.isBackMoveNow = false;
    SaveBlocks();
    const auto& figures = FieldController::Inst()->haveFigures;
    ds.idFigures.Set(0, figures[0] != nullptr ? figures[0]->id : 0);
    ds.idFigures.Set(1, figures[1] != nullptr ? figures[1]->id : 0);
    SaveProgress(true);
}

void ProgressManager::SaveBlocks() {
    FieldController* field = FieldController::Inst();
    if (field == nullptr) {
        Log::Error("The blocks are saved where there is no board: the record keeps its blocks");
        return;
    }
    RecordList<BlockData> blocks;
    for (const Ref<Block>& ref : field->blocks)
        if (const Block* block = ref.Get()) blocks.Add(BlockData(block->pos.x, block->pos.y));
    ds.blocksCurrent = std::move(blocks);
}

bool ProgressManager::HasMoveInGame() const {
    // A new game empties both boards and both scores; every saved move leaves a block on
    // one of the boards or points on the score.
    return ds.blocksCurrent.Count() > 0 || ds.blocksPrevious.Count() > 0 || ds.score != 0 || ds.lastScore != 0;
}

bool ProgressManager::CanBackMove() const {
    // No move saved yet, or a record whose figure list has no entry for the last move.
    if (ds.idFigures.Count() < 3 || ds.idFigures[2] == 0) return false;
    // Entry 2 still names the last figure of the game before (the set-up needs it to bring
    // back the figures on offer): exchanging it would let the player pick figures.
    return HasMoveInGame();
}

void ProgressManager::BackMove() {
    if (!CanBackMove()) return;
    const std::int32_t s = ds.lastPastNumFigures;
    if (s < 0 || s >= ds.idFigures.Count()) {
        Log::Error("The progress record names slot " + std::to_string(s) + " for its last move: no undo");
        return;
    }
    ds.isBackMoveNow = !ds.isBackMoveNow;
    std::swap(ds.blocksCurrent, ds.blocksPrevious);
    const std::int32_t dealt = ds.idFigures[2];
    ds.idFigures.Set(2, ds.idFigures[s]);
    ds.idFigures.Set(s, dealt);
    std::swap(ds.score, ds.lastScore);
}

void ProgressManager::AddAdsShowKValue(float valueAdd) { ds.adsShowK = std::clamp(ds.adsShowK + valueAdd, 0.5f, 4.0f); }

void ProgressManager::SaveAndKeepCopy() {
    if (!loaded_) return;
    SaveProgress(ds.isContinueGame);
    // Only a record read back whole becomes the copy a recovery falls back to.
    KeyValueStore& store = Host::Store();
    auto stored = ReadRecord(store, dataName);
    if (!stored || !(*stored == ds)) {
        Log::Error("The progress record " + Quoted(dataName) + " just stored does not read back as it was" +
                   (stored ? std::string() : " (" + stored.Reason() + ")") + "; the last good copy " +
                   Quoted(BackupKey(dataName)) + " is left as it was");
        return;
    }
    const std::string text = store.GetString(dataName);
    const std::string backupKey = BackupKey(dataName);
    if (store.GetString(backupKey) != text) store.SetString(backupKey, text);
}

void ProgressManager::OnApplicationPause(bool paused) {
    if (paused) SaveAndKeepCopy();
}

void ProgressManager::OnApplicationQuit() { SaveAndKeepCopy(); }
