// The "shares" part of the program's dump: the files the shares of this run wrote, by
// name only, oldest first.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <string>
#include <vector>

#include "app/GameDump.h"
#include "platform/device/sdl/SdlDevice.h"
#include "platform/engine/Engine.h"
#include "platform/host/Host.h"
#include "support/TempFolder.h"

namespace {
TEST(GameDumpShares, ListsTheFilesThisRunsSharesWroteByName) {
    TempFolder data;
    std::vector<std::string> opened;
    SdlDeviceOptions options;
    options.dataDir = data.Path();
    options.language = "en";
    options.useHaptics = false;
    // Stands in for opening a browser: it records the address and reports success, so the test can
    // count the calls.
    options.openUrl = [&](const std::string& url) {
        opened.push_back(url);
        return true;
    };
    auto device = SdlDevice::Open(options);
    ASSERT_TRUE(device) << device.Why();
    Engine engine(EngineOptions{1});
    // Host gets a plain pointer, and the device keeps its owner in this test; declared before the
    // engine, it is destroyed after it.
    Host::Get().device = device->get();
    GameDump dump(nullptr);
    EXPECT_EQ(dump.Build(engine)["shares"], nlohmann::ordered_json::array());

    // Only the first four bytes of a PNG signature, not a whole picture, as the checks look at
    // file names and not at contents.
    ASSERT_TRUE((*device)->Share({0x89, 'P', 'N', 'G'}, "first"));
    ASSERT_TRUE((*device)->Share({0x89, 'P', 'N', 'G'}, "second"));
    const nlohmann::ordered_json j = dump.Build(engine);
    // Each share adds a picture and a text under one number, counted from 1, so two shares give
    // four names.
    EXPECT_EQ(j["shares"], (nlohmann::ordered_json{"share-1.png", "share-1.txt", "share-2.png", "share-2.txt"}));
    // The older keys stay where they were: shares comes after them.
    EXPECT_EQ(j.begin().key(), "scene");
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    // A key that is absent gets the position keys.size(), which would still pass the "after
    // labels" check. The check against the size is what proves that "shares" is there.
    const auto at = [&](const std::string& k) { return std::find(keys.begin(), keys.end(), k) - keys.begin(); };
    EXPECT_GT(at("shares"), at("labels"));
    EXPECT_LT(at("shares"), static_cast<long>(keys.size()));
    EXPECT_EQ(opened.size(), 2u);
}
}  // namespace
