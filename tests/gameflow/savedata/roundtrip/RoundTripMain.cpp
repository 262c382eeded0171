// Our writer and reader of the stored record on line-based input, so that a script can
// hold them against the reference formatter (tools/nrbf-reference):
//
//   nrbf_roundtrip encode             JSON records, one a line -> our Base64, one a line
//   nrbf_roundtrip decode             Base64 lines -> the records as JSON lines
//   nrbf_roundtrip random N SEED      N random records our writer stores exactly
//   nrbf_roundtrip wild N SEED        N records with what only other writers produce
//   nrbf_roundtrip compact FILE...    each JSON file as one line
//   nrbf_roundtrip compare A B        the JSON lines of A and B hold the same records
//
// A line that fails gives "!reason" (encode) or {"error": reason} (decode); the exit
// status is then 1.
#include "RecordSamples.h"

#include "gameflow/DataSaveCodec.h"

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

using nlohmann::json;

namespace {

std::vector<std::string> Lines(std::istream& in) {
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

int Encode() {
    int failures = 0;
    for (const std::string& line : Lines(std::cin)) {
        try {
            JsonRecord r = RecordFromJson(json::parse(line));
            std::cout << DataSaveCodec::ToBase64(r.record, r.library) << '\n';
        } catch (const std::exception& e) {
            ++failures;
            std::cout << '!' << e.what() << '\n';
        }
    }
    return failures == 0 ? 0 : 1;
}

int Decode() {
    int failures = 0;
    for (const std::string& line : Lines(std::cin)) {
        auto r = DataSaveCodec::FromBase64(line);
        if (!r) {
            ++failures;
            std::cout << json{{"error", r.Reason()}}.dump() << '\n';
            continue;
        }
        std::cout << RecordToJson(r->record, r->library).dump() << '\n';
    }
    return failures == 0 ? 0 : 1;
}

int Generate(const char* what, int count, unsigned seed) {
    std::mt19937 rng(seed);
    for (int i = 0; i < count; ++i) {
        if (std::string(what) == "random")
            std::cout << RecordToJson(RandomRecord(rng), DataSaveCodec::kLibrary).dump() << '\n';
        else
            std::cout << RandomWildJson(rng).dump() << '\n';
    }
    return 0;
}

int Compact(int argc, char** argv) {
    for (int i = 2; i < argc; ++i) {
        std::ifstream in(argv[i]);
        if (!in) {
            std::cerr << "nrbf_roundtrip: cannot read " << argv[i] << '\n';
            return 2;
        }
        std::cout << json::parse(in).dump() << '\n';
    }
    return 0;
}

int Compare(const char* a, const char* b) {
    std::ifstream fa(a), fb(b);
    if (!fa || !fb) {
        std::cerr << "nrbf_roundtrip: cannot read " << (fa ? b : a) << '\n';
        return 2;
    }
    std::vector<std::string> la = Lines(fa), lb = Lines(fb);
    if (la.size() != lb.size()) {
        std::cerr << a << " holds " << la.size() << " records, " << b << " " << lb.size() << '\n';
        return 1;
    }
    int failures = 0;
    for (std::size_t i = 0; i < la.size(); ++i) {
        std::string why;
        try {
            json ja = json::parse(la[i]), jb = json::parse(lb[i]);
            if (ja.contains("error") || jb.contains("error")) {
                why = "a line is an error: " + (ja.contains("error") ? la[i] : lb[i]);
            } else {
                JsonRecord ra = RecordFromJson(ja), rb = RecordFromJson(jb);
                why = RecordDifference(ra.record, rb.record);
                if (why.empty() && ra.library != rb.library) why = "library " + ra.library + " vs " + rb.library;
            }
        } catch (const std::exception& e) { why = e.what(); }
        if (!why.empty() && ++failures <= 5) std::cerr << "record " << i + 1 << ": " << why << '\n';
    }
    if (failures > 0) std::cerr << failures << " of " << la.size() << " records differ\n";
    return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string verb = argc > 1 ? argv[1] : "";
    if (verb == "encode" && argc == 2) return Encode();
    if (verb == "decode" && argc == 2) return Decode();
    if ((verb == "random" || verb == "wild") && argc == 4)
        return Generate(argv[1], std::stoi(argv[2]), static_cast<unsigned>(std::stoul(argv[3])));
    if (verb == "compact" && argc >= 3) return Compact(argc, argv);
    if (verb == "compare" && argc == 4) return Compare(argv[2], argv[3]);
    std::cerr
        << "usage: nrbf_roundtrip encode | decode | random N SEED | wild N SEED | compact FILE... | compare A B\n";
    return 2;
}
