/*
 * A command-line tool over stored progress records and the key-value store they live in. Run
 * parses the arguments and calls the function of the one command given, whose return value is the
 * exit code. Decode, encode and check work on standard input alone; the others go through
 * OpenStore, which picks the folder and the kind of access. Results go to the output stream,
 * warnings and errors to the error stream, so the output can be piped. Commands that write finish
 * in Written.
 */
#include "save/SaveTool.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <sstream>

#include "gameflow/DataSaveCodec.h"
#include "gameflow/ProgressManager.h"
#include "gameflow/StatsData.h"
#include "platform/engine/Expected.h"
#include "platform/nrbf/Base64.h"
#include "platform/store/sqlite/SqliteStore.h"
#include "save/GameDataFolder.h"
#include "save/RecordJson.h"

namespace fs = std::filesystem;
using nlohmann::ordered_json;

namespace {

// kBadUsage is for a command line that does not parse or lacks a needed option. A value that turns
// out not to be a number, as in prefs set --int 12x, is kBadInput.
constexpr int kOk = 0, kBadInput = 1, kBadUsage = 2;

// What the commands share: the parsed options and the streams.
struct Context {
    // Refers to Run's own parameter, so a Context must not outlive the call to Run.
    SaveToolEnv& env;
    std::string dataDir;
    std::string key{ProgressManager::kDefaultDataName};

    int Fail(const std::string& message) const {
        env.err << "mirabloc-save: " << message << "\n";
        return kBadInput;
    }
};

// Standard input as text; one trailing line break (as echo and editors leave) is dropped.
std::string ReadAll(std::istream& in) {
    std::string s(std::istreambuf_iterator<char>(in), {});
    // The order fits "\r\n": "abc\r\n" gives "abc", while "abc\n\n" keeps its first line break.
    if (!s.empty() && s.back() == '\n') s.pop_back();
    if (!s.empty() && s.back() == '\r') s.pop_back();
    return s;
}

std::string TypeName(StoreType t) {
    switch (t) {
        case StoreType::Int: return "int";
        case StoreType::Float: return "float";
        case StoreType::String: return "string";
    }
    return "?";
}

// The shortest text that reads back to the same float, without regard to the locale: 0.1f gives
// "0.1".
std::string FloatText(float f) {
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, f).ptr);
}

ordered_json Decoded(const DecodedDataSave& d) {
    ordered_json j;
    j["record"] = RecordJson::ToJson(d.record, d.library);
    if (!d.warnings.empty()) j["warnings"] = d.warnings;
    return j;
}

// How a command uses the data folder's store.
enum class Access {
    Look,            // read only: the file is left byte for byte as it is, nothing is made or set aside
    Change,          // the store must exist; a damaged or foreign one is set aside as the game does
    ChangeOrCreate,  // as Change, and a missing store file is made (the folder must exist)
};

// The store of the data folder, or why it cannot be used.
Expected<std::unique_ptr<KeyValueStore>> OpenStore(const Context& c, Access access) {
    fs::path dir;
    if (!c.dataDir.empty()) {
        dir = c.dataDir;
    } else if (auto found = GameDataFolder::Default(c.env.getenv)) {
        dir = *found;
    } else {
        return Failure(
            "cannot tell where the game's data folder is (neither XDG_DATA_HOME nor HOME is set); give --data-dir");
    }
    // With an error_code these tests do not throw; a folder that cannot be examined counts as
    // missing.
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return Failure("no data folder at " + dir.string());
    const fs::path file = dir / GameDataFolder::kStoreFile;
    if (access != Access::ChangeOrCreate && !fs::exists(file, ec)) return Failure("no store at " + file.string());
    if (access == Access::Look) {
        auto store = SqliteStore::OpenReadOnly(file);
        if (!store) return Failure(store.Why());
        return std::unique_ptr<KeyValueStore>(std::move(*store));
    }
    auto store = OpenSqliteStore(file);
    // This open reports failure through IsPersistent(), not through an empty result. Without the
    // test a command would write into a store that does not keep its entries.
    if (!store->IsPersistent())
        return Failure("the store at " + file.string() + " cannot be used (the reason is logged above)");
    return store;
}

// To be called after the write: the commands get no result from the setters, so the store is asked
// whether it is still persistent before `what` is printed as the success line.
int Written(const Context& c, const KeyValueStore& store, const std::string& what) {
    if (!store.IsPersistent())
        return c.Fail("writing the store failed (the reason is logged above); nothing was changed");
    c.env.out << what << "\n";
    return kOk;
}

