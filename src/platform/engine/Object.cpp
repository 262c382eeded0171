#include "platform/engine/Object.h"

#include <vector>

namespace {
// The registry lives for the process: handles may outlive an engine run (a test holding
// a Ref after teardown), and they must still answer "dead" rather than dangle.
struct Registry {
    struct Slot {
        uint32_t generation = 1;
        bool alive = false;
    };
    std::vector<Slot> slots{Slot{}};  // index 0 is never used
    std::vector<uint32_t> freeList;
    std::size_t live = 0;

    ObjectId Acquire() {
        uint32_t index;
        if (!freeList.empty()) {
            index = freeList.back();
            freeList.pop_back();
        } else {
            index = static_cast<uint32_t>(slots.size());
            slots.push_back({});
        }
        slots[index].alive = true;
        ++live;
        return {index, slots[index].generation};
    }
    void Release(ObjectId id) {
        Slot& s = slots[id.index];
        s.alive = false;
        ++s.generation;
        if (s.generation == 0) s.generation = 1;
        freeList.push_back(id.index);
        --live;
    }
};

Registry& Reg() {
    static Registry r;
    return r;
}
}  // namespace

Object::Object() : id_(Reg().Acquire()) {}
Object::Object(const Object&) : id_(Reg().Acquire()) {}
Object& Object::operator=(const Object&) { return *this; }
Object::~Object() { Reg().Release(id_); }

bool Object::Alive(ObjectId id) {
    const Registry& r = Reg();
    return id.index != 0 && id.index < r.slots.size() && r.slots[id.index].alive &&
        r.slots[id.index].generation == id.generation;
}

std::size_t Object::LiveCount() { return Reg().live; }
