#include "app/GameDump.h"

#include "ads/MarletController.h"
#include "board/BlockSelected.h"
#include "board/FieldController.h"
#include "board/KeyboardPlay.h"
#include "gameflow/DataSaveCodec.h"
#include "gameflow/LifetimeStats.h"
#include "gameflow/ProgressManager.h"
#include "platform/device/Device.h"
#include "platform/host/Host.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "screens/LanguageController.h"
#include "services/Accessibility.h"
#include "services/Clips.h"
#include "services/KPool.h"
#include "screens/TutorialController.h"
#include "screens/LoadScreen.h"
#include "screens/PolicyAccept.h"
#include "screens/StartScreen.h"
#include "services/KSound.h"
#include "services/KTimer.h"
#include "uikit/KButton.h"
#include "uikit/KFadeScreen.h"
#include "uikit/KTextValue.h"
#include "uikit/KWindows.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Text.h"
#include "uikit/KToast.h"
#include "uikit/Kfps.h"
#include "platform/analytics/recording/RecordingSink.h"
#include "platform/engine/Engine.h"
#include "platform/ui/RectTransform.h"
#include "save/RecordJson.h"
#include "screens/DebugPanel.h"
#include "uikit/KPad.h"

#include <functional>

namespace {
nlohmann::ordered_json AnalyticsValueJson(const AnalyticsValue& v) {
    return std::visit([](const auto& x) { return nlohmann::ordered_json(x); }, v);
}

// The record's members by their names; lists as plain arrays.
nlohmann::ordered_json RecordMembers(const DataSave& record) {
    nlohmann::ordered_json full = RecordJson::ToJson(record, std::string(DataSaveCodec::kLibrary));
    nlohmann::ordered_json out;
    for (auto& [key, value] : full.items()) {
        if (key == "library" || key == "adsShowKBits") continue;
        out[key] = value.is_object() && value.contains("items") ? value["items"] : value;
    }
    return out;
}

// A stored record: null when nothing is stored, {"error": why} when its text does not decode.
nlohmann::ordered_json StoredRecord(const std::string& key) {
    const std::string text = Host::Store().GetString(key, "");
    if (text.empty()) return nullptr;
    auto decoded = DataSaveCodec::FromBase64(text);
    return decoded ? RecordMembers(decoded->record) : nlohmann::ordered_json{{"error", decoded.Reason()}};
}

// The record in memory, and (progressStored) the record as the store holds it.
nlohmann::ordered_json ProgressJson() {
    ProgressManager* pm = ProgressManager::Inst();
    if (!pm) return nullptr;
    nlohmann::ordered_json out = RecordMembers(pm->ds);
    out["progressStored"] = StoredRecord(pm->dataName);
    return out;
}

// The last good copy of the record, the one a recovery would fall back to.
nlohmann::ordered_json ProgressBackupJson() {
    ProgressManager* pm = ProgressManager::Inst();
    return pm ? StoredRecord(ProgressManager::BackupKey(pm->dataName)) : nullptr;
}
}  // namespace

// Blocks, shown trace markers, the offered figure ids, the armed boost, and the scores and
// boost counts of the record in memory.
nlohmann::ordered_json BoardJson() {
    FieldController* fc = FieldController::Inst();
    if (!fc) return nullptr;
    auto blocks = nlohmann::ordered_json::array();
    for (const Ref<Block>& b : fc->blocks)
        if (const Block* block = b.Get()) blocks.push_back({block->pos.x, block->pos.y});
    auto markers = nlohmann::ordered_json::array();
    for (const Ref<BlockSelected>& m : fc->blockSelectedList)
        if (const BlockSelected* marker = m.Get(); marker && marker->isShow.Value())
            markers.push_back({marker->pos.x, marker->pos.y});
    auto offered = nlohmann::ordered_json::array();
    for (const Figure* f : fc->haveFigures) offered.push_back(f ? f->id : 0);
    nlohmann::ordered_json out{
        {"blocks", blocks}, {"markers", markers}, {"offered", offered}, {"boostNum", fc->boostNum.Value()}};
    const ProgressManager* pm = ProgressManager::Inst();
    const auto value = [pm](std::int32_t DataSave::*field) -> nlohmann::ordered_json {
        return pm ? nlohmann::ordered_json(pm->ds.*field) : nlohmann::ordered_json(nullptr);
    };
    out["score"] = value(&DataSave::score);
    out["bestScore"] = value(&DataSave::bestScore);
    out["lastScore"] = value(&DataSave::lastScore);
    out["boost1"] = value(&DataSave::boost1);
    out["boost2"] = value(&DataSave::boost2);
    out["armedBoost"] = fc->boostNum.Value();
    return out;
}

