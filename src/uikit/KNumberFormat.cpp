/*
 * Turns floats into label text by working on strings of decimal digits rather than by scaling and
 * rounding the float, which could add errors of its own. Fixed cuts an exact expansion and carries
 * by hand, while General takes the shortest round-trip digits and places the point itself. NaN and
 * the infinities leave early in both, since they have no digits to work on.
 */
#include "uikit/KNumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace kit {

namespace {

bool AllZero(std::string_view digits) {
    // The point is accepted too, so that Fixed can pass its finished text, such as "0.00".
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c == '0' || c == '.'; });
}

std::string NonFinite(float v) {
    if (std::isnan(v)) return "NaN";
    return v < 0 ? "-Infinity" : "Infinity";
}

}  // namespace

std::string Fixed(float v, int decimals) {
    if (!std::isfinite(v)) return NonFinite(v);
    decimals = std::clamp(decimals, 0, 20);
    // Every float has a finite decimal expansion of at most 149 fraction digits, so this
    // prints the value exactly and the digit after the last one kept decides the rounding.
    char buf[256];
    std::snprintf(buf, sizeof buf, "%.160f", static_cast<double>(std::fabs(v)));
    std::string s(buf);
    const std::size_t point = s.find('.');
    // The digits are kept without the point so that a carry can run across it: 9.999f gives "999"
    // with '8' as the next digit, the nines turn to "000", a '1' goes in front, and "1000" is
    // written as "10.00".
    std::string digits = s.substr(0, point) + s.substr(point + 1, static_cast<std::size_t>(decimals));
    const char next = s[point + 1 + static_cast<std::size_t>(decimals)];
    if (next >= '5') {
        int i = static_cast<int>(digits.size()) - 1;
        while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9') digits[static_cast<std::size_t>(i--)] = '0';
        if (i < 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[static_cast<std::size_t>(i)];
    }
    std::string out = digits.substr(0, digits.size() - static_cast<std::size_t>(decimals));
    if (decimals > 0) out += "." + digits.substr(digits.size() - static_cast<std::size_t>(decimals));
    if (std::signbit(v) && !AllZero(out)) out.insert(out.begin(), '-');
    return out;
}

std::string Whole(float v) { return Fixed(v, 0); }

std::string General(float v) {
    if (!std::isfinite(v)) return NonFinite(v);
    if (v == 0) return "0";
    // The shortest digits that read back as v, as d.ddde±x.
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific);
    const std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
    const std::size_t e = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, e))
        if (c != '.') digits += c;
    const int exponent = std::atoi(std::string(sci.substr(e + 1)).c_str());
    const int count = static_cast<int>(digits.size());
    const int scale = exponent + 1;  // digits before the point
    std::string out = v < 0 ? "-" : "";
    // 1e7f has one digit and scale 8, so it becomes "1E+07", while 16777216 has scale 8 but eight
    // digits of its own and is written out. At the small end 0.0001f has scale -3 and stays plain.
    if (scale > std::max(count, 7) || scale < -3) {
        out += digits.substr(0, 1);
        if (count > 1) out += "." + digits.substr(1);
        const int mag = std::abs(exponent);
        out += exponent < 0 ? "E-" : "E+";
        if (mag < 10) out += '0';
        out += std::to_string(mag);
    } else if (scale <= 0) {
        out += "0." + std::string(static_cast<std::size_t>(-scale), '0') + digits;
    } else if (scale >= count) {
        out += digits + std::string(static_cast<std::size_t>(scale - count), '0');
    } else {
        // 12.5f has the digits "125" and scale 2, so the point goes in after "12".
        out += digits.substr(0, static_cast<std::size_t>(scale)) + "." + digits.substr(static_cast<std::size_t>(scale));
    }
    return out;
}

}  // namespace kit
