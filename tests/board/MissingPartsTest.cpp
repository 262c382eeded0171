// The board's one policy for a part it needs that the scene lacks (an Inst() that finds
// nothing): the step is skipped, and the first miss of each kind is logged.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "board/BoostController.h"
#include "board/FieldController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace {
TEST(MissingParts, ABoardWithoutGridOrRecordSkipsEachStepAndLogsEachMissOnce) {
    LogCapture log;
    Engine engine{EngineOptions{1}};
    GameObject* obj = GameObject::Create("board");
    auto* board = obj->AddComponent<FieldController>();
    auto* boosts = obj->AddComponent<BoostController>();
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"set-up", [&] { board->Init(); }},
        {"full lines", [&] { board->FindLineBlockRemove(); }},
        {"lose check", [&] { board->CheckLose(); }},
        {"border", [&] { board->ClearBlocksAround(); }},
        {"boost move", [&] { board->PrepareSlotZeroMove(); }},
        {"boost set-up", [&] { boosts->Init(); }},
        {"boost buttons", [&] { boosts->ViewBoostBtn(); }},
    };
    for (int round = 0; round < 2; ++round)
        for (const auto& [what, step] : steps) {
            SCOPED_TRACE(what);
            step();
        }
    for (int i = 0; i < 3; ++i) engine.Step(1.0 / 60);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No progress record"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No board grid"));
    EXPECT_EQ(log.Count(LogLevel::Error), 2u) << "one line per missing kind, however often it is missed";
    EXPECT_TRUE(board->blocks.empty());
}
}  // namespace
