/*
 * Records links and shares in call order and answers with the preset flags, so failed requests are
 * recorded too.
 */
#include "platform/device/fake/FakeDevice.h"

FakeDevice::FakeDevice(std::filesystem::path dataFolder) : Device(std::move(dataFolder)) {}

bool FakeDevice::DoOpenLink(const std::string& url) {
    openedLinks.push_back(url);
    return linkHandlerWorks;
}

bool FakeDevice::DoShare(const Png& png, const std::string& text) {
    shares.push_back({png, text});
    return shareWorks;
}
