// The pad controller's lookups and its direct calls, on pads built by hand: by the listed
// pads' object names first, then by namePad among every loaded pad (inactive ones too),
// which then join the list; SetPadOpen; a destroyed pad that is no longer found.
#include <gtest/gtest.h>

#include <string>

#include "KitScene.h"
#include "platform/engine/Log.h"
#include "uikit/KPad.h"
#include "uikit/KPadController.h"

namespace {

class KPadTest : public kittest::KitScene {
protected:
    // A pad whose content is its own object (inactive), with a panel inside.
    KPad* MakePad(const std::string& objectName, const std::string& namePad) {
        GameObject* content = RectTransform::Create(objectName, canvas);
        GameObject* panel = RectTransform::Create("Panel", content);
        auto* pad = content->AddComponent<KPad>();
        pad->namePad = namePad;
        pad->mainObj = content;
        pad->panelRect = panel;
        content->SetActive(false);
        return pad;
    }
    KPadController* MakeController() { return RectTransform::Create("Pads", canvas)->AddComponent<KPadController>(); }
};

TEST_F(KPadTest, LookupsGoByListedObjectNameThenByPadName) {
    KPad* a = MakePad("ObjectA", "a");
    KPad* b = MakePad("ObjectB", "b");
    KPadController* c = MakeController();
    c->pads = {a};
    Step();
    EXPECT_EQ(c->GetPad("ObjectA"), a) << "a listed pad by its object's name";
    EXPECT_EQ(c->GetPad("b"), b) << "an inactive loaded pad by namePad";
    ASSERT_EQ(c->pads.size(), 2u) << "and it joins the list";
    EXPECT_EQ(c->GetPad("ObjectB"), b) << "listed now, found by its object's name";
    LogCapture log;
    EXPECT_EQ(c->GetPad("ObjectC"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "KPad с именем ObjectC не найден!"));
    c->FindAndSetAllPads();
    EXPECT_EQ(c->pads.size(), 2u) << "no pad listed twice";
}

TEST_F(KPadTest, SetPadOpenOpensAndClosesWithoutToggling) {
    KPad* a = MakePad("A", "a");
    KPadController* c = MakeController();
    Step();
    for (bool open : {true, true, false, false, true}) {
        c->SetPadOpen("a", open);
        Step(30);
        EXPECT_EQ(a->isOpen.Value(), open);
        EXPECT_EQ(a->gameObject()->activeSelf(), open);
    }
}

TEST_F(KPadTest, ADestroyedPadIsNotFoundAnyMore) {
    KPad* a = MakePad("A", "a");
    KPadController* c = MakeController();
    c->FindAndSetAllPads();
    Step();
    ASSERT_EQ(c->pads.size(), 1u);
    Destroy(a->gameObject());
    Step();
    LogCapture log;
    EXPECT_EQ(c->GetPad("A"), nullptr);
    EXPECT_EQ(c->GetPad("a"), nullptr);
    c->ClickPad("a");  // logged, nothing else
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);
}

}  // namespace
