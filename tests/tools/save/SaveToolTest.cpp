// The save inspector: the record commands on the record fixtures and on bad input,
// the data-folder commands on a temporary store, and one run of the program.
#include <gtest/gtest.h>
#include <unistd.h>
#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>

#include "gameflow/ProgressManager.h"
#include "gameflow/StatsData.h"
#include "platform/engine/Log.h"
#include "platform/store/sqlite/SqliteStore.h"
#include "save/GameDataFolder.h"
#include "save/SaveTool.h"
#include "support/FolderSnapshot.h"
#include "support/SqliteDatabase.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Runs the tool inside the test process, with string streams for its input and output and a map
// for its environment, and compares exit status, output and error text. The record tests pipe text
// through decode, encode and check without a folder. The DataFolderTest ones put --data-dir before
// the command and then open the store themselves to see what it really holds. The statuses
// expected are 0 for success, 1 for input or a store that is refused, and 2 for a wrong command
// line. One test starts the built executable through the shell instead.
const fs::path kFixtures = fs::path(MB_FIXTURE_DIR) / "nrbf";
const std::string kKey{ProgressManager::kDefaultDataName};

// Line ends are cut from the end, so a fixture compares equal to a stored value and callers can
// add exactly one "\n" where they expect it. A file that cannot be opened reads as an empty
// string, without an error here.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Binary mode keeps the bytes as they are; the {} is a default-made iterator, which stands for
    // the end of the stream.
    std::string s(std::istreambuf_iterator<char>(in), {});
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
}

struct Outcome {
    int status;
    std::string out, err;
};

// Callers pass only what follows the program name, which goes in front here. The environment is
// empty by default, so the HOME and XDG_DATA_HOME of whoever runs the tests cannot lead a command
// to a real save.
Outcome Tool(std::vector<std::string> args, const std::string& input = "",
             std::map<std::string, std::string> environment = {}) {
    args.insert(args.begin(), "mirabloc-save");
    std::istringstream in(input);
    std::ostringstream out, err;
    // The lambda owns a copy of the map, and the pointers it returns point into that copy, so they
    // hold while the lambda lives. An unset name gives nullptr and a name set to nothing gives "",
    // as the C function does.
    auto getenv = [environment](const char* name) -> const char* {
        auto it = environment.find(name);
        return it == environment.end() ? nullptr : it->second.c_str();
    };
    const int status = SaveTool::Run(args, {in, out, err, getenv});
    return {status, out.str(), err.str()};
}

// A data folder of its own for each test.
class DataFolderTest : public testing::Test {
protected:
    fs::path StoreFile() const { return dir / GameDataFolder::kStoreFile; }
    // Opens the store afresh on each call, so a check reads what was stored and not a cached view.
    // It makes the file if there is none, so a test that expects no store has to look at
    // StoreFile() instead.
    std::unique_ptr<KeyValueStore> Store() const { return OpenSqliteStore(StoreFile()); }
    // The folder option has to stand before the command word. The arguments are taken by value, so
    // the insertion never touches a list the caller reuses.
    Outcome In(std::vector<std::string> args, const std::string& input = "") {
        args.insert(args.begin(), {"--data-dir", dir.string()});
        return Tool(args, input);
    }

    // Has to stay above dir: members are initialised in the order they are declared, and dir takes
    // its path from this one.
    TempFolder temp{"mb-savetool-"};
    const fs::path dir = temp.Path();
};

