#include "RecordJson.h"

#include "gameflow/DataSaveCodec.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>

using nlohmann::json;

namespace {

std::int32_t Int(const json& j, const char* key, std::int32_t dflt) {
    return j.contains(key) ? j.at(key).get<std::int32_t>() : dflt;
}

bool Bool(const json& j, const char* key, bool dflt) { return j.contains(key) ? j.at(key).get<bool>() : dflt; }

float Float(const json& j) {
    if (j.contains("adsShowKBits")) {
        std::string s = j.at("adsShowKBits").get<std::string>();
        return std::bit_cast<float>(static_cast<std::uint32_t>(std::stoul(s.substr(2), nullptr, 16)));
    }
    if (!j.contains("adsShowK")) return 1.0f;
    const json& v = j.at("adsShowK");
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        if (s == "NaN") return std::numeric_limits<float>::quiet_NaN();
        if (s == "Infinity") return std::numeric_limits<float>::infinity();
        if (s == "-Infinity") return -std::numeric_limits<float>::infinity();
        throw std::runtime_error("adsShowK: " + s);
    }
    // Through the text, so "1.05" gives the float nearest to 1.05, not a double's rounding.
    std::string text = v.dump();
    float f = 0;
    std::from_chars(text.data(), text.data() + text.size(), f);
    return f;
}

// Items, capacity and counter of a list in any of its JSON forms.
template <class T, class ItemFn> RecordList<T> List(const json& v, ItemFn item) {
    if (v.is_null()) return {};
    const json& items = v.is_array() ? v : v.value("items", json::array());
    RecordList<T> grown;
    std::vector<T> kept;
    for (const json& e : items) {
        grown.Add(T{});  // capacity as adding every slot, null ones included, gives
        if (auto t = item(e)) kept.push_back(*t);
    }
    std::int32_t capacity = grown.Capacity();
    std::int32_t version = static_cast<std::int32_t>(items.size());
    if (v.is_object()) {
        capacity = v.value("capacity", capacity);
        version = v.value("_version", version);
    }
    return RecordList<T>::Stored(std::move(kept), capacity, version);
}

std::optional<BlockData> Block(const json& e) {
    if (e.is_null()) return std::nullopt;
    if (e.is_array()) return BlockData(e.at(0).get<std::int32_t>(), e.at(1).get<std::int32_t>());
    return BlockData(e.at("posX").get<std::int32_t>(), e.at("posY").get<std::int32_t>());
}

std::optional<std::int32_t> IntItem(const json& e) { return e.get<std::int32_t>(); }

std::string Hex8(std::uint32_t bits) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08X", bits);
    return buf;
}

json FloatJson(float f) {
    if (std::isnan(f)) return "NaN";
    if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, f);  // the shortest text that reads back
    return json::parse(std::string(buf, res.ptr));
}

template <class T, class ItemFn> json ListJson(const RecordList<T>& l, ItemFn item) {
    json items = json::array();
    for (const T& t : l) items.push_back(item(t));
    return json{{"capacity", l.Capacity()}, {"_version", l.Version()}, {"items", std::move(items)}};
}

json BlockJson(const BlockData& b) { return json{{"posX", b.posX}, {"posY", b.posY}}; }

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
    int count = static_cast<int>(rng() % static_cast<unsigned>(maxCount + 1));
    RecordList<T> grown;
    for (int i = 0; i < count; ++i) grown.Add(gen());
    switch (rng() % 4) {
        case 0: return grown;  // as the game builds them
        case 1: return RecordList<T>::CopyOf(grown);
        default: {
            std::int32_t capacity = count + static_cast<std::int32_t>(rng() % (rng() % 5 == 0 ? 300 : 12));
            if (rng() % 6 == 0) capacity = count;
            return RecordList<T>::Stored(grown.Items(), capacity, AnyInt(rng));
        }
    }
}

}  // namespace

