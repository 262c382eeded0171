/*
 * Collects test device ids without repeats; the builder is changed in place and returned, so calls
 * can be chained before Build.
 */
#include "platform/ads/AdRequest.h"

#include <algorithm>

bool AdRequest::IsTestDevice(std::string_view deviceId) const {
    return std::find(testDevices_.begin(), testDevices_.end(), deviceId) != testDevices_.end();
}

AdRequestBuilder& AdRequestBuilder::AddTestDevice(std::string deviceId) {
    if (!request_.IsTestDevice(deviceId)) request_.testDevices_.push_back(std::move(deviceId));
    return *this;
}
