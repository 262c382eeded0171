/*
 * Stateless helpers for text, chance, scene objects, colours and angles. The number formatting
 * shares one approach: print the float with "%.6e", then rearrange its seven digits by the
 * exponent. TimeString picks the layout and leaves the digits to FormatWhole, which rounds through
 * RoundFloat, or to FormatGeneral. The SpawnObj overloads instantiate a copy and finish it in
 * Place.
 */
#include "services/KLab.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace {
// Length in bytes of the UTF-8 sequence that starts with this byte (1 for stray bytes).
std::size_t Utf8Length(unsigned char c) {
    // Tested from the highest lead byte down, so each later test needs only a lower bound;
    // continuation bytes 0x80 to 0xBF fall through to 1.
    if (c >= 0xF0 && c <= 0xF7) return 4;
    if (c >= 0xE0) return 3;
    if (c >= 0xC0) return 2;
    return 1;
}

// A float as the decimal digits it shows with 7 significant digits — how the game's
// numbers have always been formatted — rounded to `decimals` places, halves away from zero.
struct Decimal {
    bool negative = false;
    std::string digits;  // integer digits, no sign, at least "0"
};

Decimal RoundFloat(float value) {
    Decimal d;
    // NaN and infinity come back with no digits at all; FormatWhole's zero padding then turns them
    // into "0" or "00".
    if (std::isnan(value) || std::isinf(value)) return d;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6e", static_cast<double>(value));
    // buf: [-]D.DDDDDDe[+-]XX
    std::string s(buf);
    d.negative = s[0] == '-';
    if (d.negative) s.erase(0, 1);
    const std::size_t e = s.find('e');
    // Joins the digit before the decimal point with the six after it. For 125.5 the buffer is
    // "1.255000e+02", so mant is "1255000" and exp is 2; three integer digits "125" are kept, the
    // first dropped digit is 5, and the result is "126".
    std::string mant = s.substr(0, 1) + s.substr(2, e - 2);  // 7 digits
    const int exp = std::atoi(s.c_str() + e + 1);
    // The value is 0.mant × 10^(exp + 1); keep exp + 1 integer digits.
    const int intDigits = exp + 1;
    std::string integer;
    int firstDropped = 0;
    if (intDigits <= 0) {
        integer = "0";
        // Just below 1 the first digit decides the rounding: 0.5 has intDigits 0 and drops a 5,
        // giving 1. Smaller values such as 0.05 have a negative intDigits and stay 0.
        firstDropped = intDigits == 0 ? mant[0] - '0' : 0;
    } else if (intDigits >= static_cast<int>(mant.size())) {
        // Past seven digits the rest is filled with zeros, so digits beyond the float's shown
        // precision never appear.
        integer = mant + std::string(static_cast<std::size_t>(intDigits) - mant.size(), '0');
    } else {
        integer = mant.substr(0, static_cast<std::size_t>(intDigits));
        firstDropped = mant[static_cast<std::size_t>(intDigits)] - '0';
    }
    if (firstDropped >= 5) {
        int i = static_cast<int>(integer.size()) - 1;
        while (i >= 0 && integer[static_cast<std::size_t>(i)] == '9') integer[static_cast<std::size_t>(i--)] = '0';
        // Running off the front means every digit was a 9: 99.5 keeps "99", turns it into "00" and
        // gains a leading 1, giving "100".
        if (i < 0)
            integer.insert(integer.begin(), '1');
        else
            ++integer[static_cast<std::size_t>(i)];
    }
    // Strips leading zeros but leaves the last digit, so zero stays "0" instead of becoming empty.
    integer.erase(0, std::min(integer.find_first_not_of('0'), integer.size() - 1));
    d.digits = integer;
    // Keeps a small negative such as -0.4 from showing as "-0".
    if (d.digits == "0") d.negative = false;
    return d;
}

// Custom numeric format "0" / "00": at least `minDigits` integer digits.
std::string FormatWhole(float value, std::size_t minDigits) {
    Decimal d = RoundFloat(value);
    std::string s = d.digits;
    // Padding is done before the sign is added, so the sign does not count as a digit: -5 with two
    // digits gives "-05".
    if (s.size() < minDigits) s.insert(0, minDigits - s.size(), '0');
    return d.negative ? "-" + s : s;
}