// The library name read from the record goes into the JSON, so that encoding this output again
// stores the classes under the same one.
int Decode(const Context& c) {
    auto decoded = DataSaveCodec::FromBase64(ReadAll(c.env.in));
    if (!decoded) return c.Fail("the record does not decode: " + decoded.Reason());
    for (const std::string& w : decoded->warnings) c.env.err << "warning: " << w << "\n";
    c.env.out << RecordJson::ToJson(decoded->record, decoded->library).dump(2) << "\n";
    return kOk;
}

int Encode(const Context& c) {
    nlohmann::json j = nlohmann::json::parse(ReadAll(c.env.in), nullptr, false);
    if (j.is_discarded()) return c.Fail("the input is not JSON");
    // Called with the default form, so formatter-only input such as "typeFormat" or a null block
    // is refused.
    auto record = RecordJson::FromJson(j);
    if (!record) return c.Fail("the record cannot be encoded: " + record.Reason());
    // A record our own reader would refuse (over its size or element limits) is never
    // written: the game could not load it.
    const std::vector<std::uint8_t> bytes = DataSaveCodec::ToBytes(record->record, record->library);
    if (auto back = DataSaveCodec::FromBytes(bytes); !back)
        return c.Fail("the record cannot be encoded: " + back.Reason());
    c.env.out << nrbf::Base64::Encode(bytes) << "\n";
    return kOk;
}

// Warnings alone do not fail the check: they are printed, followed by "ok" and exit code 0.
int Check(const Context& c) {
    auto decoded = DataSaveCodec::FromBase64(ReadAll(c.env.in));
    if (!decoded) return c.Fail("the record does not decode: " + decoded.Reason());
    for (const std::string& w : decoded->warnings) c.env.err << "warning: " << w << "\n";
    c.env.out << "ok\n";
    return kOk;
}

// The record, its last good copy and every set-aside copy, decoded where they decode.
int Show(const Context& c) {
    auto store = OpenStore(c, Access::Look);
    if (!store) return c.Fail(store.Why());
    const std::string backup = ProgressManager::BackupKey(c.key);
    const std::string damagedPrefix = c.key + std::string(ProgressManager::kDamagedSuffix);
    std::map<int, StoreEntry> damaged;  // by their number, not by the key's byte order
    std::optional<StoreEntry> record, copy;
    for (StoreEntry& e : (*store)->Entries()) {
        if (e.key == c.key) {
            record = std::move(e);
        } else if (e.key == backup) {
            copy = std::move(e);
        } else if (e.key.starts_with(damagedPrefix)) {
            const std::string n = e.key.substr(damagedPrefix.size());
            int value = 0;
            auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), value);
            // The rest of the key must be a number to its last character: "3x" and an empty rest
            // are skipped. A leading zero is refused too, so that "07" cannot compete with "7" for
            // one place in the map.
            if (ec == std::errc() && end == n.data() + n.size() && !n.empty() && n[0] != '0')
                damaged.emplace(value, std::move(e));
        }
    }
    // Gives an object in each case, so one bad entry does not keep the others from being shown. A
    // text that does not decode is printed raw beside the reason, an entry of another type with
    // its value.
    auto describe = [](const StoreEntry& e) {
        ordered_json j;
        if (e.type != StoreType::String) {
            j["error"] = "the entry is of type " + TypeName(e.type) + ", not text";
            if (e.type == StoreType::Int)
                j["value"] = e.intValue;
            else
                j["value"] = FloatText(e.floatValue);
            return j;
        }
        auto decoded = DataSaveCodec::FromBase64(e.stringValue);
        if (decoded) return Decoded(*decoded);
        j["error"] = decoded.Reason();
        j["text"] = e.stringValue;
        return j;
    };
    // An explicit object, so that a store with none of these entries prints {} and not null.
    ordered_json out = ordered_json::object();
    // A missing record is only noted and the exit code stays 0, since the copies may still be
    // worth showing.
    if (record)
        out[record->key] = describe(*record);
    else
        c.env.err << "mirabloc-save: no record under \"" << c.key << "\"\n";
    if (copy) out[copy->key] = describe(*copy);
    for (const auto& [n, e] : damaged) out[e.key] = describe(e);
    // Invalid UTF-8 in a damaged text is shown replaced rather than refused.
    c.env.out << out.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    return kOk;
}

// Writes the text as stored, without decoding it, so a damaged record can be taken out too.
int Export(const Context& c) {
    auto store = OpenStore(c, Access::Look);
    if (!store) return c.Fail(store.Why());
    for (const StoreEntry& e : (*store)->Entries()) {
        if (e.key != c.key) continue;
        if (e.type != StoreType::String)
            return c.Fail("the entry \"" + c.key + "\" is of type " + TypeName(e.type) + ", not a record");
        c.env.out << e.stringValue << "\n";
        return kOk;
    }
    return c.Fail("no record under \"" + c.key + "\"");
}

