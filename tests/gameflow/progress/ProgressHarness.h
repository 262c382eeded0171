// A tiny game for the progress store: an engine run on a given store, a board with blocks
// and the two offered figures, a progress store, and the analytics events it sent.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "board/Block.h"
#include "board/FieldController.h"
#include "board/Figure.h"
#include "gameflow/DataSaveCodec.h"
#include "gameflow/ProgressManager.h"
#include "platform/analytics/recording/RecordingSink.h"
#include "platform/engine/Engine.h"
#include "platform/host/Host.h"
#include "platform/store/KeyValueStore.h"

// The key ProgressManager uses by default; tests seed a record under it before Init and read back
// what was saved.
inline const std::string kKey{ProgressManager::kDefaultDataName};

// A figure for each id the tests deal; only the id matters to the progress store.
inline const Figure* FigureOf(int id) {
    // The list lasts for the whole program and unique_ptr keeps a figure's address when the vector
    // grows, so a pointer handed out stays good from one test to the next.
    static std::vector<std::unique_ptr<Figure>> figures;
    for (const auto& f : figures)
        if (f->id == id) return f.get();
    figures.push_back(std::make_unique<Figure>(Figure{id, {}}));
    return figures.back().get();
}

// Line ends are cut off because the codec refuses Base64 with a newline after it. A missing file
// fails the expectation and gives an empty string.
inline std::string FixtureText(const std::string& name) {
    std::ifstream in(std::string(MB_FIXTURE_DIR) + "/nrbf/" + name + ".b64", std::ios::binary);
    std::string s(std::istreambuf_iterator<char>(in), {});
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    EXPECT_FALSE(s.empty()) << "fixture " << name;
    return s;
}

// A text that cannot be decoded fails the test here, and the caller goes on with a default record.
inline DataSave Decode(const std::string& text) {
    auto d = DataSaveCodec::FromBase64(text);
    EXPECT_TRUE(d.Ok()) << d.Reason();
    return d.Ok() ? d->record : DataSave{};
}

inline DataSave Stored(const KeyValueStore& store, const std::string& key = kKey) {
    return Decode(store.GetString(key));
}

class TinyGame {
public:
    // The host holds a plain pointer to the store, so the store must outlive the game. Init is
    // left to the test, which can seed the store or start capturing the log first.
    explicit TinyGame(KeyValueStore& store) {
        Host::Get().store = &store;
        Analytics::SetSink(sink);
        field = GameObject::Create("Field")->AddComponent<FieldController>();
        progress = GameObject::Create("Progress")->AddComponent<ProgressManager>();
    }

    // The order of the cells becomes the order of field->blocks, and so the order in which tests
    // expect the saved board.
    void SetBoard(const std::vector<Vector2Int>& cells) {
        for (const Ref<Block>& b : field->blocks)
            if (b) engine.DestroyImmediate(b->gameObject());
        field->blocks.clear();
        for (Vector2Int c : cells) {
            Block* b = GameObject::Create("Block", field->gameObject())->AddComponent<Block>();
            b->pos = c;
            field->blocks.emplace_back(b);
        }
    }
    void Offer(int slot0, int slot1) { field->haveFigures = {FigureOf(slot0), FigureOf(slot1)}; }

    // As the first member it is destroyed last, after the sink.
    Engine engine{EngineOptions{1}};
    std::shared_ptr<RecordingSink> sink = std::make_shared<RecordingSink>();
    FieldController* field = nullptr;
    ProgressManager* progress = nullptr;
};

inline std::vector<BlockData> Blocks(const std::vector<Vector2Int>& cells) {
    std::vector<BlockData> out;
    for (Vector2Int c : cells) out.emplace_back(c.x, c.y);
    return out;
}
