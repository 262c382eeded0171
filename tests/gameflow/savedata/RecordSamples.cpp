/*
 * Turns progress records into JSON and back, compares them, and makes random ones for round-trip
 * tests. RandomRecord fills a DataSave directly; RandomWildJson starts from the JSON of such a
 * record and edits it into shapes a DataSave does not produce by itself. The random helpers draw
 * from the caller's one generator, so adding, dropping or moving a draw changes what a given seed
 * yields from there on.
 */
#include "RecordSamples.h"

#include "gameflow/DataSaveCodec.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>

using nlohmann::json;

namespace {

std::string Hex8(std::uint32_t bits) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08X", bits);
    return buf;
}

// Favours the edges: the two limits, -1 and an arbitrary bit pattern get about a sixth of the
// draws each, and the remaining third falls in 0 to 2999.
std::int32_t AnyInt(std::mt19937& rng) {
    switch (rng() % 6) {
        case 0: return std::numeric_limits<std::int32_t>::min();
        case 1: return std::numeric_limits<std::int32_t>::max();
        case 2: return -1;
        case 3: return static_cast<std::int32_t>(rng());
        default: return static_cast<std::int32_t>(rng() % 3000);
    }
}

template <class T, class Gen> RecordList<T> RandomList(std::mt19937& rng, int maxCount, Gen gen) {
    // The count runs from 0 to maxCount inclusive; a maxCount of 0 takes the remainder by 1 and so
    // gives an empty list.
    int count = static_cast<int>(rng() % static_cast<unsigned>(maxCount + 1));
    RecordList<T> grown;
    for (int i = 0; i < count; ++i) grown.Add(gen());
    switch (rng() % 4) {
        case 0: return grown;  // as the game builds them
        case 1: return RecordList<T>::CopyOf(grown);
        default: {
            // The capacity never falls below the count. With 6 items it is 6 to 17, or in about
            // one draw of five 6 to 305; the next line sometimes forces an exact fit.
            std::int32_t capacity = count + static_cast<std::int32_t>(rng() % (rng() % 5 == 0 ? 300 : 12));
            if (rng() % 6 == 0) capacity = count;
            return RecordList<T>::Stored(grown.Items(), capacity, AnyInt(rng));
        }
    }
}

}  // namespace

JsonRecord RecordFromJson(const json& j) {
    auto r = RecordJson::FromJson(j, RecordJson::Form::Formatter);
    if (!r) throw std::runtime_error(r.Reason());
    return std::move(r).Value();
}

json RecordToJson(const DataSave& d, std::string_view library) {
    // Printing and parsing again leaves a plain json value, holding just what the printed text
    // holds.
    return json::parse(RecordJson::ToJson(d, std::string(library)).dump());
}

bool SameRecord(const DataSave& a, const DataSave& b) { return RecordDifference(a, b).empty(); }

std::string RecordDifference(const DataSave& a, const DataSave& b) {
    DataSave x = a, y = b;
    std::uint32_t bx = std::bit_cast<std::uint32_t>(a.adsShowK), by = std::bit_cast<std::uint32_t>(b.adsShowK);
    if (bx != by) return "adsShowK bits " + Hex8(bx) + " vs " + Hex8(by);
    // The bits are known to be equal here, so the float is zeroed in both copies. Otherwise a NaN,
    // which is unequal to itself, would make two identical records differ.
    x.adsShowK = y.adsShowK = 0;
    if (x == y) return "";
    return RecordToJson(a, "").dump() + "\n  vs\n" + RecordToJson(b, "").dump();
}

