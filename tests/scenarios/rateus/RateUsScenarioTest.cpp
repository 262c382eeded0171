// The rate-us dialog played through the pointer on a Start scene of the tests' own: the
// starts that only count, the dialog from the sixth start on, a rating that opens the
// store page, a low rating's feedback form, declining, and the press on the background
// that leaves the question open for the next start.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "RateUsGame.h"
#include "gameflow/Setting.h"
#include "platform/ui/Image.h"

namespace {
using rateustest::RateUsGame;
using Events = std::vector<std::pair<std::string, std::string>>;

// Compared whole with what the fake device records while the settings holder keeps its default
// account strings. If those defaults change, this text must change with them.
const std::string kStoreLink = "https://store.example/apps/details?id=com.kestrune.mirabloc";

// Exact comparison, alpha included. It suits colours read from the components, which are assigned
// rather than blended; pixels of a drawn frame would need a tolerance.
bool SameColor(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// Starts the scene until the dialog first shows (the sixth start).
void StartUntilAsked(RateUsGame& g) {
    // The count lives in the store, so this needs one without earlier starts: from an empty store
    // the last of the six loads brings the count to 6.
    for (int i = 0; i < KOpener::kFirstAskingStart; ++i) g.Start();
    // A fatal assertion only leaves this helper, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE; otherwise they would go on and dereference a missing dialog.
    ASSERT_NE(g.Dialog(), nullptr);
}

TEST(RateUsScenario, StartsOneToFiveOnlyCountAndTheSixthShowsTheDialogInItsFirstState) {
    MemoryStore store;
    {
        // The block ends the first run before the second game is made. Each game points the one
        // Host at its own device and its destructor clears the shared analytics sink, so two of
        // them should not overlap.
        RateUsGame g(store);
        for (int start = 1; start <= 3; ++start) {
            g.Start();
            g.TapAt(RateUsGame::kBesideTheCard);
            EXPECT_TRUE(g.BehindTapped()) << "no dialog covers the scene";
            // BehindTapped searches every click so far, so without this a tap from an earlier
            // round would satisfy the next one.
            g.clicks.clear();
            EXPECT_EQ(g.Stored(KOpener::kCountKey), start);
            EXPECT_EQ(g.Dialog(), nullptr) << "start " << start;
            EXPECT_FALSE(RateUsGame::Listed());
        }
    }
    RateUsGame g(store);  // the app again, over the same store
    for (int start = 4; start <= 5; ++start) {
        g.Start();
        // Only the store links the two runs: the three starts counted before make this run's first
        // start number 4.
        EXPECT_EQ(g.Stored(KOpener::kCountKey), start);
        EXPECT_EQ(g.Dialog(), nullptr) << "start " << start;
    }
    g.Start();
    EXPECT_EQ(g.Stored(KOpener::kCountKey), 6);
    ASSERT_NE(g.Dialog(), nullptr);
    EXPECT_TRUE(RateUsGame::Listed());
    // Checks that the key exists, not its value, because 0 is a real answer (declined).
    EXPECT_FALSE(g.HasAnswer());
    KRateUs& d = g.D();
    EXPECT_EQ(d.gameObject()->Parent(), g.Opener()->gameObject()) << "made under rateUsPath";
    EXPECT_EQ(d.selectCountStar, 0);
    ASSERT_EQ(d.starsImages.size(), 5u);
    for (const Ref<Image>& s : d.starsImages) EXPECT_TRUE(SameColor(s->color, KRateUs::kGrey));
    // Shows also fails when no object has that name, so the hidden parts must already exist in the
    // dialog, merely inactive.
    EXPECT_FALSE(g.Shows("Confirm")) << "confirm waits for a star";
    EXPECT_TRUE(g.Shows("NoThanks"));
    EXPECT_FALSE(g.Shows("Feedback"));
    EXPECT_FALSE(g.Shows("Send"));
    EXPECT_TRUE(SameColor(d.yesBtn->TargetGraphic()->color, d.mainColor));
    EXPECT_TRUE(SameColor(d.sendBtn->TargetGraphic()->color, d.mainColor));
    EXPECT_EQ(d.inputField->GetText(), "");
    EXPECT_TRUE(g.RateUsEvents().empty());

    // Modal: the button the card lies over takes no tap, and a tap on the card keeps it.
    g.Tap("Title");
    EXPECT_FALSE(g.BehindTapped());
    EXPECT_NE(g.Dialog(), nullptr);
}

TEST(RateUsScenario, StarsColourUpToTheTappedOneAndAnotherTapChangesTheRating) {
    MemoryStore store;
    RateUsGame g(store);
    ASSERT_NO_FATAL_FAILURE(StartUntilAsked(g));
    KRateUs& d = g.D();
    // The order goes down as well as up: from 4 to 2 the third and fourth stars must turn grey
    // again, and from 2 to 5 the last three must colour. Images count from 0, so a rating of 2
    // colours indexes 0 and 1.
    const std::vector<int> taps = {4, 2, 5, 1};
    for (int stars : taps) {
        SCOPED_TRACE(stars);
        g.Tap("Star" + std::to_string(stars));
        EXPECT_EQ(d.selectCountStar, stars);
        for (int i = 0; i < 5; ++i)
            EXPECT_TRUE(SameColor(d.starsImages[i]->color, i < stars ? d.mainColor : KRateUs::kGrey)) << "star " << i;
        EXPECT_TRUE(g.Shows("Confirm"));
    }
    EXPECT_FALSE(g.HasAnswer()) << "a star alone answers nothing";
}

// Confirmed ratings: up to three stars the feedback form opens and nothing is kept yet;
// four and five open the store page, keep the rating and close the dialog.
TEST(RateUsScenario, AConfirmedRatingOpensTheStorePageFromFourStarsAndTheFeedbackFormBelow) {
    struct Case {
        int stars;
        bool feedback;
    };
    // Three and four stand on either side of the limit. Each case has a fresh store, since an
    // answer kept by one would stop the dialog from showing in the next.
    for (const Case c : {Case{1, true}, Case{2, true}, Case{3, true}, Case{4, false}, Case{5, false}}) {
        SCOPED_TRACE(c.stars);
        MemoryStore store;
        RateUsGame g(store);
        ASSERT_NO_FATAL_FAILURE(StartUntilAsked(g));
        g.Tap("Star" + std::to_string(c.stars));
        g.Tap("Confirm");
        // The rating is reported on Confirm in both branches, even where no answer is stored yet.
        EXPECT_EQ(g.RateUsEvents(), (Events{{"confirm", std::to_string(c.stars)}}));
        if (c.feedback) {
            ASSERT_NE(g.Dialog(), nullptr);
            EXPECT_TRUE(g.Shows("Feedback"));
            EXPECT_FALSE(g.HasAnswer());
            EXPECT_TRUE(g.device.openedLinks.empty());
        } else {
            EXPECT_EQ(g.Dialog(), nullptr);
            EXPECT_FALSE(RateUsGame::Listed());
            EXPECT_EQ(g.Stored(KRateUs::kAnswerKey), c.stars);
            EXPECT_EQ(g.device.openedLinks, std::vector<std::string>{kStoreLink});
        }
    }
}

TEST(RateUsScenario, FiveStarsOpenTheStorePageAndTheDialogNeverComesBackWhileTheCountGrows) {
    MemoryStore store;
    {
        RateUsGame g(store);
        ASSERT_NO_FATAL_FAILURE(StartUntilAsked(g));
        g.Tap("Star5");
        g.Tap("Confirm");
        EXPECT_EQ(g.device.openedLinks, std::vector<std::string>{kStoreLink});
        EXPECT_EQ(g.Stored(KRateUs::kAnswerKey), 5);
        EXPECT_EQ(g.Dialog(), nullptr);
        // The dialog showed on start 6, so these loads in the same run are 7 to 9. An answer stops
        // the question, not the counting.
        for (int start = 7; start <= 9; ++start) {
            g.Start();
            EXPECT_EQ(g.Stored(KOpener::kCountKey), start);
            EXPECT_EQ(g.Dialog(), nullptr);
        }
    }
    RateUsGame g(store);
    g.Start();
    EXPECT_EQ(g.Stored(KOpener::kCountKey), 10);
    EXPECT_EQ(g.Dialog(), nullptr);
    EXPECT_EQ(g.Stored(KRateUs::kAnswerKey), 5);
    // This game has its own fake device, so the list covers the new run alone and the link opened
    // earlier is not in it.
    EXPECT_TRUE(g.device.openedLinks.empty());
}

TEST(RateUsScenario, TwoStarsOpenTheFeedbackFormWhoseSendShowsOnlyWithTextAndSendsIt) {
    MemoryStore store;
    RateUsGame g(store);
    ASSERT_NO_FATAL_FAILURE(StartUntilAsked(g));
    g.Tap("Star2");
    g.Tap("Confirm");
    ASSERT_TRUE(g.Shows("Feedback"));
    EXPECT_FALSE(g.Shows("Send")) << "nothing to send yet";

    // Typed text goes to the focused field, so the tap has to come before any Type.
    g.Tap("FeedbackInput");
    EXPECT_TRUE(g.D().inputField->IsFocused());
    g.Type("T");
    EXPECT_TRUE(g.Shows("Send"));
    g.Type("\b");
    EXPECT_FALSE(g.Shows("Send")) << "empty again";
    g.Type("Too few levels");
    EXPECT_TRUE(g.Shows("Send"));
    EXPECT_FALSE(g.HasAnswer());

    g.Tap("Send");
    EXPECT_EQ(g.Dialog(), nullptr);
    EXPECT_EQ(g.Stored(KRateUs::kAnswerKey), 2);
    // The event's key carries the rating and its value the text. RateUsEvents puts quotes around
    // strings only, which tells the text apart from the whole number 2 of the confirm event.
    EXPECT_EQ(g.RateUsEvents(), (Events{{"confirm", "2"}, {"feedback_2", "\"Too few levels\""}}));
    EXPECT_TRUE(g.device.openedLinks.empty()) << "the feedback travels only as the event";
    g.Start();
    EXPECT_EQ(g.Dialog(), nullptr);
}

TEST(RateUsScenario, BackLeavesTheFormForTheRatedCardAndAnotherRatingGoesOn) {
    MemoryStore store;
    RateUsGame g(store);
    ASSERT_NO_FATAL_FAILURE(StartUntilAsked(g));
    g.Tap("Star3");
    g.Tap("Confirm");
    ASSERT_TRUE(g.Shows("Feedback"));
    g.Tap("Back");
    EXPECT_FALSE(g.Shows("Feedback"));
    EXPECT_TRUE(g.Shows("Confirm")) << "rated again";
    EXPECT_EQ(g.D().selectCountStar, 3);
    EXPECT_FALSE(g.HasAnswer());

    g.Tap("Star4");
    g.Tap("Confirm");
    EXPECT_EQ(g.Stored(KRateUs::kAnswerKey), 4);
    EXPECT_EQ(g.device.openedLinks, std::vector<std::string>{kStoreLink});
    // Both confirmations are reported, in order, while the store holds only the final rating.
    EXPECT_EQ(g.RateUsEvents(), (Events{{"confirm", "3"}, {"confirm", "4"}}));
}

TEST(RateUsScenario, DecliningAtOnceSendsNoAndKeepsZero) {
    MemoryStore store;
    RateUsGame g(store);
    ASSERT_NO_FATAL_FAILURE(StartUntilAsked(g));
    g.Tap("NoThanks");
    EXPECT_EQ(g.Dialog(), nullptr);
    EXPECT_EQ(g.RateUsEvents(), (Events{{"no", "0"}}));
    // Stored gives -1 for a missing key, so 0 proves that declining was written as an answer.
    EXPECT_EQ(g.Stored(KRateUs::kAnswerKey), 0);
    EXPECT_TRUE(g.device.openedLinks.empty());
    g.Start();
    EXPECT_EQ(g.Stored(KOpener::kCountKey), 7);
    EXPECT_EQ(g.Dialog(), nullptr) << "declined for good";
}

// A press on the dimmed screen closes the dialog from any state and answers nothing.
TEST(RateUsScenario, APressOnTheBackgroundStoresNothingAndTheDialogComesBackNextStart) {
    struct Case {
        const char* state;
        std::vector<std::string> taps;
    };
    // The taps lead from the freshly opened dialog to the named state; the first case needs none.
    const std::vector<Case> cases = {
        {"choosing", {}},
        {"three stars", {"Star3"}},
        {"feedback form", {"Star3", "Confirm"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        MemoryStore store;
        {
            RateUsGame g(store);
            ASSERT_NO_FATAL_FAILURE(StartUntilAsked(g));
            for (const std::string& t : c.taps) g.Tap(t);
            g.TapBackground();
            EXPECT_EQ(g.Dialog(), nullptr);
            EXPECT_FALSE(RateUsGame::Listed());
            EXPECT_FALSE(g.HasAnswer());
            EXPECT_TRUE(g.device.openedLinks.empty());
            // The pressed point also lies over the button behind, so a press that closed the
            // dialog and then passed through would show up here.
            EXPECT_FALSE(g.BehindTapped()) << "the press went to the dialog alone";
        }
        RateUsGame g(store);
        g.Start();
        EXPECT_EQ(g.Stored(KOpener::kCountKey), 7);
        ASSERT_NE(g.Dialog(), nullptr) << "asked again";
        // The unconfirmed or unsent three stars of the earlier run must not return, as no rating
        // was stored.
        EXPECT_EQ(g.D().selectCountStar, 0) << "from the start";
        EXPECT_FALSE(g.Shows("Confirm"));
    }
}

// The store page is configuration: the account strings of the settings holder.
TEST(RateUsScenario, TheStorePageComesFromTheAccountConfiguration) {
    MemoryStore store;
    RateUsGame g(store);
    // Stops one start short of the dialog. The scene's build makes the settings holder, so a start
    // has to come before the strings are changed, and the changes must last through the load that
    // follows.
    for (int i = 0; i < KOpener::kFirstAskingStart - 1; ++i) g.Start();
    Setting::Inst()->ab->appDetailsUrl = "https://apps.example/view?app=";
    Setting::Inst()->ab->packageName = "org.example.blocks&x=1";
    g.Start();
    g.Tap("Star5");
    g.Tap("Confirm");
    // Only the package name is escaped: "&" becomes %26 and "=" becomes %3D, while the configured
    // page keeps its own "?app=". Unescaped, "&x=1" would read as a second query parameter.
    EXPECT_EQ(g.device.openedLinks,
              std::vector<std::string>{"https://apps.example/view?app=org.example.blocks%26x%3D1"});
}

}  // namespace
