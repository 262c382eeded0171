// Writes analytics events as JSON text: the file sink's lines and the script driver's dumps
// share this, so both read the same.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "platform/analytics/Analytics.h"

class AnalyticsJson {
public:
    // A JSON string literal, quotes included. Quotes, backslashes and control characters
    // are escaped; valid UTF-8 passes through as it is; a byte that is not part of valid
    // UTF-8 becomes U+FFFD, so the line always stays readable JSON.
    static std::string String(std::string_view text);

    // true/false, the integer, the float in its shortest exact form (always with a '.' or
    // an exponent, so it reads back as a float; NaN and infinities as null), or a string.
    static std::string Value(const AnalyticsValue& value);

    // {"key": value, ...} in the caller's order.
    static std::string Params(const AnalyticsParams& params);

    // ISO-8601 UTC with milliseconds, e.g. 2024-05-01T12:34:56.789Z.
    static std::string Timestamp(std::chrono::system_clock::time_point time);

    // {"time": ..., "event": ..., "params": {...}} on one line, no line break at the end.
    static std::string EventLine(std::chrono::system_clock::time_point time, const std::string& name,
                                 const AnalyticsParams& params);
};