// Names come from the .b64 files alone; each is expected to have a .json partner with the same
// stem. They are sorted because a directory is listed in no fixed order.
std::vector<std::string> FixtureNames() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(kFixtures))
        if (e.path().extension() == ".b64") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(SaveToolRecords, DecodeAndEncodeAgreeWithTheFixtures) {
    const auto names = FixtureNames();
    // Without this floor an empty fixture folder would let the loop run zero times and the test
    // pass.
    ASSERT_GE(names.size(), 5u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string text = ReadFile(kFixtures / (name + ".b64"));
        const json expected = json::parse(ReadFile(kFixtures / (name + ".json")));

        // The added newline checks that decode accepts text as a shell pipe delivers it; check
        // gets the same text without one below.
        Outcome decoded = Tool({"decode"}, text + "\n");
        ASSERT_EQ(decoded.status, 0) << decoded.err;
        // Compared as parsed values, so spacing and key order do not count. The encoded text below
        // has to match to the last character.
        EXPECT_EQ(json::parse(decoded.out), expected);

        Outcome encoded = Tool({"encode"}, expected.dump());
        ASSERT_EQ(encoded.status, 0) << encoded.err;
        EXPECT_EQ(encoded.out, text + "\n");

        EXPECT_EQ(Tool({"check"}, text).status, 0);
    }
}

TEST(SaveToolRecords, EncodeTakesTheShortFormsAndDefaults) {
    // A list may be a bare array or null, and a block a pair or an object. NaN is written as a
    // string because JSON has no number for it.
    Outcome encoded = Tool(
        {"encode"}, R"({"score": 5, "idFigures": [1, 2, 3, 4, 5], "blocksCurrent": [[1, 2], {"posX": 3, "posY": 4}],
                                          "blocksPrevious": null, "adsShowK": "NaN"})");
    ASSERT_EQ(encoded.status, 0) << encoded.err;
    json j = json::parse(Tool({"decode"}, encoded.out).out);
    EXPECT_EQ(j["score"], 5);
    EXPECT_EQ(j["boost1"], 3) << "a key left out takes a new record's value";
    // A bare array is stored as if its items had been added one by one: the capacity goes from 4
    // to 8 at the fifth item, and the version counts the five additions.
    EXPECT_EQ(j["idFigures"], json::parse(R"({"capacity": 8, "_version": 5, "items": [1, 2, 3, 4, 5]})"));
    EXPECT_EQ(j["blocksCurrent"]["items"], json::parse(R"([{"posX": 1, "posY": 2}, {"posX": 3, "posY": 4}])"));
    EXPECT_EQ(j["blocksPrevious"]["capacity"], 0);
    EXPECT_EQ(j["adsShowK"], "NaN");
}

TEST(SaveToolRecords, BadInputIsRefusedWithTheReason) {
    const std::string fresh = ReadFile(kFixtures / "fresh.b64");
    // The reason is only a piece of the expected message. The cut at 400 characters falls between
    // Base64 groups of four, so it is the record inside that is incomplete. 3000000000 lies above
    // the 32-bit maximum of 2147483647, and the bits 0x3F866666 are the float 1.05, which
    // contradicts the 1.0 beside them.
    struct Case {
        std::vector<std::string> args;
        std::string input, reason;
    } cases[] = {
        {{"decode"}, "not a record", "Base64"},
        {{"check"}, fresh.substr(0, 400), "does not decode"},
        {{"check"}, "", "does not decode"},
        {{"check"}, fresh + " trailing", "Base64"},
        {{"encode"}, "{", "not JSON"},
        {{"encode"}, R"({"scor": 1})", "unknown key \"scor\""},
        {{"encode"}, R"({"score": 1.5})", "score must be an integer"},
        {{"encode"}, R"({"score": 3000000000})", "beyond a 32-bit integer"},
        {{"encode"}, R"({"isContinueGame": 1})", "true or false"},
        {{"encode"}, R"({"idFigures": {"capacity": 2, "items": [1, 2, 3]}})", "below its 3 items"},
        {{"encode"}, R"({"idFigures": {"capacity": 2000000000, "items": []}})", "capacity is above"},
        {{"encode"}, R"({"blocksCurrent": [{"posX": 1}]})", "needs both posX and posY"},
        {{"encode"}, R"({"blocksCurrent": [null]})", "blocksCurrent[0]"},
        {{"encode"}, R"({"library": "Other, Version=1.0.0.0"})", "library must read"},
        {{"encode"}, R"({"adsShowK": 1.0, "adsShowKBits": "0x3F866666"})", "disagree"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.input.substr(0, 60));
        Outcome o = Tool(c.args, c.input);
        EXPECT_EQ(o.status, 1);
        // Nothing may reach the output on a refusal, or a pipe would pass on half a result.
        EXPECT_TRUE(o.out.empty()) << o.out;
        EXPECT_NE(o.err.find(c.reason), std::string::npos) << o.err;
    }
}

