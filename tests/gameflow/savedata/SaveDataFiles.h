// Where the stored-record tests find their records: the fixtures in tests/fixtures/nrbf, and the extra
// formatter records in data/.
#pragma once

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

inline std::string FixtureDir() { return std::string(MB_FIXTURE_DIR) + "/nrbf/"; }
inline std::string ExtraRecordDir() { return std::string(MB_SOURCE_DIR) + "/tests/gameflow/savedata/data/"; }

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string s(std::istreambuf_iterator<char>(in), {});
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
}

inline nlohmann::json ReadJson(const std::string& path) { return nlohmann::json::parse(ReadFile(path)); }

// The NAME of every NAME.b64 in a folder, sorted.
inline std::vector<std::string> RecordNames(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().extension() == ".b64") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}