// General format of a float: up to 7 significant digits, no trailing zeros, scientific
// for very large or small magnitudes.
std::string FormatGeneral(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0) return "0";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6e", static_cast<double>(value));
    std::string s(buf);
    const bool negative = s[0] == '-';
    if (negative) s.erase(0, 1);
    const std::size_t e = s.find('e');
    std::string mant = s.substr(0, 1) + s.substr(2, e - 2);
    const int exp = std::atoi(s.c_str() + e + 1);
    while (mant.size() > 1 && mant.back() == '0') mant.pop_back();
    std::string out;
    // Plain notation covers exponents -4 to 6: 1234567 is written out and 0.0001 stays plain,
    // while 12345678 becomes "1.234568E+07".
    if (exp >= 7 || exp <= -5) {
        out = mant.substr(0, 1);
        if (mant.size() > 1) out += "." + mant.substr(1);
        char ex[16];
        std::snprintf(ex, sizeof ex, "E%c%02d", exp < 0 ? '-' : '+', std::abs(exp));
        out += ex;
    } else if (exp < 0) {
        // The exponent sets the zeros after the point: 0.05 has exp -2, so one zero goes before
        // the 5.
        out = "0." + std::string(static_cast<std::size_t>(-exp - 1), '0') + mant;
    } else {
        const std::size_t intDigits = static_cast<std::size_t>(exp) + 1;
        // With trailing zeros gone the digits may be fewer than the integer part needs: 100 is
        // left as "1" and gets two zeros back, while 12.5 has "125" and takes a point after two
        // digits.
        if (mant.size() <= intDigits) {
            out = mant + std::string(intDigits - mant.size(), '0');
        } else {
            out = mant.substr(0, intDigits) + "." + mant.substr(intDigits);
        }
    }
    return negative ? "-" + out : out;
}
}  // namespace

// Splits on a separator of exactly one UTF-8 character; a longer one never matches and the text
// stays in one piece. Spaces at the start of a field are dropped, later ones kept, so "a, b" split
// on "," gives "a" and "b". A leading separator yields an empty first field, but a trailing one
// adds no empty last field.
std::vector<std::string> KLab::ParseString(const std::string& sourceText, const std::string& separator) {
    std::vector<std::string> result;
    if (sourceText.empty()) {
        Log::Error("Источник, пустая строка");
        return result;
    }
    std::string current;
    std::size_t i = 0;
    while (i < sourceText.size()) {
        // The cap keeps a sequence cut short at the end of the text from reaching past it.
        const std::size_t len = std::min(Utf8Length(static_cast<unsigned char>(sourceText[i])), sourceText.size() - i);
        const std::string ch = sourceText.substr(i, len);
        const bool last = i + len >= sourceText.size();
        if (ch == separator) {
            result.push_back(current);
            current.clear();
        } else if (!current.empty() || ch != " ") {
            current += ch;
            if (last) result.push_back(current);
        }
        i += len;
    }
    return result;
}

// `kol` chooses the layout: 0 gives a whole number, 1 minutes and seconds, 2 adds hundredths, and
// other values give the plain float. For 75.5 these are "76", "01:15", "01:15:50" and "75.5".
std::string KLab::TimeString(float time, int kol) {
    switch (kol) {
        case 0: return FormatWhole(time, 1);
        case 1:
        case 2: {
            const float minutes = std::floor(time / 60.0f);
            // Whole seconds, truncated toward zero; kept inside int range so a wild value
            // formats oddly instead of being undefined.
            const float whole = std::clamp(std::trunc(time), -2147483520.0f, 2147483520.0f);
            // Truncating before the remainder keeps 59.9 at "00:59"; rounding it first would move
            // it to the next minute while the minutes field still said 00.
            const int seconds = static_cast<int>(whole) % 60;
            std::string out = FormatWhole(minutes, 2);
            out += ':';
            out += FormatWhole(static_cast<float>(seconds), 2);
            if (kol == 2) {
                out += ':';
                out += FormatWhole(std::fmod(time, 1.0f) * 100.0f, 2);
            }
            return out;
        }
        default: return FormatGeneral(time);
    }
}

// Keeps digits and full stops, then cuts before the second stop: "a1.2.3" gives "1.2". A minus
// sign is lost too, and text without digits or stops gives an empty string.
std::string KLab::StringFloat(const std::string& source) {
    std::string kept;
    for (char c : source)
        if ((c >= '0' && c <= '9') || c == '.') kept += c;
    std::size_t n = 0;
    while (n < kept.size() && kept[n] != '.') ++n;
    if (n < kept.size()) {
        ++n;  // the one full stop
        while (n < kept.size() && kept[n] != '.') ++n;
    }
    return kept.substr(0, n);
}

bool KLab::Rbool(float chance) { return Random::Value() <= chance; }

float KLab::GetRandValueInRange(Vector2 range) { return Random::Range(range.x, range.y); }

// Returns a position in `list`, not a sibling index: sibling indices 4, 2, 7 give 1. On a tie the
// earliest entry wins. The list must hold at least one object and no nulls.
int KLab::FirstSubling(const std::vector<GameObject*>& list) {
    assert(!list.empty());
    int smallest = list.front()->GetSiblingIndex();
    for (GameObject* g : list) smallest = std::min(smallest, g->GetSiblingIndex());
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i]->GetSiblingIndex() == smallest) return static_cast<int>(i);
    return 0;
}

