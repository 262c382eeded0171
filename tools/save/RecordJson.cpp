/*
 * Turns a progress record into JSON and reads such JSON back strictly. Reading goes through
 * FromJson to Parse, which starts from a new record and overwrites only the fields the JSON names.
 * Each value passes a checked reader that is told its place, such as "blocksCurrent[2].posX", for
 * the error text. The first problem throws and ends the whole read, so no half-filled record gets
 * out.
 */
#include "save/RecordJson.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <regex>
#include <set>

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// Carries a reason from any depth of the readers up to FromJson, which catches this type alone.
// The readers therefore test a value's type before get<>: the JSON library's own exceptions would
// pass that catch.
struct JsonError {
    std::string reason;
};
[[noreturn]] void Throw(std::string reason) { throw JsonError{std::move(reason)}; }

// Hex digits keep what a decimal can lose, such as the payload of a NaN. 1.0f gives "0x3F800000".
std::string Bits(float f) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", std::bit_cast<std::uint32_t>(f));
    return text;
}

// JSON has no number for NaN or the infinities, so those become strings. Other values go by way of
// text: 0.1f becomes "0.1" and then the double 0.1, while a direct widening would print
// 0.10000000149011612.
ordered_json FloatJson(float f) {
    if (std::isnan(f)) return "NaN";
    if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
    char text[32];
    auto end = std::to_chars(text, text + sizeof text, f).ptr;
    // The shortest decimal that reads back to this float, kept as a number.
    return std::stod(std::string(text, end));
}

// Capacity and change counter stand beside the items because neither follows from them: lists with
// equal items can have grown differently.
template <class T> ordered_json ListJson(const RecordList<T>& list, ordered_json items) {
    ordered_json j;
    j["capacity"] = list.Capacity();
    j["_version"] = list.Version();
    j["items"] = std::move(items);
    return j;
}

std::int32_t Int(const json& j, const std::string& where) {
    if (!j.is_number_integer()) Throw(where + " must be an integer");
    if (j.is_number_unsigned()) {
        // The JSON library keeps parsed non-negative integers as unsigned 64-bit values, and they
        // are compared as such. Read as signed first, 18446744073709551615 would turn into -1 and
        // pass the range test.
        if (j.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
            Throw(where + " is beyond a 32-bit integer");
    } else {
        auto v = j.get<std::int64_t>();
        if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
            Throw(where + " is beyond a 32-bit integer");
    }
    return static_cast<std::int32_t>(j.get<std::int64_t>());
}

bool Bool(const json& j, const std::string& where) {
    if (!j.is_boolean()) Throw(where + " must be true or false");
    return j.get<bool>();
}

float FloatOf(const json& j, const std::string& where) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if (s == "NaN") return std::numeric_limits<float>::quiet_NaN();
        if (s == "Infinity") return std::numeric_limits<float>::infinity();
        if (s == "-Infinity") return -std::numeric_limits<float>::infinity();
        Throw(where + " must be a number, \"NaN\", \"Infinity\" or \"-Infinity\"");
    }
    if (!j.is_number()) Throw(where + " must be a number");
    const double d = j.get<double>();
    // Tested before the cast, because converting a double outside the float range is undefined
    // behaviour: 1e39 stops here.
    if (std::fabs(d) > std::numeric_limits<float>::max()) Throw(where + " is beyond a 32-bit float");
    return static_cast<float>(d);
}

// The pattern must match the whole text, which leaves std::stoul nothing to fail on: base 16
// allows the "0x", and eight digits fit in 32 bits.
float FloatFromBits(const json& j) {
    static const std::regex form("0x[0-9A-Fa-f]{8}");
    if (!j.is_string() || !std::regex_match(j.get<std::string>(), form))
        Throw("adsShowKBits must be \"0x\" and 8 hex digits");
    return std::bit_cast<float>(static_cast<std::uint32_t>(std::stoul(j.get<std::string>(), nullptr, 16)));
}

using Form = RecordJson::Form;