TEST(SaveToolRecords, EncodeWritesOnlyRecordsItsOwnReaderTakes) {
    // A block takes 22 bytes of the stream; the reader takes at most 16 MiB, 2^20 array
    // slots in all (the figures' 4 included) and 64 MiB of class and member names.
    auto withBlocks = [](std::size_t n, const std::string& capacity) {
        // The capacity text brings its own trailing comma, so it can be left empty: two blocks
        // without it give {"blocksCurrent": {"items": [[1,2],[1,2]]}}.
        std::string items;
        for (std::size_t i = 0; i < n; ++i) items += i == 0 ? "[1,2]" : ",[1,2]";
        return R"({"blocksCurrent": {)" + capacity + R"("items": [)" + items + "]}}";
    };
    // The 400000 blocks stay under every limit: 8.8 million bytes, 41.2 million bytes of names,
    // 400004 slots. 600000 fail on slots alone, since 1048576 plus the figures' 4 is too many.
    // 700000 need 72.1 million bytes of names against 67108864, but only 15.4 million bytes of
    // stream. 800000 pass both the name and the size limit, and the size is what gets reported.
    struct Case {
        std::size_t blocks;
        std::string capacity;
        const char* refusal;  // nullptr: written, and read back by check
    } cases[] = {
        {400000, R"("capacity": 400000, )", nullptr},
        {600000, "", "beyond the limit of 1048576 elements"},         // the list grew to 2^20 slots
        {700000, R"("capacity": 700000, )", "names pass the limit"},  // 103 bytes of names a block
        {800000, R"("capacity": 800000, )", "is 17601356 bytes, more than the 16777216 a record may have"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.blocks) + " blocks");
        Outcome o = Tool({"encode"}, withBlocks(c.blocks, c.capacity));
        if (c.refusal == nullptr) {
            ASSERT_EQ(o.status, 0) << o.err;
            EXPECT_EQ(Tool({"check"}, o.out).status, 0);
            continue;
        }
        EXPECT_EQ(o.status, 1);
        // Prints only the length, as the text itself could run to millions of characters.
        EXPECT_TRUE(o.out.empty()) << o.out.size() << " characters written";
        EXPECT_NE(o.err.find(c.refusal), std::string::npos) << o.err;
    }
}

TEST(SaveToolRecords, BadUsageExitsWithTwo) {
    // These fail on the shape of the command line: no command, an unknown command or option, a
    // missing subcommand, key or value, or two value kinds at once. A well-formed command with a
    // bad value ends with 1 instead.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate"},
        {"decode", "--nope"},
        {"prefs"},
        {"prefs", "set", "Choose"},
        {"prefs", "set", "Choose", "--int", "1", "--string", "x"},
        {"prefs", "delete"},
    };
    for (const auto& args : cases) {
        Outcome o = Tool(args);
        EXPECT_EQ(o.status, 2) << testing::PrintToString(args);
        EXPECT_FALSE(o.err.empty());
    }
    // Help that was asked for is a success and goes to the output, not to the error stream.
    Outcome help = Tool({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("prefs"), std::string::npos);
}

