// `dump FILE` of the script driver: the running game as one JSON object. Its top-level
// keys are what outside scripts read, so they stay: scene, frame, time, unscaledTime,
// timeScale, buttons, board, progress, windows, toast, sounds, analytics, progressBackup,
// ads, fade, labels, shares, language
// (newer keys go last). A part of the game that does not exist (yet, or in this scene)
// shows as null or empty.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Expected.h"
#include "platform/engine/Math.h"
#include <nlohmann/json.hpp>

class Engine;
class RecordingSink;

class GameDump {
public:
    // `analytics` receives a copy of every event; each dump lists those since the last one.
    explicit GameDump(std::shared_ptr<RecordingSink> analytics) : analytics_(std::move(analytics)) {}
    nlohmann::ordered_json Build(Engine& engine);
    // The screen centre of the first active button with that action (and id, if given).
    static std::optional<Vector2> FindButton(Engine& engine, const std::string& action, std::optional<int> id);
    // The screen centre of the first active UI object of that name in the active scene or
    // among the objects kept across scenes (where a script taps a toggle, a field, a star);
    // otherwise why not: no such object, only inactive ones, or not a UI object.
    static Expected<Vector2> FindObject(Engine& engine, const std::string& name);

private:
    std::shared_ptr<RecordingSink> analytics_;
};
