// The analytics seam: game code reports custom events (a name and a few typed values)
// through Analytics::Send; the app picks where they go by setting the process-wide sink.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

// A value of an event entry. Brace-initialisation picks the type exactly: true is a bool,
// 5 an int32_t, 1.5f a float, "text" a string (a double does not convert, on purpose: the
// game's values are 32-bit).
using AnalyticsValue = std::variant<bool, std::int32_t, float, std::string>;

struct AnalyticsParam {
    std::string key;
    AnalyticsValue value;

    bool operator==(const AnalyticsParam&) const = default;
};

// The entries of one event, in the order the caller gave them. Keys are expected to be
// unique; a repeated key is passed on as it stands.
using AnalyticsParams = std::vector<AnalyticsParam>;

// Where events go. A backend promises:
// - CustomEvent never throws and never blocks for long (it runs on the game's thread);
// - failures (disk full, no network) are logged once and the game goes on;
// - it may be called from any thread (the ad SDK reports from its worker threads).
class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    virtual void CustomEvent(const std::string& name, const AnalyticsParams& params) = 0;
};

// The process-wide access point. With no sink set, events are dropped silently.
class Analytics {
public:
    // Sends one event to the current sink, e.g. Analytics::Send("click", {{"share", true}}).
    static void Send(const std::string& name, const AnalyticsParams& params = {});

    // Replaces the current sink (nullptr: back to dropping events). The sink is shared so
    // that an event being delivered on another thread keeps its sink alive.
    static void SetSink(std::shared_ptr<AnalyticsSink> sink);
    static std::shared_ptr<AnalyticsSink> Sink();

    // Forgets the sink; part of tearing the engine's process-wide state down.
    static void Reset() { SetSink(nullptr); }
};
