/*
 * Turns changes of a number or a string into label text. OnEnable links one of the two sources;
 * numbers pass through Show, which writes them at once or hands them to Count, and all text
 * reaches the widget through Write. The value link and the running count sit in separate groups,
 * so a new count can replace the old one without losing the link.
 */
#include "uikit/KTextValue.h"

#include <cmath>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/rx/Frame.h"
#include "platform/ui/Text.h"
#include "services/Accessibility.h"
#include "uikit/KNumberFormat.h"

// The links, the running count and the found widget stay with the original; the copy gets its own
// when it is enabled.
KTextValue::KTextValue(const KTextValue& other)
    : Component(other), nameText(other.nameText), value(other.value), valueString(other.valueString),
      isOtherType(other.isOtherType), timeChange(other.timeChange), format(other.format), timeTick(other.timeTick) {
    need.SetOwner(this);
}

KTextValue* KTextValue::FindText(const std::string& nameText) {
    for (KTextValue* t : Engine::Current().FindAll<KTextValue>())
        if (t->nameText == nameText) return t;
    return nullptr;
}

void KTextValue::OnEnable() {
    dis.Clear();
    disAnima.Clear();
    text = GetComponent<Text>();
    need(text.Get(), "the text widget of label '" + nameText + "'");
    Ref<KTextValue> self(this);
    // Read only here: changing isOtherType on an enabled label takes effect at its next enabling.
    if (!isOtherType) {
        value.Pairwise()
            .Subscribe([self](const std::pair<float, float>& p) {
                if (self) self->Show(p.first, p.second);
            })
            .AddTo(dis);
    } else {
        valueString
            .Subscribe([self](const std::string& s) {
                if (self) self->Write(s);
            })
            .AddTo(dis);
    }
    // In number mode this is the pair (current, current): the label shows the value at once.
    value.ForcePublish();
}

void KTextValue::OnDisable() {
    dis.Clear();
    disAnima.Clear();
}

void KTextValue::Write(const std::string& s) {
    if (Text* t = text.Get()) t->text = s;
}

void KTextValue::Show(float previous, float current) {
    switch (format) {
        case FormatValue::i:
            // Reduced motion: the label jumps to its value.
            if (timeChange > 0 && !Accessibility::ReducedMotion())
                Count(previous, current);
            else
                Write(kit::Whole(current));
            break;
        case FormatValue::f: Write(kit::Fixed(current, 2)); break;
        case FormatValue::s: Write(kit::General(current)); break;
        default: Write(kit::General(current)); break;
    }
}

void KTextValue::Count(float from, float to) {
    disAnima.Clear();
    struct Run {
        float old;
        float cur;
        float step;
    };
    // From 0 to 10 with timeChange 0.5 there are 0.5 / 0.05 = 10 ticks, so step is 1. Show comes
    // here only with timeChange above 0, so the divisor is not zero.
    auto run = std::make_shared<Run>(Run{from, to, (to - from) / (timeChange / static_cast<float>(timeTick))});
    if (std::fabs(run->old - run->cur) <= 1) run->old = run->cur;
    Write(kit::Whole(run->old));
    if (run->old == run->cur) return;  // nothing left to count
    Ref<KTextValue> self(this);
    // Made before the subscription so that the callback can hold it and end its own timer.
    auto link = std::make_shared<rx::Subscription>();
    *link = rx::Interval(timeTick, rx::TimeKind::Game).Subscribe([self, run, link](const rx::Unit&) {
        if (!self) return;
        if (run->old != run->cur) {
            run->old += run->step;
            const bool passed = run->step > 0 ? run->old > run->cur : run->old < run->cur;
            // Float steps may miss the target, so a near or passed value snaps to it and the exact
            // comparison below can end the count. With timeChange 0.02 the step from 0 to 10 is
            // 25: the first tick passes 10 and lands on it.
            if (std::fabs(run->old - run->cur) < 0.5f || passed) run->old = run->cur;
            self->Write(kit::Whole(run->old));
        }
        if (run->old == run->cur) link->Dispose();
    });
    // The group owns the link; the tick only ends it early, through the shared handle.
    disAnima.Add(rx::Subscription([link] { link->Dispose(); }));
}
