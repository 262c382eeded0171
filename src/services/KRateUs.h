// The rate-us dialog: the player taps a number of stars and confirms. Four or five stars
// open the game's page in the store; three or fewer open a feedback form whose text goes
// out only as the analytics event "rate_us". Declining, a high rating or sent feedback is
// the answer, kept under "rate_us" (0 declined, else the stars), and the dialog is not
// offered again (KOpener). A press on the dialog's background closes it from any state
// without an answer, so it comes back at the next start.
//
// When it wakes (its object first active, before any frame draws it): the confirm and
// send buttons take mainColor; the feedback panel, the confirm and the send buttons hide;
// the text field empties; every star turns grey. Then the wiring, which ends with the
// dialog:
//   press on star i      -> ClickStar(i)
//   yesBtn / noBtn click -> BtnConfirm(true / false)
//   backBtn / sendBtn    -> BtnBack() / BtnSend()
//   press on bacgroundImage -> DestroyPanel()
//   every change of the text of inputField -> InputEdit()
//
// Events, each with one entry: "rate_us" {"confirm": stars} on a confirm, {"no": 0} on a
// decline, {"feedback_<stars>": text} on a send.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gameflow/AccountBase.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

class Button;
class GameObject;
class Image;
class InputField;

class KRateUs : public Component {
public:
    static constexpr const char* kAnswerKey = "rate_us";  // store: 0 declined, else the stars given
    static constexpr const char* kEvent = "rate_us";      // analytics
    static constexpr int kHighestLowRating = 3;           // up to here the feedback form opens
    static constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1};    // a star not chosen

    // The store's app-details address ending in "id=", and the package id after it.
    std::string URL = AccountBase::kAppDetailsUrl;
    std::string packageName = AccountBase::kPackageName;
    std::vector<Ref<Image>> starsImages;  // first = one star
    Ref<Button> yesBtn;                   // confirm; hidden until a star is tapped
    Ref<Button> noBtn;                    // decline
    Ref<Image> bacgroundImage;            // a press on it closes the dialog
    Ref<GameObject> feedbackObj;          // the feedback panel, hidden at first
    Ref<Button> backBtn;                  // leave the feedback form
    Ref<Button> sendBtn;                  // shown only while the text is not empty
    Ref<InputField> inputField;           // the feedback text
    Color mainColor = Color::White();     // the chosen stars, the confirm and send buttons
    int32_t selectCountStar = 0;

    // The page a high rating opens: URL and the package id (encoded, LinkPolicy).
    std::string StoreLink() const;

    void ClickStar(int num);  // num + 1 stars (num counts from 0)
    void BtnConfirm(bool yes);
    void BtnBack();
    void InputEdit();
    void BtnSend();
    void ClosePanel();    // deactivates the dialog
    void DestroyPanel();  // destroys the dialog
    void ClosePopup() { DestroyPanel(); }

protected:
    void Awake() override;

private:
    void Rx();
    static void Show(const Ref<Button>& button, bool on);
};
