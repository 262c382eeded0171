// The named count-up timers of the game ("gift", "ads_coin"): they count seconds of game
// time while the game runs and, through the wall clock (Host::Clock()), catch up with the
// time the app was closed or in the background. Each counts up to an optional maximum;
// reaching it raises the timer's observable isTimeOff, which a screen uses to offer a
// gift or a rewarded bonus.
//
// One KTimer per engine run: the first one found among the loaded scenes survives scene
// changes; a copy arriving with a later scene removes itself (and does nothing before it
// goes). It loads the timers whenever it is enabled (the start) and when the app comes
// back from the background, and stores them when the app goes to the background or quits.
//
// Stored, as plain keys of the store: "timer_" + name, a float, the timer's seconds at the
// last save; "last_timer", a string, the wall-clock reading of that save in milliseconds
// counted from 1970-01-01 08:00:00 UTC (see TimeInMillisecondsDouble), written as decimal
// text with "." whatever the device's number format, and read with "." or ",", so a
// language change between two runs does not misread it.
//
// Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/rx/Property.h"

// One named timer.
struct Tmr {
    std::string nameTimer;
    bool isOnlyInGame = false;            // no catch-up on load: it advances only while the game runs
    bool isCanGo = true;                  // counts every frame; false freezes it (loads still apply)
    bool isStartMaxTimer = false;         // a timer never stored starts at its maximum
    float maxTime = -1;                   // seconds; 0 or less: no maximum
    rx::Property<float> time{0.0f};       // seconds counted so far; not clamped to maxTime
    rx::Property<bool> isTimeOff{false};  // maxTime > 0 and time >= maxTime

    bool Full() const { return maxTime > 0 && time.Value() >= maxTime; }
};

class KTimer : public Component {
public:
    // The store keys.
    static constexpr const char* kKeyPrefix = "timer_";
    static constexpr const char* kLastTimeKey = "last_timer";
    // The wall-clock reading's origin: 1970-01-01 08:00:00 UTC, in Unix milliseconds. Only
    // differences of readings matter, but the stored reading carries this origin.
    static constexpr double kOriginMs = 28'800'000;

    // The game's timers and why they are set as they are (a casual player: sessions of a
    // few minutes, a few sessions a day). A new KTimer object in the active scene carrying
    // them; it keeps itself across scene changes.
    static std::vector<Tmr> GameTimers();
    static KTimer* CreateGameTimers();

    // The live instance, else the first loaded one (inactive included; templates skipped).
    static KTimer* Inst();

    // Configured before the object is enabled; names are unique. The list is not resized
    // afterwards, so the pointers handed out below stay valid for the component's life.
    std::vector<Tmr> timers;
    double currentTime = 0;  // the clock at the last frame or load (TimeInMillisecondsDouble)
    double lastTime = 0;     // the clock of the last save, as the last load read it
    float deltaTime = 0;     // the catch-up in seconds of the last load

    // Lookups by name (exact match); none (and a log line) for a name no timer has, and
    // then nothing changes.
    Tmr* GetTimer(std::string_view nameTmr);
    // Sets the time; isTimeOff follows at the timer's next frame update.
    Tmr* SetTimer(std::string_view nameTmr, float timeInSecond);
    // Sets the time to 0 and stores the timers at once, so that a later load (the app
    // coming back, the shop opening) cannot bring back the full timer that was just taken.
    // isTimeOff follows at the timer's next frame update.
    Tmr* ResetTimer(std::string_view nameTmr);
    // Sets the maximum and recomputes isTimeOff at once.
    Tmr* SetMaxTimer(std::string_view nameTmr, float max);

    // Every timer = its stored seconds + the wall-clock time since the last save (none for
    // isOnlyInGame timers, none when the clock was set back); progress in memory since
    // that save is replaced.
    void LoadTimers();
    // Stores every timer and the clock reading of the last frame or load.
    void SaveTimers();

    // The wall clock in milliseconds from 1970-01-01 08:00:00 UTC.
    static double TimeInMillisecondsDouble();
    // The stored form of a reading: at most 15 significant digits, "." as the separator.
    static std::string FormatStoredTime(double ms);
    // A stored reading with "." or "," as the separator; none for text that is not one.
    static std::optional<double> ParseStoredTime(std::string_view text);
    // Game seconds until what a counting timer shows as "mm:ss" changes: the next whole
    // second of its count or of the time it has left (just past it).
    static double SecondsToNextWhole(const Tmr& t);

    std::unique_ptr<Component> Clone() const override { return std::make_unique<KTimer>(*this); }
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    bool IsTheInstance();
};
