// A label bound to a value: game code sets `value` (or `valueString`) and the text widget
// on the same object follows. Whole numbers can count to a new value in small steps:
// with format i and timeChange > 0 a change is spread over timeChange / 0.05 ticks of
// game time (a change of at most 1 shows at once); a new value during a count starts the
// next count from the previous target. The count stands still while the time scale is 0
// and stops when the label is disabled; enabled again, it shows the current value at once.
// With reduced motion (Accessibility) a number never counts: it shows at once.
// The game's score labels are found by name with FindText.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/rx/Group.h"
#include "platform/rx/Property.h"
#include "uikit/KNeed.h"

class Text;

// How a number is written: i "0" (whole, counted), f "F" (two decimals), s general.
enum class FormatValue : int32_t { i = 0, f = 1, s = 2 };

class KTextValue : public Component {
public:
    static constexpr double kTimeTick = 0.05;  // seconds between count steps

    // The first loaded label (inactive ones too) with that name, or none; no log.
    static KTextValue* FindText(const std::string& nameText);

    KTextValue() { need.SetOwner(this); }
    KTextValue(const KTextValue& other);

    std::string nameText;
    rx::Property<float> value{0.0f};          // shown while isOtherType is false
    rx::Property<std::string> valueString{};  // shown while isOtherType is true
    bool isOtherType = false;
    float timeChange = 0;  // seconds a count takes; 0 or less: no count
    FormatValue format = FormatValue::i;
    Ref<Text> text;  // the text widget of this object, looked up at each enabling

    std::unique_ptr<Component> Clone() const override { return std::make_unique<KTextValue>(*this); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Show(float previous, float current);
    void Count(float from, float to);
    void Write(const std::string& s);

    // A double, so the ticks keep to k × 0.05 s of the clock rather than k × 0.05f.
    double timeTick = kTimeTick;
    rx::Group dis;
    rx::Group disAnima;
    KNeed need;
};