// The lifetime statistics, one "name: value" line each, then the last games' scores.
int Stats(const Context& c) {
    auto store = OpenStore(c, Access::Look);
    if (!store) return c.Fail(store.Why());
    // Left as it is when the store has no statistics yet: the command then prints the values of a
    // new StatsData instead of failing.
    StatsData s;
    if ((*store)->HasKey(StatsData::kKey)) {
        auto read = StatsData::FromJson((*store)->GetString(StatsData::kKey));
        if (!read)
            return c.Fail("the statistics under \"" + std::string(StatsData::kKey) + "\" cannot be read (" +
                          read.Why() + "); the game keeps them aside and counts afresh");
        s = std::move(read).Value();
    }
    // Formatted apart from the stream, which does not hold to one decimal by default: 1234.56
    // prints as 1234.6. snprintf cuts rather than overruns the buffer.
    char average[32];
    std::snprintf(average, sizeof average, "%.1f", s.AverageScore());
    c.env.out << "games played: " << s.gamesPlayed << "\n"
              << "best score: " << s.bestScore << "\n"
              << "average score: " << average << "\n"
              << "lines cleared: " << s.linesCleared << "\n"
              << "blocks cleared: " << s.blocksCleared << "\n"
              << "longest game: " << s.longestGame << " moves\n"
              << "boosts used: " << s.boostsUsed << "\n"
              << "continues taken: " << s.continuesTaken << "\n"
              << "time played: " << FormatPlayTime(s.secondsPlayed) << "\n"
              << "moves of the game going on: " << s.currentMoves << "\n"
              << "last games' scores (oldest first):";
    for (std::int64_t score : s.recentScores) c.env.out << " " << score;
    c.env.out << "\n";
    return kOk;
}

// Decodes only to test: what is stored is the text as read, not a new encoding of it. The test
// comes before OpenStore, so a refused record neither makes a store file nor sets one aside. `raw`
// leaves out the test and its warnings.
int Import(const Context& c, bool raw) {
    const std::string text = ReadAll(c.env.in);
    if (!raw) {
        auto decoded = DataSaveCodec::FromBase64(text);
        if (!decoded)
            return c.Fail("refused, the record does not decode: " + decoded.Reason() + " (--raw stores it anyway)");
        for (const std::string& w : decoded->warnings) c.env.err << "warning: " << w << "\n";
    }
    auto store = OpenStore(c, Access::ChangeOrCreate);
    if (!store) return c.Fail(store.Why());
    (*store)->SetString(c.key, text);
    return Written(c, **store, "stored under \"" + c.key + "\"");
}

// One entry per line, three fields between tabs. Quoting keeps that shape: a line break inside a
// text comes out as \n and cannot split the line.
int PrefsList(const Context& c) {
    auto store = OpenStore(c, Access::Look);
    if (!store) return c.Fail(store.Why());
    for (const StoreEntry& e : (*store)->Entries()) {
        // Keys and texts quoted as JSON strings, so odd bytes and tabs stay visible.
        c.env.out << nlohmann::json(e.key).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\t"
                  << TypeName(e.type) << "\t";
        switch (e.type) {
            case StoreType::Int: c.env.out << e.intValue; break;
            case StoreType::Float: c.env.out << FloatText(e.floatValue); break;
            case StoreType::String:
                c.env.out
                    << nlohmann::json(e.stringValue).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
                break;
        }
        c.env.out << "\n";
    }
    return kOk;
}

// Holds the option texts unparsed, so that PrefsSet decides what counts as a number. Run lets it
// through with exactly one of them set.
struct PrefValue {
    std::optional<std::string> intText, floatText, stringText;
};

// Tries the three kinds in turn. A number is parsed before the store is opened, so a bad one
// changes nothing on disk.
int PrefsSet(const Context& c, const std::string& key, const PrefValue& v) {
    if (v.intText) {
        std::int32_t value = 0;
        const std::string& s = *v.intText;
        // The whole text must be used and fit: "12x", "+5" and "3000000000" are refused, "-5" is
        // taken.
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
        if (s.empty() || ec != std::errc() || end != s.data() + s.size())
            return c.Fail("\"" + s + "\" is not a 32-bit integer");
        auto store = OpenStore(c, Access::ChangeOrCreate);
        if (!store) return c.Fail(store.Why());
        (*store)->SetInt(key, value);
        return Written(c, **store, key + " = " + std::to_string(value));
    }
    if (v.floatText) {
        float value = 0;
        const std::string& s = *v.floatText;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
        // std::from_chars also reads "inf" and "nan", which is why finiteness is tested apart;
        // "1e50" already fails as out of range.
        if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value))
            return c.Fail("\"" + s + "\" is not a finite 32-bit float");
        auto store = OpenStore(c, Access::ChangeOrCreate);
        if (!store) return c.Fail(store.Why());
        (*store)->SetFloat(key, value);
        return Written(c, **store, key + " = " + FloatText(value));
    }
    // Reached only with stringText set, as Run has made sure; the dereference below relies on it.
    auto store = OpenStore(c, Access::ChangeOrCreate);
    if (!store) return c.Fail(store.Why());
    (*store)->SetString(key, *v.stringText);
    return Written(c, **store,
                   key + " = " +
                       nlohmann::json(*v.stringText).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

int PrefsDelete(const Context& c, const std::string& key) {
    auto store = OpenStore(c, Access::Change);
    if (!store) return c.Fail(store.Why());
    // An absent key is an error, so a mistyped name is not reported as deleted.
    if (!(*store)->HasKey(key)) return c.Fail("no entry \"" + key + "\"");
    (*store)->DeleteKey(key);
    return Written(c, **store, "deleted " + key);
}

}  // namespace

