// Porting template of the device seam: a new platform's backend starts as a copy of this one.
// The test device: records what the game asked of it and answers from fields the test
// sets. It keeps the seam's checks (a refused link never reaches openedLinks).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/device/Device.h"

class FakeDevice : public Device {
public:
    struct ShareCall {
        Png png;
        std::string text;
    };

    // The data folder is only reported, never created or written.
    explicit FakeDevice(std::filesystem::path dataFolder = "fake-data");

    // --- what the "system" answers
    std::vector<std::string> systemLocales{"en_US"};  // most preferred first
    bool linkHandlerWorks = true;                     // false: OpenLink finds no program
    bool shareWorks = true;                           // false: Share fails

    // --- what was asked, in order
    std::vector<int> vibrations;           // milliseconds of each vibration
    std::vector<std::string> openedLinks;  // links that passed the check
    std::vector<ShareCall> shares;         // also the failed ones
    std::string clipboard;

    void SetClipboardText(const std::string& text) override { clipboard = text; }
    std::string ClipboardText() const override { return clipboard; }
    const char* BackendName() const override { return "fake"; }

protected:
    std::vector<std::string> PreferredLocales() const override { return systemLocales; }
    void DoVibrate(int milliseconds) override { vibrations.push_back(milliseconds); }
    bool DoOpenLink(const std::string& url) override;
    bool DoShare(const Png& png, const std::string& text) override;
};