DataSave RandomRecord(std::mt19937& rng) {
    DataSave d;
    d.version = rng() % 8 == 0 ? AnyInt(rng) : 1;
    for (std::int32_t* f :
         {&d.countLaunch, &d.boost1, &d.boost2, &d.bestScore, &d.score, &d.lastScore, &d.lastPastNumFigures})
        *f = AnyInt(rng);
    for (bool* f : {&d.isContinueGame, &d.isBackMoveNow, &d.isCanContinueScreen}) *f = rng() % 2 == 0;
    static constexpr std::int32_t kIds[] = {0, 100, 101, 200, 203, 301, 402, 500, 601, 700};
    d.idFigures = RandomList<std::int32_t>(rng, 6, [&] { return rng() % 5 == 0 ? AnyInt(rng) : kIds[rng() % 10]; });
    auto block = [&] {
        return rng() % 10 == 0
            ? BlockData(AnyInt(rng), AnyInt(rng))
            : BlockData(static_cast<std::int32_t>(rng() % 10), static_cast<std::int32_t>(rng() % 10));
    };
    // A third of the records get a maximum of 0 and so an empty list; the others hold up to 100
    // blocks.
    d.blocksCurrent = RandomList<BlockData>(rng, rng() % 3 == 0 ? 0 : 100, block);
    d.blocksPrevious = RandomList<BlockData>(rng, rng() % 3 == 0 ? 0 : 100, block);
    switch (rng() % 4) {
        case 0: d.adsShowK = std::bit_cast<float>(static_cast<std::uint32_t>(rng())); break;  // NaNs included
        case 1: d.adsShowK = 1.0f; break;
        // Steps of a hundredth from 0.5 to 4.0, as the remainder runs from 0 to 350.
        default: d.adsShowK = 0.5f + static_cast<float>(rng() % 351) / 100.0f; break;
    }
    return d;
}

json RandomWildJson(std::mt19937& rng) {
    json j = RecordToJson(RandomRecord(rng), DataSaveCodec::kLibrary);
    if (rng() % 3 == 0) j["typeFormat"] = "TypesWhenNeeded";
    // Stale slots after the count, and null blocks inside it; capacities grow to fit.
    auto stretch = [&](json& list, bool blocks) {
        json& items = list["items"];
        // The position is below the size, so the null lands before an existing item and never at
        // the end.
        if (blocks && !items.empty() && rng() % 3 == 0)
            items.insert(items.begin() + static_cast<std::ptrdiff_t>(rng() % items.size()), nullptr);
        if (rng() % 3 == 0) {
            json tail = json::array();
            for (unsigned i = 0, n = 1 + rng() % 4; i < n; ++i)
                tail.push_back(blocks ? (rng() % 2 ? json(nullptr) : json::array({rng() % 10, rng() % 10}))
                                      : json(static_cast<int>(rng() % 800)));
            list["tail"] = tail;
        }
        // The tail takes up capacity too: 5 items and a tail of 3 raise a capacity of 6 to 8.
        std::size_t need = items.size() + (list.contains("tail") ? list["tail"].size() : 0);
        if (list["capacity"].get<std::size_t>() < need) list["capacity"] = need;
    };
    stretch(j["idFigures"], false);
    stretch(j["blocksCurrent"], true);
    switch (rng() % 5) {
        case 0: j["blocksPrevious"] = json{{"sameAs", "blocksCurrent"}}; break;
        case 1: {  // share some blocks of the current list
            json& prev = j["blocksPrevious"]["items"];
            const json& cur = j["blocksCurrent"]["items"];
            // The current list must already be stretched, because a null inserted later would
            // shift the indexes that sameAs names.
            for (std::size_t i = 0; i < cur.size(); ++i) {
                if (cur[i].is_null() || rng() % 2 != 0) continue;
                json b = cur[i];
                b["sameAs"] = "blocksCurrent[" + std::to_string(i) + "]";
                prev.insert(prev.begin() + static_cast<std::ptrdiff_t>(rng() % (prev.size() + 1)), b);
            }
            // Stretching after the shared blocks went in lets the capacity cover them as well.
            stretch(j["blocksPrevious"], true);
            break;
        }
        default: stretch(j["blocksPrevious"], true); break;
    }
    if (rng() % 8 == 0) j["idFigures"] = nullptr;
    if (rng() % 8 == 0) j["blocksPrevious"] = nullptr;
    return j;
}
