// A slider widget mirrored into an observable value that is kept in the key-value store
// under the slider's name (a float). The stored value is given to the widget when the
// component is made; from then on, while enabled, the widget's value is read once a frame
// and each new one is stored and published.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/rx/Property.h"

class Slider;

class KSlider : public Component {
public:
    // As KToogle::GetToggle, by nameSlider.
    static KSlider* GetSlider(const std::string& nameObject);

    std::string nameSlider;  // lookup name and store key
    Ref<Slider> slider;      // empty: the slider widget of this object
    rx::Property<float> sliderValue{0.0f};

protected:
    void Awake() override;
    void OnEnable() override;
};
