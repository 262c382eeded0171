/*
 * Turns events into single lines of JSON text by plain string building. EventLine puts a line
 * together from Timestamp, String and Params; Params in turn calls String for each key and Value
 * for each value, and Value hands floats to Float and text back to String. String is where outside
 * text is made fit for JSON, so keys, names and string values go through it. Nothing here keeps
 * state between calls.
 */
#include "platform/analytics/AnalyticsJson.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <type_traits>

namespace {
// Length of the valid UTF-8 sequence starting at text[i], or 0 when it is not one
// (overlong forms, surrogates and code points above U+10FFFF are not valid).
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    auto inRange = [&](std::size_t k, unsigned lo, unsigned hi) {
        return k < text.size() && byte(k) >= lo && byte(k) <= hi;
    };
    const unsigned b0 = byte(i);
    if (b0 < 0x80) return 1;
    // 0x80 to 0xBF cannot start a sequence, and 0xC0 and 0xC1 could only start overlong forms, so
    // these fall through to the final 0.
    if (b0 >= 0xC2 && b0 <= 0xDF) return inRange(i + 1, 0x80, 0xBF) ? 2 : 0;
    if (b0 >= 0xE0 && b0 <= 0xEF) {
        // After 0xE0 a second byte below 0xA0 would be overlong; after 0xED one above 0x9F would
        // encode a surrogate.
        const unsigned lo = b0 == 0xE0 ? 0xA0 : 0x80;
        const unsigned hi = b0 == 0xED ? 0x9F : 0xBF;
        return inRange(i + 1, lo, hi) && inRange(i + 2, 0x80, 0xBF) ? 3 : 0;
    }
    if (b0 >= 0xF0 && b0 <= 0xF4) {
        // The same narrowing for four bytes: 0xF0 needs at least 0x90 to not be overlong, and 0xF4
        // at most 0x8F to stay within U+10FFFF.
        const unsigned lo = b0 == 0xF0 ? 0x90 : 0x80;
        const unsigned hi = b0 == 0xF4 ? 0x8F : 0xBF;
        return inRange(i + 1, lo, hi) && inRange(i + 2, 0x80, 0xBF) && inRange(i + 3, 0x80, 0xBF) ? 4 : 0;
    }
    return 0;
}

std::string Float(float value) {
    if (!std::isfinite(value)) return "null";
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, ec == std::errc() ? end : buffer);
    // The shortest form of a whole number may have no point: 5.0f gives "5", which becomes "5.0",
    // while "1e+20" is left alone.
    if (text.find_first_of(".eE") == std::string::npos) text += ".0";
    return text;
}
}  // namespace

std::string AnalyticsJson::String(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    // Each branch moves i on itself, by one byte or by a whole sequence.
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        switch (c) {
            case '"':
                out += "\\\"";
                ++i;
                continue;
            case '\\':
                out += "\\\\";
                ++i;
                continue;
            case '\b':
                out += "\\b";
                ++i;
                continue;
            case '\f':
                out += "\\f";
                ++i;
                continue;
            case '\n':
                out += "\\n";
                ++i;
                continue;
            case '\r':
                out += "\\r";
                ++i;
                continue;
            case '\t':
                out += "\\t";
                ++i;
                continue;
            default: break;
        }
        if (c < 0x20 || c == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
            ++i;
            continue;
        }
        const std::size_t length = Utf8SequenceLength(text, i);
        if (length == 0) {
            // Only one byte is skipped, so reading picks up again at the next valid character. A
            // text ending in the cut-off sequence E2 82 gives two replacements.
            out += "\\ufffd";
            ++i;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    out += '"';
    return out;
}

std::string AnalyticsJson::Value(const AnalyticsValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            // The branches are chosen at compile time, so String(v) is compiled only for the
            // string alternative.
            if constexpr (std::is_same_v<T, bool>) {
                return v ? "true" : "false";
            } else if constexpr (std::is_same_v<T, std::int32_t>) {
                return std::to_string(v);
            } else if constexpr (std::is_same_v<T, float>) {
                return Float(v);
            } else {
                return String(v);
            }
        },
        value);
}

std::string AnalyticsJson::Params(const AnalyticsParams& params) {
    std::string out = "{";
    for (std::size_t i = 0; i < params.size(); ++i) {
        if (i > 0) out += ", ";
        out += String(params[i].key);
        out += ": ";
        out += Value(params[i].value);
    }
    out += '}';
    return out;
}

std::string AnalyticsJson::Timestamp(std::chrono::system_clock::time_point time) {
    using namespace std::chrono;
    // floor rounds towards the past, also before 1970, so the time of day is never negative: one
    // millisecond before the epoch gives 1969-12-31T23:59:59.999Z.
    const auto ms = floor<milliseconds>(time);
    const auto day = floor<days>(ms);
    const year_month_day date{day};
    const hh_mm_ss clock{ms - day};
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()), static_cast<int>(clock.subseconds().count()));
    return buffer;
}

std::string AnalyticsJson::EventLine(std::chrono::system_clock::time_point time, const std::string& name,
                                     const AnalyticsParams& params) {
    return "{\"time\": " + String(Timestamp(time)) + ", \"event\": " + String(name) +
        ", \"params\": " + Params(params) + "}";
}
