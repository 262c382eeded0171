#include "app/GameDump.h"

#include "gameflow/ProgressManager.h"
#include "platform/analytics/recording/RecordingSink.h"
#include "platform/engine/Engine.h"
#include "save/RecordJson.h"

namespace {
nlohmann::ordered_json AnalyticsValueJson(const AnalyticsValue& v) {
    return std::visit([](const auto& x) { return nlohmann::ordered_json(x); }, v);
}

// The record's members by their names; lists as plain arrays.
nlohmann::ordered_json ProgressJson() {
    ProgressManager* pm = ProgressManager::Inst();
    if (!pm) return nullptr;
    nlohmann::ordered_json full = RecordJson::ToJson(pm->ds, std::string(DataSaveCodec::kLibrary));
    nlohmann::ordered_json out;
    for (auto& [key, value] : full.items()) {
        if (key == "library" || key == "adsShowKBits") continue;
        out[key] = value.is_object() && value.contains("items") ? value["items"] : value;
    }
    return out;
}
}  // namespace

nlohmann::ordered_json GameDump::Build(Engine& engine) {
    nlohmann::ordered_json j;
    j["scene"] = engine.ActiveScene() ? engine.ActiveScene()->Name() : "";
    j["frame"] = engine.clock.frameCount;
    j["time"] = engine.clock.time;
    j["unscaledTime"] = engine.clock.unscaledTime;
    j["timeScale"] = engine.clock.timeScale;
    j["buttons"] = nlohmann::ordered_json::array();
    j["board"] = nullptr;
    j["progress"] = ProgressJson();
    j["windows"] = nlohmann::ordered_json::object();
    j["toast"] = nullptr;
    j["sounds"] = nlohmann::ordered_json::array();
    auto events = nlohmann::ordered_json::array();
    if (analytics_) {
        for (const RecordedEvent& e : analytics_->TakeEvents()) {
            nlohmann::ordered_json params;
            for (const AnalyticsParam& p : e.params) params[p.key] = AnalyticsValueJson(p.value);
            events.push_back({{"name", e.name}, {"params", params.is_null() ? nlohmann::ordered_json::object() : params}});
        }
    }
    j["analytics"] = events;
    return j;
}