TEST(SaveToolDataFolder, TheDefaultFolderIsTheGamesPreferenceFolder) {
    auto env = [](std::map<std::string, std::string> vars) {
        return [vars](const char* name) -> const char* {
            auto it = vars.find(name);
            return it == vars.end() ? nullptr : it->second.c_str();
        };
    };
    // With both variables set, XDG_DATA_HOME wins and HOME is not used.
    EXPECT_EQ(GameDataFolder::Default(env({{"XDG_DATA_HOME", "/x/data"}, {"HOME", "/home/p"}})),
              fs::path("/x/data/Mirabloc/MiraBlocPuzzle"));
    EXPECT_EQ(GameDataFolder::Default(env({{"HOME", "/home/p"}})),
              fs::path("/home/p/.local/share/Mirabloc/MiraBlocPuzzle"));
    // An empty XDG_DATA_HOME counts as unset; used as it stands, it would give a path relative to
    // the current folder.
    EXPECT_EQ(GameDataFolder::Default(env({{"XDG_DATA_HOME", ""}, {"HOME", "/home/p"}})),
              fs::path("/home/p/.local/share/Mirabloc/MiraBlocPuzzle"));
    // With neither variable there is no default folder. The command line itself is still right, so
    // the tool answers 1 and not 2.
    EXPECT_EQ(GameDataFolder::Default(env({})), std::nullopt);
    EXPECT_EQ(Tool({"show"}).status, 1);
}

TEST_F(DataFolderTest, ShowListsTheRecordItsCopyAndTheSetAsideOnes) {
    {
        // The block closes this store before the tool opens the same file.
        auto store = Store();
        store->SetString(kKey, ReadFile(kFixtures / "midgame.b64"));
        store->SetString(ProgressManager::BackupKey(kKey), ReadFile(kFixtures / "fresh.b64"));
        // 10 is stored before 2, and would also sort before it as text, so the order expected
        // below can come only from comparing the numbers.
        store->SetString(ProgressManager::DamagedKey(kKey, 10), "ten");
        store->SetString(ProgressManager::DamagedKey(kKey, 2), "two");
        // An integer where text belongs: show has to print it under "value" and not drop it.
        store->SetInt(ProgressManager::DamagedKey(kKey, 1), 5);
        // An entry unrelated to the record, which show has to leave out.
        store->SetInt("SoundEnabled", 1);
    }
    Outcome o = In({"show"});
    ASSERT_EQ(o.status, 0) << o.err;
    // The ordered type keeps the keys as they were printed; plain json would sort them and hide
    // the order under test.
    const auto shown = nlohmann::ordered_json::parse(o.out);
    std::vector<std::string> keys;
    for (const auto& [k, v] : shown.items()) keys.push_back(k);
    EXPECT_EQ(keys,
              (std::vector<std::string>{"progress", "progress.backup", "progress.damaged.1", "progress.damaged.2",
                                        "progress.damaged.10"}));
    ASSERT_EQ(keys.size(), 5u);
    // Turned into plain json first, so that it compares with the fixture whatever the order of the
    // keys.
    EXPECT_EQ(json(shown.at("progress").at("record")), json::parse(ReadFile(kFixtures / "midgame.json")));
    EXPECT_EQ(shown.at("progress.backup").at("record").at("countLaunch"), 1);
    EXPECT_EQ(shown.at("progress.damaged.2").at("text"), "two");
    EXPECT_NE(shown.at("progress.damaged.2").at("error").get<std::string>().find("Base64"), std::string::npos);
    EXPECT_EQ(shown.at("progress.damaged.1").at("value"), 5);

    EXPECT_EQ(In({"export"}).out, ReadFile(kFixtures / "midgame.b64") + "\n");
    Outcome other = In({"--key", "elsewhere", "export"});
    EXPECT_EQ(other.status, 1);
    EXPECT_NE(other.err.find("no record under \"elsewhere\""), std::string::npos);
}

TEST_F(DataFolderTest, ImportStoresOnlyWhatDecodesUnlessRaw) {
    const std::string midgame = ReadFile(kFixtures / "midgame.b64");
    Outcome ok = In({"import"}, midgame + "\n");
    ASSERT_EQ(ok.status, 0) << ok.err;
    // The newline that came with the input is not stored, so the entry equals the bare record
    // text.
    EXPECT_EQ(Store()->GetString(kKey), midgame);

    // The first 100 characters are no whole record. The message has to name --raw, the option that
    // stores text without decoding it.
    Outcome refused = In({"import"}, midgame.substr(0, 100));
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("--raw"), std::string::npos);
    EXPECT_EQ(Store()->GetString(kKey), midgame) << "a refused import changes nothing";

    EXPECT_EQ(In({"import", "--raw"}, "anything").status, 0);
    EXPECT_EQ(Store()->GetString(kKey), "anything");
    EXPECT_EQ(In({"export"}).out, "anything\n");
}