JsonRecord RecordFromJson(const json& j) {
    JsonRecord r;
    DataSave& d = r.record;
    r.library = j.value("library", std::string(DataSaveCodec::kLibrary));
    r.untyped = j.value("typeFormat", std::string()) == "TypesWhenNeeded";
    d.version = Int(j, "version", 1);
    d.countLaunch = Int(j, "countLaunch", 1);
    d.boost1 = Int(j, "boost1", 3);
    d.boost2 = Int(j, "boost2", 3);
    d.bestScore = Int(j, "bestScore", 0);
    d.score = Int(j, "score", 0);
    d.lastScore = Int(j, "lastScore", 0);
    d.isContinueGame = Bool(j, "isContinueGame", true);
    if (j.contains("idFigures")) d.idFigures = List<std::int32_t>(j.at("idFigures"), IntItem);
    d.lastPastNumFigures = Int(j, "lastPastNumFigures", 0);
    d.isBackMoveNow = Bool(j, "isBackMoveNow", false);
    d.isCanContinueScreen = Bool(j, "isCanContinueScreen", true);
    if (j.contains("blocksCurrent")) d.blocksCurrent = List<BlockData>(j.at("blocksCurrent"), Block);
    if (j.contains("blocksPrevious")) {
        const json& p = j.at("blocksPrevious");
        d.blocksPrevious = p.is_object() && p.contains("sameAs") ? d.blocksCurrent : List<BlockData>(p, Block);
    }
    d.adsShowK = Float(j);
    return r;
}

json RecordToJson(const DataSave& d, std::string_view library) {
    json j = json::object();
    j["library"] = std::string(library);
    j["version"] = d.version;
    j["countLaunch"] = d.countLaunch;
    j["boost1"] = d.boost1;
    j["boost2"] = d.boost2;
    j["bestScore"] = d.bestScore;
    j["score"] = d.score;
    j["lastScore"] = d.lastScore;
    j["isContinueGame"] = d.isContinueGame;
    j["idFigures"] = ListJson(d.idFigures, [](std::int32_t v) { return json(v); });
    j["lastPastNumFigures"] = d.lastPastNumFigures;
    j["isBackMoveNow"] = d.isBackMoveNow;
    j["isCanContinueScreen"] = d.isCanContinueScreen;
    j["blocksCurrent"] = ListJson(d.blocksCurrent, BlockJson);
    j["blocksPrevious"] = ListJson(d.blocksPrevious, BlockJson);
    j["adsShowK"] = FloatJson(d.adsShowK);
    j["adsShowKBits"] = Hex8(std::bit_cast<std::uint32_t>(d.adsShowK));
    return j;
}

bool SameRecord(const DataSave& a, const DataSave& b) { return RecordDifference(a, b).empty(); }

std::string RecordDifference(const DataSave& a, const DataSave& b) {
    DataSave x = a, y = b;
    std::uint32_t bx = std::bit_cast<std::uint32_t>(a.adsShowK), by = std::bit_cast<std::uint32_t>(b.adsShowK);
    if (bx != by) return "adsShowK bits " + Hex8(bx) + " vs " + Hex8(by);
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
    d.blocksCurrent = RandomList<BlockData>(rng, rng() % 3 == 0 ? 0 : 100, block);
    d.blocksPrevious = RandomList<BlockData>(rng, rng() % 3 == 0 ? 0 : 100, block);
    switch (rng() % 4) {
        case 0: d.adsShowK = std::bit_cast<float>(static_cast<std::uint32_t>(rng())); break;  // NaNs included
        case 1: d.adsShowK = 1.0f; break;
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
        if (blocks && !items.empty() && rng() % 3 == 0)
            items.insert(items.begin() + static_cast<std::ptrdiff_t>(rng() % items.size()), nullptr);
        if (rng() % 3 == 0) {
            json tail = json::array();
            for (unsigned i = 0, n = 1 + rng() % 4; i < n; ++i)
                tail.push_back(blocks ? (rng() % 2 ? json(nullptr) : json::array({rng() % 10, rng() % 10}))
                                      : json(static_cast<int>(rng() % 800)));
            list["tail"] = tail;
        }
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
            for (std::size_t i = 0; i < cur.size(); ++i) {
                if (cur[i].is_null() || rng() % 2 != 0) continue;
                json b = cur[i];
                b["sameAs"] = "blocksCurrent[" + std::to_string(i) + "]";
                prev.insert(prev.begin() + static_cast<std::ptrdiff_t>(rng() % (prev.size() + 1)), b);
            }
            stretch(j["blocksPrevious"], true);
            break;
        }
        default: stretch(j["blocksPrevious"], true); break;
    }
    if (rng() % 8 == 0) j["idFigures"] = nullptr;
    if (rng() % 8 == 0) j["blocksPrevious"] = nullptr;
    return j;
}