// --- ads: whether a banner is up, and how many interstitials and rewarded videos the ad
// controller has shown (false and 0 while the run has no controller).
nlohmann::ordered_json AdsJson() {
    const Ads::MarletController* ads = Ads::MarletController::Instance();
    return {{"banner", ads != nullptr && ads->BannerUp()},
            {"interstitials", ads ? ads->InterstitialsShown() : 0},
            {"rewarded", ads ? ads->RewardedShown() : 0}};
}

// --- windows: every window and overlay by name, true while it shows.
nlohmann::ordered_json WindowsJson() {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const KWindows::Entry& w : KWindows::List()) out[w.name] = w.shown;
    // The rate-us dialog's opener joins as "rateUs"; a scene without one has no dialog.
    if (!out.contains("rateUs")) out["rateUs"] = false;
    // The consent panel is no window of the registry (its component goes once accepted):
    // listed beside them in the scene that asks for it, the Start scene (false there once
    // accepted); the Game scene's list stays as it is.
    if (PolicyAccept::Showing() || StartScreen::Inst() != nullptr)
        out[PolicyAccept::kWindowName] = PolicyAccept::Showing();
    return out;
}

// --- fade: whether the fade screen covers (isShow) and whether it swallows touches.
nlohmann::ordered_json FadeJson() {
    const GraphicRaycaster* blocker = KFadeScreen::raycaster();
    return {{"isShow", KFadeScreen::isShow().Value()}, {"blocking", blocker != nullptr && blocker->enabled()}};
}

// --- labels: every bound label by its name with the text as drawn now.
nlohmann::ordered_json LabelsJson(Engine& engine) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (KTextValue* label : engine.FindAll<KTextValue>()) {
        if (label->nameText.empty() || out.contains(label->nameText)) continue;
        const Text* text = label->GetComponent<Text>();
        out[label->nameText] = text ? text->text : std::string();
    }
    return out;
}

nlohmann::ordered_json ButtonsJson(Engine& engine) {
    auto out = nlohmann::ordered_json::array();
    for (KButton* b : engine.FindAll<KButton>()) {
        const Button* widget = b->btn.Get();
        out.push_back({{"action", b->actionName},
                       {"id", b->id},
                       {"active", b->gameObject()->activeInHierarchy() && b->enabled()},
                       {"interactable", widget ? widget->IsInteractable() : true}});
    }
    return out;
}

std::optional<Vector2> GameDump::FindButton(Engine& engine, const std::string& action, std::optional<int> id) {
    for (KButton* b : engine.FindAll<KButton>()) {
        if (b->actionName != action || (id && b->id != *id)) continue;
        if (!b->gameObject()->activeInHierarchy() || !b->enabled()) continue;
        const GameObject* target = b->image ? b->image->gameObject() : b->btn ? b->btn->gameObject() : b->gameObject();
        return RectTransform::ScreenCenter(*target);
    }
    return std::nullopt;
}

Expected<Vector2> GameDump::FindObject(Engine& engine, const std::string& name) {
    bool inactive = false, notUi = false;
    const GameObject* hit = nullptr;
    const std::function<void(const GameObject&)> visit = [&](const GameObject& o) {
        if (hit) return;
        if (o.name == name) {
            if (!o.activeInHierarchy() || o.IsDestroyPending())
                inactive = true;
            else if (!o.isRect)
                notUi = true;
            else
                hit = &o;
        }
        for (std::size_t i = 0; i < o.ChildCount() && !hit; ++i) visit(*o.Child(i));
    };
    for (const Scene* scene : {engine.ActiveScene(), engine.PersistentScene()})
        for (std::size_t i = 0; scene && i < scene->RootCount() && !hit; ++i) visit(*scene->Root(i));
    if (hit) return RectTransform::ScreenCenter(*hit);
    if (notUi) return Failure("the scene object is not a UI object (it has no rectangle to tap)");
    if (inactive) return Failure("the scene object is not active");
    return Failure("no scene object has that name");
}

namespace {
// The background loop: {"playing", "paused", "muted", "volume"}; null before a scene started it.
nlohmann::ordered_json MusicJson() {
    const KSound::Entry entry = KSound::FindKAudioSource(clips::kMusic);
    const AudioSource* s = entry ? entry->Source() : nullptr;
    if (!s) return nullptr;
    return {{"playing", s->IsPlaying()}, {"paused", s->IsPaused()}, {"muted", s->Mute()}, {"volume", s->Volume()}};
}
}  // namespace