namespace {
// Scale and rotation are set relative to the parent in both modes; `isLocal` affects the position
// alone. The copy's own rotation is reset.
GameObject* Place(GameObject* copy, Vector3 pos, Vector3 scale, bool isLocal) {
    copy->transform.localScale = scale;
    copy->transform.localEulerAngles = {};
    if (isLocal)
        copy->transform.localPosition = pos;
    else
        copy->SetWorldPosition(pos);
    return copy;
}
}  // namespace

GameObject* KLab::SpawnObj(const Prefab& obj, GameObject* parent, Vector3 pos, Vector3 scale, bool isLocal) {
    return Place(Instantiate(obj, parent), pos, scale, isLocal);
}
GameObject* KLab::SpawnObj(const GameObject& obj, GameObject* parent, Vector3 pos, Vector3 scale, bool isLocal) {
    return Place(Instantiate(obj, parent), pos, scale, isLocal);
}
// The short forms put the copy at the parent's origin with scale 1, replacing whatever position
// and scale the source had.
GameObject* KLab::SpawnObj(const Prefab& obj, GameObject* parent) {
    return Place(Instantiate(obj, parent), {}, Vector3::One(), true);
}
GameObject* KLab::SpawnObj(const GameObject& obj, GameObject* parent) {
    return Place(Instantiate(obj, parent), {}, Vector3::One(), true);
}

// Searches depth first, starting with `trans` itself, so a match deep under the first child is
// returned before a match on the second child.
GameObject* KLab::FindChildObj(GameObject* trans, const std::string& name) {
    if (trans == nullptr) return nullptr;
    if (trans->name == name) return trans;
    for (std::size_t i = 0; i < trans->ChildCount(); ++i)
        if (GameObject* g = FindChildObj(trans->Child(i), name)) return g;
    return nullptr;
}

void KLab::DestroyAllChild(GameObject* trans, GameObject* exceptObj) {
    // The children are gathered before any is destroyed, so the index loop does not depend on how
    // Destroy changes the child list. A null `exceptObj` spares none.
    std::vector<GameObject*> doomed;
    for (std::size_t i = 0; i < trans->ChildCount(); ++i)
        if (trans->Child(i) != exceptObj) doomed.push_back(trans->Child(i));
    for (GameObject* g : doomed) Destroy(g);
}

GameObject* KLab::NearestTransformToPoint(const std::vector<GameObject*>& list, Vector3 point, float maxDist,
                                          bool isIgnorZ) {
    GameObject* result = nullptr;
    float bound = maxDist;
    for (GameObject* g : list) {
        Vector3 p = g->WorldPosition();
        Vector3 q = point;
        if (isIgnorZ) p.z = q.z = 0;
        const float d = Vector3::Distance(p, q);
        // The bound shrinks to the best distance so far. Because equality passes, an object
        // exactly at maxDist counts and the later of two equally near ones wins: with maxDist 5,
        // distances 4, 6, 4 pick the third. Null comes back when nothing is in range.
        if (d <= bound) {
            result = g;
            bound = d;
        }
    }
    return result;
}

Color KLab::Alpha(Color col, float alpha) { return {col.r, col.g, col.b, alpha}; }

HsvColor KLab::HSV(Color c) {
    const float mx = std::max({c.r, c.g, c.b});
    const float mn = std::min({c.r, c.g, c.b});
    const float delta = mx - mn;
    HsvColor out;
    out.v = mx;
    out.a = c.a;
    out.s = mx > 0 ? delta / mx : 0;
    // Greys and black have no hue; leaving here keeps HsvColor's initial `h` and avoids dividing
    // by zero below.
    if (delta <= 0) return out;
    float h;
    if (mx == c.r)
        h = (c.g - c.b) / delta + (c.g < c.b ? 6.0f : 0.0f);
    else if (mx == c.g)
        h = (c.b - c.r) / delta + 2.0f;
    else
        h = (c.r - c.g) / delta + 4.0f;
    // `h` counts sixths of the colour circle, so this brings it to 0 to 1. Pure green gives 2 and
    // then 0.333; a red with more blue than green, (1, 0, 0.5), gives -0.5 + 6 = 5.5 and then
    // 0.917, the added 6 keeping it from going negative.
    out.h = h / 6.0f;
    return out;
}

// The angle, in degrees, of the direction from `b` towards `a`: a = (0, 1) with b = (0, 0) gives
// 90. `dopAngle` is added afterwards without wrapping, so the sum can leave the -180 to 180 range.
float KLab::AngleForTwoPoint(Vector2 a, Vector2 b, float dopAngle) {
    return std::atan2(a.y - b.y, a.x - b.x) * 57.29578f + dopAngle;
}