TEST_F(DataFolderTest, PrefsListSetAndDelete) {
    EXPECT_EQ(In({"prefs", "set", "Choose", "--int", "-7"}).status, 0);
    EXPECT_EQ(In({"prefs", "set", "MainValue", "--float", "0.25"}).status, 0);
    EXPECT_EQ(In({"prefs", "set", "note", "--string", "a\tb"}).status, 0);
    Outcome list = In({"prefs", "list"});
    ASSERT_EQ(list.status, 0) << list.err;
    // Fields are split by tabs, and keys and strings are printed quoted and escaped. The tab
    // inside the note therefore comes out as \t and cannot pass for a separator.
    EXPECT_EQ(list.out, "\"Choose\"\tint\t-7\n\"MainValue\"\tfloat\t0.25\n\"note\"\tstring\t\"a\\tb\"\n");

    // "12x" starts with a number but has text left over. 4294967296 is 2^32, which would turn into
    // 0 if cut down to 32 bits, so the range has to be checked before narrowing.
    struct Bad {
        std::vector<std::string> args;
        std::string reason;
    } bad[] = {
        {{"prefs", "set", "Choose", "--int", "12x"}, "not a 32-bit integer"},
        {{"prefs", "set", "Choose", "--int", "4294967296"}, "not a 32-bit integer"},
        {{"prefs", "set", "MainValue", "--float", "inf"}, "not a finite 32-bit float"},
        {{"prefs", "set", "MainValue", "--float", ""}, "not a finite 32-bit float"},
        {{"prefs", "delete", "Missing"}, "no entry \"Missing\""},
    };
    for (const Bad& b : bad) {
        Outcome o = In(b.args);
        // Every case has at least three arguments, so args[2], the key, can be printed.
        EXPECT_EQ(o.status, 1) << b.args[2];
        EXPECT_NE(o.err.find(b.reason), std::string::npos) << o.err;
    }
    EXPECT_EQ(Store()->GetInt("Choose", 0), -7) << "a refused value leaves the entry alone";

    EXPECT_EQ(In({"prefs", "delete", "note"}).status, 0);
    auto store = Store();
    EXPECT_FALSE(store->HasKey("note"));
    EXPECT_TRUE(store->HasKey("Choose"));
}

TEST_F(DataFolderTest, LookingNeverMakesAStoreAndAMissingFolderIsAnError) {
    // Deleting belongs here too: with no store there is nothing to delete, so it must not make one
    // first.
    for (auto args :
         std::vector<std::vector<std::string>>{{"show"}, {"export"}, {"prefs", "list"}, {"prefs", "delete", "x"}}) {
        Outcome o = In(args);
        EXPECT_EQ(o.status, 1) << args[0];
        EXPECT_NE(o.err.find("no store at"), std::string::npos) << o.err;
    }
    // Asks the file system directly, because Store() would create the very file that should be
    // absent.
    EXPECT_FALSE(fs::exists(StoreFile()));

    // Setting a value may make a store, but not the folder for it, so a mistyped path ends in an
    // error and leaves no new folder behind.
    Outcome o = Tool({"--data-dir", (dir / "missing").string(), "prefs", "set", "k", "--int", "1"});
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.err.find("no data folder"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "missing"));

    // Without --data-dir the game's own folder under XDG_DATA_HOME is used.
    const fs::path game = dir / "Mirabloc" / "MiraBlocPuzzle";
    fs::create_directories(game);
    // The temporary store closes at the end of the statement, before the tool opens the file.
    OpenSqliteStore(game / GameDataFolder::kStoreFile)->SetString(kKey, "x");
    Outcome fromEnv = Tool({"export"}, "", {{"XDG_DATA_HOME", dir.string()}});
    EXPECT_EQ(fromEnv.status, 0) << fromEnv.err;
    EXPECT_EQ(fromEnv.out, "x\n");
}

