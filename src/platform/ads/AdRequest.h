// What goes with every ad load: the devices that must be served test ads. A fresh request
// is built for each load.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class AdRequest {
public:
    const std::vector<std::string>& TestDevices() const { return testDevices_; }
    bool IsTestDevice(std::string_view deviceId) const;

    bool operator==(const AdRequest&) const = default;

private:
    friend class AdRequestBuilder;
    std::vector<std::string> testDevices_;
};

class AdRequestBuilder {
public:
    // The SDK's marker for its own simulator, given as a test device.
    static constexpr std::string_view kSimulatorTestDevice = "SIMULATOR";

    // A device (the simulator marker or a device id) that gets test ads; added once
    // however often it is given.
    AdRequestBuilder& AddTestDevice(std::string deviceId);
    AdRequest Build() const { return request_; }

private:
    AdRequest request_;
};
