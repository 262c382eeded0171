#include "services/KTimer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "platform/clock/WallClock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/host/Host.h"
#include "platform/store/KeyValueStore.h"

namespace {
Tmr MakeTimer(std::string name, float maxTime, bool startFull) {
    Tmr t;
    t.nameTimer = std::move(name);
    t.maxTime = maxTime;
    t.isStartMaxTimer = startFull;
    return t;
}

void NoSuchTimer(std::string_view name) {
    Log::Error("Таймера с именем <b>" + std::string(name) + ">/b> не существует");
}
}  // namespace

std::vector<Tmr> KTimer::GameTimers() {
    std::vector<Tmr> list;
    // The gift: a few free boosts every 15 minutes. A casual player plays sessions of a
    // few minutes, a few times a day: 15 minutes brings about one gift in a longer
    // session and a ready one after any break, without boosts becoming so plentiful that
    // the board stops being a puzzle. The timer does not pile up gifts, so a longer wait
    // would only make a returning player wait; it starts full, so the first start greets
    // the player with a gift.
    list.push_back(MakeTimer("gift", 15 * 60, true));
    // The shop's rewarded coins: a cool-down of 5 minutes between two videos, so that
    // advertising never takes over a session; ready at the first start.
    list.push_back(MakeTimer("ads_coin", 5 * 60, true));
    return list;
}

KTimer* KTimer::CreateGameTimers() {
    Engine::BuildScope scope;  // Awake and OnEnable once the timers are in place
    GameObject* obj = GameObject::Create("KTimer", nullptr);
    auto* timer = obj->AddComponent<KTimer>();
    timer->timers = GameTimers();
    return timer;
}

KTimer* KTimer::Inst() { return FindInstance<KTimer, InstLookup::AllLoaded>(); }

bool KTimer::IsTheInstance() { return Inst() == this; }

void KTimer::Awake() {
    if (IsTheInstance())
        Engine::Current().DontDestroyOnLoad(gameObject());
    else
        Destroy(gameObject());
}

void KTimer::OnEnable() {
    if (IsTheInstance()) LoadTimers();
}

void KTimer::OnApplicationPause(bool paused) {
    if (!IsTheInstance()) return;
    if (paused)
        SaveTimers();
    else
        LoadTimers();
}

void KTimer::OnApplicationQuit() {
    if (IsTheInstance()) SaveTimers();
}

void KTimer::Update() {
    if (!IsTheInstance()) return;
    currentTime = TimeInMillisecondsDouble();
    // Game time: at a time scale of 0 (a window open) the timers stand still.
    Engine& engine = Engine::Current();
    const float dt = engine.clock.deltaTime;
    double nextWhole = Engine::kNoWake;
    for (Tmr& t : timers) {
        if (!t.isCanGo || t.Full()) continue;
        t.time.SetValue(t.time.Value() + dt);
        t.isTimeOff.SetValue(t.Full());
        if (!t.Full()) nextWhole = std::min(nextWhole, SecondsToNextWhole(t));
    }
    // A counting timer is shown as "mm:ss": an idle window steps again when that changes.
    if (nextWhole < Engine::kNoWake) engine.RequestWakeAt(engine.UnscaledTimeAtGameTime(engine.clock.time + nextWhole));
}

double KTimer::SecondsToNextWhole(const Tmr& t) {
    constexpr double kPast = 1e-3;  // land just past the boundary, never just before it
    const double counted = t.time.Value();
    double next = std::floor(counted) + 1 - counted;
    if (t.maxTime > 0) {
        const double left = t.maxTime - counted;
        const double part = left - std::floor(left);
        next = std::min(next, part > kPast ? part : 1.0);
    }
    return next + kPast;
}

Tmr* KTimer::GetTimer(std::string_view nameTmr) {
    for (Tmr& t : timers)
        if (t.nameTimer == nameTmr) return &t;
    NoSuchTimer(nameTmr);
    return nullptr;
}

Tmr* KTimer::SetTimer(std::string_view nameTmr, float timeInSecond) {
    Tmr* t = GetTimer(nameTmr);
    if (t) t->time.SetValue(timeInSecond);
    return t;
}

Tmr* KTimer::ResetTimer(std::string_view nameTmr) {
    Tmr* t = SetTimer(nameTmr, 0);
    // Stored at once: otherwise the next load would bring the stored full timer back and
    // the gift could be taken a second time.
    if (t) SaveTimers();
    return t;
}

Tmr* KTimer::SetMaxTimer(std::string_view nameTmr, float max) {
    Tmr* t = GetTimer(nameTmr);
    if (t) {
        t->maxTime = max;
        t->isTimeOff.SetValue(t->Full());
    }
    return t;
}

void KTimer::LoadTimers() {
    KeyValueStore& store = Host::Store();
    currentTime = TimeInMillisecondsDouble();
    const std::string stored = store.GetString(kLastTimeKey, FormatStoredTime(currentTime));
    if (auto parsed = ParseStoredTime(stored)) {
        lastTime = *parsed;
    } else {
        lastTime = 0;
        Log::Warning("Timers: the stored time of the last save (\"" + stored +
                     "\") is not a number; the timers catch up from the clock's origin");
    }
    // A clock set back since the save gives no catch-up: no timer goes backwards.
    deltaTime = std::max(0.0f, static_cast<float>(currentTime - lastTime) / 1000.0f);
    for (Tmr& t : timers) {
        const std::string key = kKeyPrefix + t.nameTimer;
        const float catchUp = t.isOnlyInGame ? 0.0f : deltaTime;
        float base = store.GetFloat(key, t.time.Value());
        if (!std::isfinite(base)) {
            Log::Warning("Timers: the stored value of \"" + t.nameTimer + "\" is not a number; it keeps " +
                         std::to_string(t.time.Value()) + " s");
            base = std::isfinite(t.time.Value()) ? t.time.Value() : 0.0f;
        }
        float value = base + catchUp;
        if (t.isStartMaxTimer && !store.HasKey(key)) value = t.maxTime;
        t.time.SetValue(value);
        t.isTimeOff.SetValue(t.Full());
    }
}

void KTimer::SaveTimers() {
    KeyValueStore& store = Host::Store();
    for (const Tmr& t : timers) store.SetFloat(kKeyPrefix + t.nameTimer, t.time.Value());
    store.SetString(kLastTimeKey, FormatStoredTime(currentTime));
}

double KTimer::TimeInMillisecondsDouble() { return static_cast<double>(Host::Clock().NowMs()) - kOriginMs; }

std::string KTimer::FormatStoredTime(double ms) {
    // to_chars does not look at the locale: "." whatever the device's number format.
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, ms, std::chars_format::general, 15);
    if (ec != std::errc()) return "0";
    return std::string(buf, end);
}

std::optional<double> KTimer::ParseStoredTime(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return std::nullopt;
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    // Earlier saves wrote the device's separator: "1704038400000,5" on a Russian phone.
    std::string s(text);
    const auto comma = s.find(',');
    if (comma != std::string::npos) {
        if (s.find('.') != std::string::npos || s.find(',', comma + 1) != std::string::npos) return std::nullopt;
        s[comma] = '.';
    }
    double value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}