// The commands that only read. Both tests below run them in turn against one folder, so a write by
// one would also show in the checks after the next.
const std::vector<std::vector<std::string>> kLookingCommands = {{"show"}, {"export"}, {"prefs", "list"}};

TEST_F(DataFolderTest, LookingLeavesTheStoreByteForByteAsItIs) {
    auto fill = [](KeyValueStore& store) {
        store.SetString(kKey, "stored text");
        store.SetInt("SoundEnabled", 1);
    };
    // After a clean quit; then as a killed game leaves it, the last writes only in its log
    // (the files of a running store copied).
    for (bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "killed game" : "clean quit");
        // The folder is emptied and made again, so that no file of the round before is left.
        fs::remove_all(dir);
        fs::create_directories(dir);
        if (killed) {
            // The live store gets a folder of its own, so the folder under test receives nothing
            // but copies. It is declared before the store, which therefore closes first.
            TempFolder running;
            const fs::path file = running.Path() / GameDataFolder::kStoreFile;
            auto store = OpenSqliteStore(file);
            fill(*store);
            // The store has to be open while its files are copied: when the last connection
            // closes, SQLite moves the log into the main file and removes it. Copying all three
            // parts keeps the entries that are only in "-wal".
            for (std::string side : {"", "-wal", "-shm"})
                fs::copy_file(file.string() + side, StoreFile().string() + side);
        } else {
            fill(*Store());
        }
        const FolderSnapshot before(dir);
        for (const auto& args : kLookingCommands) {
            Outcome o = In(args);
            EXPECT_EQ(o.status, 0) << args[0] << ": " << o.err;
            // The stored text is no valid record, yet show has to print it and still end with 0.
            EXPECT_NE(o.out.find("stored text"), std::string::npos) << o.out;
            // The whole folder is compared, not just the main file, because opening a database in
            // SQLite's log mode can create or change its side files.
            EXPECT_TRUE(NothingChanged(before, FolderSnapshot(dir))) << args[0];
        }
    }
}