// `args` starts with the program's name, as argv does, because the parser skips the first element.
// `env` belongs to this call, and the Context refers to it.
int SaveTool::Run(const std::vector<std::string>& args, SaveToolEnv env) {
    Context c{env, {}, std::string(ProgressManager::kDefaultDataName)};
    CLI::App app{"The save inspector of Mirabloc Puzzle: decodes, encodes and checks stored progress records, and "
                 "shows or edits the records and settings of a data folder. Close the game before changing its "
                 "store: a running game writes over what it did not load.",
                 "mirabloc-save"};
    // Exactly one command is required. Without it parsing fails with kBadUsage, and the chain of
    // tests at the end can count on one being found.
    app.require_subcommand(1);
    app.add_option("--data-dir", c.dataDir, "the game's data folder (default: the game's own)");
    app.add_option("--key", c.key, "the store key of the record (default: the game's)")->capture_default_str();

    app.add_subcommand("decode", "Base64 record on standard input -> the record as JSON");
    app.add_subcommand("encode", "record as JSON on standard input -> Base64");
    app.add_subcommand("check", "exit 1 with the reason when the Base64 record on standard input does not decode");
    app.add_subcommand("show", "the stored record, its last good copy and any set-aside copies, decoded");
    app.add_subcommand("export", "the stored record's text");
    app.add_subcommand("stats", "the lifetime statistics: games, scores, lines, time played");
    // Options write into variables by reference during parse, so `raw`, the keys and `value` are
    // declared before it and live to the end of the call.
    bool raw = false;
    app.add_subcommand("import", "store the record read from standard input")
        ->add_flag("--raw", raw, "store it even when it does not decode");

    CLI::App* prefs = app.add_subcommand("prefs", "the store's entries");
    prefs->require_subcommand(1);
    prefs->add_subcommand("list", "every entry: key, type, value");
    std::string setKey, deleteKey;
    PrefValue value;
    CLI::App* set = prefs->add_subcommand("set", "write one entry");
    set->add_option("KEY", setKey, "the entry's key")->required();
    CLI::Option* asInt = set->add_option("--int", value.intText, "a 32-bit integer");
    CLI::Option* asFloat = set->add_option("--float", value.floatText, "a 32-bit float");
    CLI::Option* asString = set->add_option("--string", value.stringText, "a text");
    // Two kinds at once are a parse error. Giving none is not caught by this and is tested after
    // parsing.
    asInt->excludes(asFloat)->excludes(asString);
    asFloat->excludes(asString);
    CLI::App* del = prefs->add_subcommand("delete", "remove one entry");
    del->add_option("KEY", deleteKey, "the entry's key")->required();

    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    try {
        app.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::CallForHelp&) {
        // CallForHelp is itself a kind of ParseError, so it has to be caught first; otherwise
        // --help would end as a usage error.
        env.out << app.help();
        return kOk;
    } catch (const CLI::ParseError& e) {
        env.err << "mirabloc-save: " << e.what() << "\n"
                << "Run with --help for the commands.\n";
        return kBadUsage;
    }

    if (app.got_subcommand("decode")) return Decode(c);
    if (app.got_subcommand("encode")) return Encode(c);
    if (app.got_subcommand("check")) return Check(c);
    if (app.got_subcommand("show")) return Show(c);
    if (app.got_subcommand("export")) return Export(c);
    if (app.got_subcommand("stats")) return Stats(c);
    if (app.got_subcommand("import")) return Import(c, raw);
    if (prefs->got_subcommand("list")) return PrefsList(c);
    if (prefs->got_subcommand("set")) {
        if (!value.intText && !value.floatText && !value.stringText) {
            env.err << "mirabloc-save: prefs set needs one of --int, --float or --string\n";
            return kBadUsage;
        }
        return PrefsSet(c, setKey, value);
    }
    // The one command left is prefs delete. A new command needs its own test above this line, or
    // it would end up here as a delete.
    return PrefsDelete(c, deleteKey);
}