// A list object, a plain array of items, or null. `item` reads one element, or nothing for
// a null block of the formatter form (it still takes its slot).
template <class T, class F> RecordList<T> List(const json& j, const std::string& where, Form form, F item) {
    if (j.is_null()) return {};
    const json* items = &j;
    std::optional<std::int32_t> capacity, version;
    if (j.is_object()) {
        const bool formatter = form == Form::Formatter;
        for (const auto& [k, v] : j.items())
            if (k != "capacity" && k != "_version" && k != "items" && !(formatter && k == "tail"))
                Throw(where + " has the key \"" + k + "\"; a list takes capacity, _version and items" +
                      (formatter ? " (and a tail)" : ""));
        if (j.contains("tail") && !j.at("tail").is_array()) Throw(where + ".tail must be an array");
        if (!j.contains("items")) Throw(where + " has no items");
        items = &j.at("items");
        if (j.contains("capacity")) capacity = Int(j.at("capacity"), where + ".capacity");
        if (j.contains("_version")) version = Int(j.at("_version"), where + "._version");
    }
    if (!items->is_array()) Throw(where + " must be a list object, an array of items or null");
    // Checked before any item is read; it also keeps the later casts of the size to 32 bits exact.
    if (items->size() > static_cast<std::size_t>(RecordJson::kMaxCapacity))
        Throw(where + " holds more than " + std::to_string(RecordJson::kMaxCapacity) + " items");
    RecordList<T> added;  // every slot, null blocks included
    std::vector<T> values;
    for (std::size_t i = 0; i < items->size(); ++i) {
        std::optional<T> v = item((*items)[i], where + "[" + std::to_string(i) + "]");
        // A null block is added as a default one, so that `added` grows by as many steps as there
        // were slots; `values` gets the real blocks only.
        added.Add(v.value_or(T{}));
        if (v) values.push_back(*v);
    }
    // With nothing given and no nulls, the list built by adding is already right. Otherwise the
    // real values are stored with an explicit capacity and counter: [null, [3, 4]] in the
    // formatter form keeps one block, the capacity of two adds and the counter 2.
    if (!capacity && !version && values.size() == items->size()) return added;
    const std::int32_t cap = capacity.value_or(added.Capacity());
    if (cap < static_cast<std::int32_t>(items->size()))
        Throw(where + ".capacity " + std::to_string(cap) + " is below its " + std::to_string(items->size()) + " items");
    if (cap > RecordJson::kMaxCapacity) Throw(where + ".capacity is above " + std::to_string(RecordJson::kMaxCapacity));
    return RecordList<T>::Stored(std::move(values), cap, version.value_or(static_cast<std::int32_t>(items->size())));
}

// Gives Int the signature List expects. It never returns nothing, so a null inside idFigures is an
// error in either form.
std::optional<std::int32_t> IntItem(const json& j, const std::string& where) { return Int(j, where); }

// A block; in the formatter form also null (no block) or one marked "sameAs" an earlier one.
std::optional<BlockData> Block(const json& j, const std::string& where, Form form) {
    const bool formatter = form == Form::Formatter;
    if (formatter && j.is_null()) return std::nullopt;
    if (j.is_array()) {
        if (j.size() != 2) Throw(where + " must be [posX, posY]");
        return BlockData(Int(j[0], where + "[0]"), Int(j[1], where + "[1]"));
    }
    if (!j.is_object()) Throw(where + " must be {\"posX\": X, \"posY\": Y}");
    // A "sameAs" mark is let through but its value is not read: the block must still bring its own
    // posX and posY, and becomes a separate block with those values.
    for (const auto& [k, v] : j.items())
        if (k != "posX" && k != "posY" && !(formatter && k == "sameAs"))
            Throw(where + " has the unknown key \"" + k + "\"");
    if (!j.contains("posX") || !j.contains("posY")) Throw(where + " needs both posX and posY");
    return BlockData(Int(j.at("posX"), where + ".posX"), Int(j.at("posY"), where + ".posY"));
}