TEST_F(DataFolderTest, LookingAtADamagedOrForeignStoreIsAnErrorAndChangesNothing) {
    const std::string people = "CREATE TABLE people(name TEXT); INSERT INTO people VALUES('ann');";
    // make is a function and not a finished file because the loop empties the folder before each
    // case; anything built here would be gone by then.
    struct Case {
        const char* what;
        std::function<void()> make;
        std::string reason;
    } cases[] = {
        {"not a database", [this] { std::ofstream(StoreFile()) << std::string(5000, 'z'); }, "is damaged"},
        {"another program's database", [&] { MakeDatabase(StoreFile(), people); },
         "is not a store of this game (it holds the table \"people\")"},
        {"another program's database with writes in its log", [&] { MakeDatabase(StoreFile(), people, true); },
         "is not a store of this game"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        c.make();
        const FolderSnapshot before(dir);
        for (const auto& args : kLookingCommands) {
            Outcome o = In(args);
            EXPECT_EQ(o.status, 1) << args[0];
            EXPECT_EQ(o.out, "") << args[0];
            EXPECT_NE(o.err.find(c.reason), std::string::npos) << o.err;
            // The message has to tell the user that the file was not touched; the snapshot below
            // proves it.
            EXPECT_NE(o.err.find("left as it is"), std::string::npos) << o.err;
            EXPECT_TRUE(NothingChanged(before, FolderSnapshot(dir))) << args[0];
        }
    }
}

TEST_F(DataFolderTest, ChangingAForeignStoreSetsItAsideAsTheGameDoes) {
    MakeDatabase(StoreFile(), "CREATE TABLE people(name TEXT); INSERT INTO people VALUES('ann');");
    std::ifstream original(StoreFile(), std::ios::binary);
    // The bytes are read before the command runs, since afterwards a different file stands under
    // this name.
    const std::string bytes(std::istreambuf_iterator<char>(original), {});
    // Has to exist before the command, which runs in this process and logs as it opens the store.
    LogCapture log;
    Outcome o = In({"prefs", "set", "SoundEnabled", "--int", "0"});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(log.Contains(LogLevel::Error, "not a store of this game"));
    std::ifstream kept(dir / (std::string(GameDataFolder::kStoreFile) + ".damaged-1"), std::ios::binary);
    // The foreign file is kept whole under a new name, while the fresh store listed below holds
    // only the new entry.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), bytes);
    EXPECT_EQ(In({"prefs", "list"}).out, "\"SoundEnabled\"\tint\t0\n");
}

TEST_F(DataFolderTest, TheProgramRunsFromTheShell) {
    const fs::path in = dir / "in.b64", out = dir / "out.json";
    // The temporary stream is closed at the end of the statement, so the shell finds the complete
    // text.
    std::ofstream(in) << ReadFile(kFixtures / "midgame.b64") << "\n";
    const std::string tool = std::string("'") + MB_SAVE_TOOL + "'";
    // std::system returns a wait status, from which the exit code can be taken only if the program
    // ended by itself. A program killed by a signal gives -1, which matches none of the expected
    // codes.
    auto sh = [](const std::string& command) {
        const int raw = std::system(command.c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    };
    EXPECT_EQ(sh(tool + " decode < '" + in.string() + "' > '" + out.string() + "'"), 0);
    EXPECT_EQ(json::parse(ReadFile(out)), json::parse(ReadFile(kFixtures / "midgame.json")));
    EXPECT_EQ(sh(tool + " --data-dir '" + dir.string() + "' import < '" + in.string() + "' > /dev/null"), 0);
    EXPECT_EQ(Store()->GetString(kKey), ReadFile(kFixtures / "midgame.b64"));
    // Checks that the statuses 1 and 2 come through as the program's own exit codes.
    EXPECT_EQ(sh(tool + " check < /dev/null 2> /dev/null"), 1);
    EXPECT_EQ(sh(tool + " nonsense 2> /dev/null"), 2);
}

}  // namespace

namespace {
TEST_F(DataFolderTest, StatsPrintsTheLifetimeStatisticsAndRefusesOnesThatCannotBeRead) {
    {
        StatsData s;
        s.linesCleared = 12;
        s.blocksCleared = 121;
        s.boostsUsed = 2;
        // 1 hour, 2 minutes and 3 seconds: 3600 + 120 + 3, printed as 1:02:03 with minutes and
        // seconds in two digits.
        s.secondsPlayed = 3723;
        for (int score : {40, 60}) {
            // The moves are set before each EndGame, which takes them as that game's length: 4,
            // then 6, so the longest is 6. The scores 40 and 60 give the average 50.0.
            s.currentMoves = score / 10;
            s.EndGame(score);
        }
        Store()->SetString(StatsData::kKey, s.ToJson());
    }
    Outcome o = In({"stats"});
    ASSERT_EQ(o.status, 0) << o.err;
    for (const char* line : {"games played: 2\n", "best score: 60\n", "average score: 50.0\n", "lines cleared: 12\n",
                             "blocks cleared: 121\n", "longest game: 6 moves\n", "boosts used: 2\n",
                             "time played: 1:02:03\n", "last games' scores (oldest first): 40 60\n"})
        EXPECT_NE(o.out.find(line), std::string::npos) << line << o.out;

    // Valid JSON with text where a count belongs: the command has to name the field and not print
    // it as zero.
    Store()->SetString(StatsData::kKey, "{\"gamesPlayed\": \"two\"}");
    o = In({"stats"});
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.err.find("cannot be read (\"gamesPlayed\" is not a whole number"), std::string::npos) << o.err;
}
}  // namespace