nlohmann::ordered_json GameDump::Build(Engine& engine) {
    nlohmann::ordered_json j;
    j["scene"] = engine.ActiveScene() ? engine.ActiveScene()->Name() : "";
    j["frame"] = engine.clock.frameCount;
    j["time"] = engine.clock.time;
    j["unscaledTime"] = engine.clock.unscaledTime;
    j["timeScale"] = engine.clock.timeScale;
    j["buttons"] = ButtonsJson(engine);
    j["board"] = BoardJson();
    j["progress"] = ProgressJson();
    j["windows"] = WindowsJson();
    j["toast"] = KToast::ShownText() ? nlohmann::ordered_json(*KToast::ShownText()) : nlohmann::ordered_json(nullptr);
    j["sounds"] = KSound::TakePlayed();
    auto events = nlohmann::ordered_json::array();
    if (analytics_) {
        for (const RecordedEvent& e : analytics_->TakeEvents()) {
            nlohmann::ordered_json params;
            for (const AnalyticsParam& p : e.params) params[p.key] = AnalyticsValueJson(p.value);
            events.push_back(
                {{"name", e.name}, {"params", params.is_null() ? nlohmann::ordered_json::object() : params}});
        }
    }
    j["analytics"] = events;
    j["progressBackup"] = ProgressBackupJson();
    j["ads"] = AdsJson();
    j["fade"] = FadeJson();
    j["labels"] = LabelsJson(engine);
    // The files the shares of this run wrote, by name (shares/ of the data folder).
    j["shares"] = Host::GetDevice().SharedFiles();
    j["language"] = LanguageController::Language();  // the one the game speaks: "en" or "ru"
    // The named timers: {"gift": {"time": seconds, "max": seconds, "off": full}, …}.
    auto timers = nlohmann::ordered_json::object();
    if (KTimer* kt = KTimer::Inst())
        for (const Tmr& t : kt->timers)
            timers[t.nameTimer] = {{"time", t.time.Value()}, {"max", t.maxTime}, {"off", t.isTimeOff.Value()}};
    j["timers"] = timers;
    j["music"] = MusicJson();
    // The drawing surface in pixels: the window's (it may have been resized) or the offscreen frame's.
    j["screen"] = {{"width", engine.screenSize.x}, {"height", engine.screenSize.y}};
    // The lifetime statistics as the game counts them now (the stored form).
    j["stats"] = nlohmann::ordered_json::parse(LifetimeStats::Stored().ToJson());
    // The slide-in pads by name: {"kit_pad_left": {"open": false}, …}.
    auto pads = nlohmann::ordered_json::object();
    for (KPad* pad : engine.FindAll<KPad>()) pads[pad->namePad] = {{"open", pad->isOpen.Value()}};
    j["pads"] = pads;
    // The hidden debug button: {"canHack": usable now}, null where the scene has none.
    const auto debugPanels = engine.FindAll<DebugPanel>();
    j["debug"] = debugPanels.empty() ? nlohmann::ordered_json(nullptr)
                                     : nlohmann::ordered_json{{"canHack", debugPanels.front()->isCanHack().Value()}};
    // The object pools in use: {"kit_tiles": {"items": copies there, "inUse": copies in use}, …}.
    auto pools = nlohmann::ordered_json::object();
    for (const auto& p : KPool::poolList())
        if (p) pools[p->name] = {{"items", p->Count()}, {"inUse", p->InUse()}};
    j["pools"] = pools;
    // The frame-rate label's text as drawn (--fps-label, the Kit page), or null with none shown.
    nlohmann::ordered_json fps = nullptr;
    for (Kfps* label : engine.FindAll<Kfps>())
        if (const Text* t = label->fpsText.Get(); t && label->gameObject()->activeInHierarchy()) {
            fps = t->text;
            break;
        }
    j["fpsLabel"] = fps;
    // The tutorial: "shown" the store's flag (set the moment it starts), "hints" the hint
    // pictures over the board show.
    const TutorialController* tutorial = TutorialController::Inst();
    j["tutorial"] = {{"shown", TutorialController::IsShownStored()},
                     {"hints", tutorial != nullptr && tutorial->HintsShown()}};
    // The Start scene's screens: which one shows, the settings and information panels (null
    // in a scene without a start screen).
    if (const StartScreen* start = StartScreen::Inst())
        j["start"] = {
            {"screen", start->ScreenShown()}, {"settings", start->SettingsShown()}, {"info", start->InfoCount() > 0}};
    else
        j["start"] = nullptr;
    // The splash and loading cover: whether it shows and how full its bar is.
    const LoadScreen* cover = LoadScreen::Inst();
    j["loading"] = {{"shown", cover != nullptr && cover->Shown()}, {"bar", cover ? cover->Bar() : 0.0f}};
    // Keyboard play: the cell cursor while it shows, the focused control's action.
    nlohmann::ordered_json keyboard = {{"cursor", nullptr}, {"focus", nullptr}};
    if (const KeyboardPlay* keys = KeyboardPlay::Inst()) {
        if (auto c = keys->Cursor()) keyboard["cursor"] = {c->x, c->y};
        if (auto f = keys->Focus()) keyboard["focus"] = *f;
    }
    j["keyboard"] = keyboard;
    // The accessibility options as they stand.
    j["accessibility"] = {{"colorBlind", Accessibility::colorBlind().Value()},
                          {"highContrast", Accessibility::highContrast().Value()},
                          {"reducedMotion", Accessibility::reducedMotion().Value()},
                          {"largerText", Accessibility::largerText().Value()}};
    return j;
}
