// A component that writes every life-cycle call it gets into a shared journal.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"

// Recorders hold a plain pointer to it and write to it from OnDestroy, so it has to outlive them
// and the engine that destroys them.
struct Journal {
    std::vector<std::string> lines;
    void Add(const std::string& s) { lines.push_back(s); }
    std::vector<std::string> Take() {
        auto out = std::move(lines);
        // A moved-from vector is valid but its contents are unspecified; clearing it makes sure
        // the next lines start from empty.
        lines.clear();
        return out;
    }
};

class Recorder : public Component {
public:
    Journal* journal = nullptr;
    std::string tag;
    std::function<void(Recorder&)> onUpdate;  // optional action inside Update

    Recorder(Journal* j, std::string t) : journal(j), tag(std::move(t)) {}
    // The copy shares the journal pointer, tag and onUpdate action, so its lines cannot be told
    // from the original's.
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Recorder>(*this); }
    void OnApplicationPause(bool p) override { Log(p ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { Log("Quit"); }

protected:
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void Update() override {
        // Logged before the action runs, so calls the action causes appear after the Update that
        // caused them.
        Log("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }

private:
    void Log(const char* what) { journal->Add(tag + "." + what); }
};

using Lines = std::vector<std::string>;