// Reads the fields in a fixed order, whatever their order in the text. Two places depend on it:
// blocksPrevious may copy blocksCurrent, and adsShowKBits is compared with adsShowK, so the second
// of each pair comes after the first.
JsonRecord Parse(const json& j, Form form) {
    if (!j.is_object()) Throw("a record is a JSON object");
    static const std::set<std::string> known = {"library",
                                                "version",
                                                "countLaunch",
                                                "boost1",
                                                "boost2",
                                                "bestScore",
                                                "score",
                                                "lastScore",
                                                "isContinueGame",
                                                "idFigures",
                                                "lastPastNumFigures",
                                                "isBackMoveNow",
                                                "isCanContinueScreen",
                                                "blocksCurrent",
                                                "blocksPrevious",
                                                "adsShowK",
                                                "adsShowKBits"};
    // Refusing unknown keys keeps a misspelt name from passing as a field left out, which would
    // quietly take its default value.
    for (const auto& [k, v] : j.items())
        if (!known.contains(k) && !(form == Form::Formatter && k == "typeFormat")) Throw("unknown key \"" + k + "\"");

    JsonRecord out;
    DataSave& d = out.record;
    if (j.contains("library")) {
        // Another version of our own library, nothing else: the name also stands inside a
        // class name of the stored form.
        static const std::regex form("Mirabloc\\.Game, Version=[0-9]{1,5}\\.[0-9]{1,5}\\.[0-9]{1,5}\\.[0-9]{1,5}, "
                                     "Culture=neutral, PublicKeyToken=null");
        if (!j.at("library").is_string() || !std::regex_match(j.at("library").get<std::string>(), form))
            Throw("library must read \"" + std::string(DataSaveCodec::kLibrary) + "\", with any version");
        out.library = j.at("library").get<std::string>();
    }
    if (j.contains("typeFormat")) {
        const json& t = j.at("typeFormat");
        if (t != "TypesWhenNeeded" && t != "TypesAlways")
            Throw("typeFormat must be \"TypesWhenNeeded\" or \"TypesAlways\"");
        out.untyped = t == "TypesWhenNeeded";
    }
    auto block = [form](const json& b, const std::string& where) { return Block(b, where, form); };
    auto intField = [&](const char* name, std::int32_t& field) {
        if (j.contains(name)) field = Int(j.at(name), name);
    };
    auto boolField = [&](const char* name, bool& field) {
        if (j.contains(name)) field = Bool(j.at(name), name);
    };
    intField("version", d.version);
    intField("countLaunch", d.countLaunch);
    intField("boost1", d.boost1);
    intField("boost2", d.boost2);
    intField("bestScore", d.bestScore);
    intField("score", d.score);
    intField("lastScore", d.lastScore);
    boolField("isContinueGame", d.isContinueGame);
    if (j.contains("idFigures")) d.idFigures = List<std::int32_t>(j.at("idFigures"), "idFigures", form, IntItem);
    intField("lastPastNumFigures", d.lastPastNumFigures);
    boolField("isBackMoveNow", d.isBackMoveNow);
    boolField("isCanContinueScreen", d.isCanContinueScreen);
    if (j.contains("blocksCurrent"))
        d.blocksCurrent = List<BlockData>(j.at("blocksCurrent"), "blocksCurrent", form, block);
    if (j.contains("blocksPrevious")) {
        const json& p = j.at("blocksPrevious");
        if (form == Form::Formatter && p.is_object() && p.contains("sameAs")) {
            // One list object for both members: read as a copy of the current list.
            if (p.at("sameAs") != "blocksCurrent") Throw("blocksPrevious can only be \"sameAs\" blocksCurrent");
            // blocksCurrent is already read here. When the JSON leaves it out, this copies the
            // list of a new record.
            d.blocksPrevious = d.blocksCurrent;
        } else {
            d.blocksPrevious = List<BlockData>(p, "blocksPrevious", form, block);
        }
    }
    if (j.contains("adsShowK")) d.adsShowK = FloatOf(j.at("adsShowK"), "adsShowK");
    if (j.contains("adsShowKBits")) {
        const float fromBits = FloatFromBits(j.at("adsShowKBits"));
        // NaNs agree whatever their bits, because the text "NaN" cannot tell them apart. Other
        // values must match bit for bit, so 0.0 beside "0x80000000" is a disagreement: those bits
        // are -0.0.
        const bool agree = std::isnan(fromBits)
            ? std::isnan(d.adsShowK)
            : std::bit_cast<std::uint32_t>(fromBits) == std::bit_cast<std::uint32_t>(d.adsShowK);
        if (j.contains("adsShowK") && !agree) Throw("adsShowK and adsShowKBits disagree");
        // The bits win even when both are given: they keep a NaN's payload that the text lost.
        d.adsShowK = fromBits;
    }
    return out;
}

}  // namespace

// `library` comes from the caller because the record does not hold it. An ordered_json keeps its
// keys in the order they are assigned, so these lines set the order of the text.
ordered_json RecordJson::ToJson(const DataSave& d, const std::string& library) {
    ordered_json j;
    j["library"] = library;
    j["version"] = d.version;
    j["countLaunch"] = d.countLaunch;
    j["boost1"] = d.boost1;
    j["boost2"] = d.boost2;
    j["bestScore"] = d.bestScore;
    j["score"] = d.score;
    j["lastScore"] = d.lastScore;
    j["isContinueGame"] = d.isContinueGame;
    j["idFigures"] = ListJson(d.idFigures, ordered_json(d.idFigures.Items()));
    j["lastPastNumFigures"] = d.lastPastNumFigures;
    j["isBackMoveNow"] = d.isBackMoveNow;
    j["isCanContinueScreen"] = d.isCanContinueScreen;
    auto blocks = [](const RecordList<BlockData>& list) {
        // Made an array outright: a list without blocks must give [], and a plain ordered_json
        // would stay null.
        ordered_json items = ordered_json::array();
        for (const BlockData& b : list) items.push_back({{"posX", b.posX}, {"posY", b.posY}});
        return ListJson(list, std::move(items));
    };
    j["blocksCurrent"] = blocks(d.blocksCurrent);
    j["blocksPrevious"] = blocks(d.blocksPrevious);
    j["adsShowK"] = FloatJson(d.adsShowK);
    j["adsShowKBits"] = Bits(d.adsShowK);
    return j;
}

nrbf::Result<JsonRecord> RecordJson::FromJson(const json& j, Form form) {
    try {
        return Parse(j, form);
    } catch (const JsonError& e) { return nrbf::Fail(e.reason); }
}
