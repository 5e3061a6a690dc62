/*
 * Checks how events reach their subscribers: order, repeated subscriptions, removal, changes made
 * by a handler during a raise, handlers that throw, destroyed objects and scenes that each hold
 * their own lists. Tests subscribe handlers that append a label to a journal, raise the event, and
 * compare the journal with the exact sequence expected. The fixture supplies a running scene, a
 * shared journal and a log sink that captures lines, so calls and log output can both be asserted.
 * Creating another scene makes it the running one, and events then use its lists until MakeCurrent
 * is called on another.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "game/Events/Events.h"
#include "engine/core/Scene.h"
#include "engine/services/Log.h"

namespace {

using Journal = std::vector<std::string>;

// Writes its label into the journal from whichever handler is called.
class Listener : public engine::ComponentOf<Listener> {
public:
    // Borrowed, and dereferenced by the handlers without a check, so it must be set before an
    // event can reach this listener. Make does this; a listener built by hand must do it itself.
    Journal* journal = nullptr;
    std::string label;
    // Read by SubscribeOther, so it must be set before that handler is raised.
    Listener* toSubscribe = nullptr;
    // Dereferenced by DestroyOther without a null check; set it before the raise.
    engine::GameObject* toDestroy = nullptr;

    void OnTap() { journal->push_back(label); }
    // The added "+" tells this handler's calls from OnTap's on the same object: label "A" gives
    // "A" or "A+".
    void OnTapAgain() { journal->push_back(label + "+"); }
    // Writes before throwing, so the journal shows the handler was reached even though it ended in
    // an exception.
    void Fail() {
        journal->push_back(label);
        throw std::runtime_error("listener broke");
    }
    // Removes the running handler's own pair from the list that is being raised; the label goes in
    // first, so the call leaves a trace.
    void UnsubscribeSelf() {
        journal->push_back(label);
        Events::Tap.Unsubscribe(this, &Listener::UnsubscribeSelf);
    }
    // Both adds to and removes from Tap in the middle of its raise, which covers growth and
    // shrinkage of the list in one call.
    void SubscribeOther() {
        journal->push_back(label);
        Events::Tap.Subscribe(toSubscribe, &Listener::OnTap);
        Events::Tap.Unsubscribe(this, &Listener::SubscribeOther);
    }
    // Destroys at once rather than at the end of the frame, so the target is already gone when its
    // turn comes later in the same raise.
    void DestroyOther() {
        journal->push_back(label);
        scene()->DestroyImmediate(*toDestroy);
    }
};

// One handler per event, each writing the event's name and its payload.
class Recorder : public engine::ComponentOf<Recorder> {
public:
    // Separate from the fixture's journal, so TakeJournal neither reads nor empties it; a test
    // clears it by hand.
    Journal journal;
    void Tap() { journal.push_back("Tap"); }
    void Swipe() { journal.push_back("Swipe"); }
    void CupFilled() { journal.push_back("CupFilled"); }
    void CupAppeared() { journal.push_back("CupAppeared"); }
    void CupMovingStarted(ResourceTypes t) { journal.push_back("CupMovingStarted:" + ToString(t)); }
    void LevelUp() { journal.push_back("LevelUp"); }
    void LevelReached() { journal.push_back("LevelReached"); }
    void StageUnlocked() { journal.push_back("StageUnlocked"); }
    void MoneyChanged() { journal.push_back("MoneyChanged"); }
    // The widget type is written as its number, so raising with WidgetType::BonusCup and 2 gives
    // "ShowWidget:2:2".
    void ShowWidget(WidgetType w, int32_t type) {
        journal.push_back("ShowWidget:" + std::to_string(static_cast<int>(w)) + ":" + std::to_string(type));
    }
    void HideWidget() { journal.push_back("HideWidget"); }
    void InterstitialRequest() { journal.push_back("InterstitialRequest"); }
    void RewardedAdsRequest() { journal.push_back("RewardedAdsRequest"); }
    // The first piece must be a std::string, because two string literals cannot be joined with a
    // plus sign.
    void RewardedAdsResult(bool r) { journal.push_back(std::string("RewardedAdsResult:") + (r ? "true" : "false")); }
    void RewardedAdsLoaded() { journal.push_back("RewardedAdsLoaded"); }
    void BoostRevenue() { journal.push_back("BoostRevenue"); }
    void BoostProduction() { journal.push_back("BoostProduction"); }
    void CreateBonusCup(ResourceTypes t) { journal.push_back("CreateBonusCup:" + ToString(t)); }
    // The handle is tested before its name is read; an empty one is written as "none".
    void BonusCupAppeared(engine::Handle<engine::GameObject> cup) {
        journal.push_back("BonusCupAppeared:" + (cup ? cup->name : std::string("none")));
    }
    void BonusCupPressed() { journal.push_back("BonusCupPressed"); }
    void StartRush() { journal.push_back("StartRush"); }

    // Each event gets the handler of the same name. A new event needs a handler, a line here, one
    // in UnsubscribeAll, a raise in RaiseAll and an entry in the expected journal.
    void SubscribeAll() {
        Events::Tap.Subscribe(this, &Recorder::Tap);
        Events::Swipe.Subscribe(this, &Recorder::Swipe);
        Events::CupFilled.Subscribe(this, &Recorder::CupFilled);
        Events::CupAppeared.Subscribe(this, &Recorder::CupAppeared);
        Events::CupMovingStarted.Subscribe(this, &Recorder::CupMovingStarted);
        Events::LevelUp.Subscribe(this, &Recorder::LevelUp);
        Events::LevelReached.Subscribe(this, &Recorder::LevelReached);
        Events::StageUnlocked.Subscribe(this, &Recorder::StageUnlocked);
        Events::MoneyChanged.Subscribe(this, &Recorder::MoneyChanged);
        Events::ShowWidget.Subscribe(this, &Recorder::ShowWidget);
        Events::HideWidget.Subscribe(this, &Recorder::HideWidget);
        Events::InterstitialRequest.Subscribe(this, &Recorder::InterstitialRequest);
        Events::RewardedAdsRequest.Subscribe(this, &Recorder::RewardedAdsRequest);
        Events::RewardedAdsResult.Subscribe(this, &Recorder::RewardedAdsResult);
        Events::RewardedAdsLoaded.Subscribe(this, &Recorder::RewardedAdsLoaded);
        Events::BoostRevenue.Subscribe(this, &Recorder::BoostRevenue);
        Events::BoostProduction.Subscribe(this, &Recorder::BoostProduction);
        Events::CreateBonusCup.Subscribe(this, &Recorder::CreateBonusCup);
        Events::BonusCupAppeared.Subscribe(this, &Recorder::BonusCupAppeared);
        Events::BonusCupPressed.Subscribe(this, &Recorder::BonusCupPressed);
        Events::StartRush.Subscribe(this, &Recorder::StartRush);
    }
    // Mirrors SubscribeAll except for StartRush, which stays subscribed; the test counts on that
    // difference when it raises everything once more.
    void UnsubscribeAll() {
        Events::Tap.Unsubscribe(this, &Recorder::Tap);
        Events::Swipe.Unsubscribe(this, &Recorder::Swipe);
        Events::CupFilled.Unsubscribe(this, &Recorder::CupFilled);
        Events::CupAppeared.Unsubscribe(this, &Recorder::CupAppeared);
        Events::CupMovingStarted.Unsubscribe(this, &Recorder::CupMovingStarted);
        Events::LevelUp.Unsubscribe(this, &Recorder::LevelUp);
        Events::LevelReached.Unsubscribe(this, &Recorder::LevelReached);
        Events::StageUnlocked.Unsubscribe(this, &Recorder::StageUnlocked);
        Events::MoneyChanged.Unsubscribe(this, &Recorder::MoneyChanged);
        Events::ShowWidget.Unsubscribe(this, &Recorder::ShowWidget);
        Events::HideWidget.Unsubscribe(this, &Recorder::HideWidget);
        Events::InterstitialRequest.Unsubscribe(this, &Recorder::InterstitialRequest);
        Events::RewardedAdsRequest.Unsubscribe(this, &Recorder::RewardedAdsRequest);
        Events::RewardedAdsResult.Unsubscribe(this, &Recorder::RewardedAdsResult);
        Events::RewardedAdsLoaded.Unsubscribe(this, &Recorder::RewardedAdsLoaded);
        Events::BoostRevenue.Unsubscribe(this, &Recorder::BoostRevenue);
        Events::BoostProduction.Unsubscribe(this, &Recorder::BoostProduction);
        Events::CreateBonusCup.Unsubscribe(this, &Recorder::CreateBonusCup);
        Events::BonusCupAppeared.Unsubscribe(this, &Recorder::BonusCupAppeared);
        Events::BonusCupPressed.Unsubscribe(this, &Recorder::BonusCupPressed);
    }
};

// A free function has no object to carry a journal pointer, so it goes through this global. The
// fixture points it at its own journal in SetUp and clears it in TearDown.
Journal* g_freeJournal = nullptr;
void FreeTap() { g_freeJournal->push_back("free"); }

// Not a component: called without a liveness check.
struct PlainListener {
    Journal* journal = nullptr;
    void OnTap() { journal->push_back("plain"); }
};

// Gives each test a fresh scene, journal and log, since GoogleTest builds a new fixture object for
// every test. Listeners live in the scene and write into the journal through the pointer that Make
// hands them.
class EventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SetSink returns the sink it replaces; keeping it lets TearDown put it back, so later
        // tests do not log into this fixture's sink.
        previousSink = engine::Log::SetSink(log);
        g_freeJournal = &journal;
    }
    void TearDown() override {
        engine::Log::SetSink(previousSink);
        g_freeJournal = nullptr;
    }

    // Uses the label as the object's name too. The scene owns the listener, so the reference holds
    // only until its object is destroyed.
    Listener& Make(const std::string& label) {
        auto& l = scene.CreateObject(label).AddComponent<Listener>();
        l.journal = &journal;
        l.label = label;
        return l;
    }
    // Swaps the journal with an empty one, so each comparison covers just the calls made since the
    // previous take.
    Journal TakeJournal() {
        Journal out;
        out.swap(journal);
        return out;
    }

    // Raises each event that Recorder handles, in the order of the expected journal. ShowWidget
    // and RewardedAdsResult go twice with different payloads, so a handler that got a fixed value
    // would show up.
    static void RaiseAll(engine::GameObject* cup) {
        Events::Tap_Call();
        Events::Swipe_Call();
        Events::CupFilled_Call();
        Events::CupAppeared_Call();
        Events::CupMovingStarted_Call(ResourceTypes::Resource4);
        Events::LevelUp_Call();
        Events::LevelReached_Call();
        Events::StageUnlocked_Call();
        Events::MoneyChanged_Call();
        Events::ShowWidget_Call(WidgetType::LevelUp, -1);
        Events::ShowWidget_Call(WidgetType::BonusCup, 2);
        Events::HideWidget_Call();
        Events::InterstitialRequest_Call();
        Events::RewardedAdsRequest_Call();
        Events::RewardedAdsResult_Call(true);
        Events::RewardedAdsResult_Call(false);
        Events::RewardedAdsLoaded_Call();
        Events::BoostRevenue_Call();
        Events::BoostProduction_Call();
        Events::CreateBonusCup_Call(ResourceTypes::Resource30);
        Events::BonusCupAppeared_Call(cup);
        Events::BonusCupPressed_Call();
        // Raised on the signal itself, where the lines above go through a _Call function.
        Events::StartRush.Raise();
    }

    // The running scene from the moment it is built, so tests can subscribe at once without making
    // it current.
    engine::Scene scene;
    Journal journal;
    // Shared with engine::Log during a test, so a test can assert both the lines written and that
    // none were.
    std::shared_ptr<engine::CapturingLogSink> log = std::make_shared<engine::CapturingLogSink>();

private:
    std::shared_ptr<engine::LogSink> previousSink;
};

// Raises everything three times: before subscribing, while subscribed and after unsubscribing. The
// one Recorder hears all events, so a call delivered to the wrong handler would change the
// journal.
TEST_F(EventsTest, EachEventReachesOnlyItsOwnSubscribersWithItsPayload) {
    auto& recorder = scene.CreateObject("Recorder").AddComponent<Recorder>();
    engine::GameObject& cup = scene.CreateObject("BonusCup2");

    RaiseAll(&cup);   // nobody listens yet: nothing happens
    EXPECT_TRUE(recorder.journal.empty());
    EXPECT_TRUE(log->Entries().empty());

    recorder.SubscribeAll();
    RaiseAll(&cup);
    // Comparing the whole list checks order, payload and absence of extra calls together.
    // "ShowWidget:0:-1" comes from WidgetType::LevelUp, whose number is 0, raised with -1.
    const Journal expected = {
        "Tap", "Swipe", "CupFilled", "CupAppeared", "CupMovingStarted:Resource4", "LevelUp", "LevelReached",
        "StageUnlocked", "MoneyChanged", "ShowWidget:0:-1", "ShowWidget:2:2", "HideWidget", "InterstitialRequest",
        "RewardedAdsRequest", "RewardedAdsResult:true", "RewardedAdsResult:false", "RewardedAdsLoaded",
        "BoostRevenue", "BoostProduction", "CreateBonusCup:Resource30", "BonusCupAppeared:BonusCup2",
        "BonusCupPressed", "StartRush",
    };
    EXPECT_EQ(recorder.journal, expected);

    recorder.journal.clear();
    recorder.UnsubscribeAll();
    RaiseAll(&cup);
    EXPECT_EQ(recorder.journal, Journal{"StartRush"});   // StartRush subscribers are never removed
}

// The list goes from two equal pairs to one to none, and a further removal leaves it at none.
TEST_F(EventsTest, TwiceSubscribedIsCalledTwiceAndEachUnsubscribeRemovesOne) {
    auto& a = Make("A");
    Events::Tap.Subscribe(&a, &Listener::OnTap);
    Events::Tap.Subscribe(&a, &Listener::OnTap);
    Events::Tap_Call();
    // The inner parentheses are needed: the preprocessor would otherwise take the comma inside the
    // braces as one between macro arguments. A list of one entry does without them.
    EXPECT_EQ(TakeJournal(), (Journal{"A", "A"}));

    Events::Tap.Unsubscribe(&a, &Listener::OnTap);
    Events::Tap_Call();
    EXPECT_EQ(TakeJournal(), Journal{"A"});

    Events::Tap.Unsubscribe(&a, &Listener::OnTap);
    Events::Tap.Unsubscribe(&a, &Listener::OnTap);   // no longer subscribed: nothing happens
    Events::Tap_Call();
    EXPECT_TRUE(TakeJournal().empty());
}

// The first subscription of a pair is kept apart from its later ones: each removal must still take
// the newest, and a pair emptied and subscribed again starts afresh.
TEST_F(EventsTest, APairSubscribedThriceIsRemovedNewestFirst) {
    auto& a = Make("A");
    auto& b = Make("B");
    Events::Tap.Subscribe(&a, &Listener::OnTap);
    Events::Tap.Subscribe(&b, &Listener::OnTap);
    Events::Tap.Subscribe(&a, &Listener::OnTap);
    Events::Tap.Subscribe(&b, &Listener::OnTapAgain);
    Events::Tap.Subscribe(&a, &Listener::OnTap);
    // The list now holds five entries, three of them the pair under test, at the first, third and
    // fifth place.
    Events::Tap_Call();
    EXPECT_EQ(TakeJournal(), (Journal{"A", "B", "A", "B+", "A"}));

    // The first removal takes the fifth entry, the second the third and the third the first. The
    // fourth finds no such pair and must leave B's two entries alone.
    const Journal afterEach[] = {
        {"A", "B", "A", "B+"},
        {"A", "B", "B+"},
        {"B", "B+"},
        {"B", "B+"},   // none left to remove
    };
    for (const Journal& expected : afterEach) {
        Events::Tap.Unsubscribe(&a, &Listener::OnTap);
        Events::Tap_Call();
        EXPECT_EQ(TakeJournal(), expected);
    }

    // The emptied pair now goes behind B's entries. Two subscriptions and one removal leave a
    // single "A" at the end.
    Events::Tap.Subscribe(&a, &Listener::OnTap);
    Events::Tap.Subscribe(&a, &Listener::OnTap);
    Events::Tap.Unsubscribe(&a, &Listener::OnTap);
    Events::Tap_Call();
    EXPECT_EQ(TakeJournal(), (Journal{"B", "B+", "A"}));
    EXPECT_EQ(Events::Tap.Count(), 3u);
}

TEST_F(EventsTest, UnsubscribeRemovesTheLastEqualPairOnly) {
    auto& a = Make("A");
    auto& b = Make("B");
    Events::Tap.Subscribe(&a, &Listener::OnTap);
    Events::Tap.Subscribe(&b, &Listener::OnTap);
    Events::Tap.Subscribe(&a, &Listener::OnTapAgain);
    Events::Tap.Subscribe(&a, &Listener::OnTap);

    // The list is A, B, A+, A. Taking the last equal pair leaves A, B, A+; taking the first would
    // leave B, A+, A.
    Events::Tap.Unsubscribe(&a, &Listener::OnTap);
    Events::Tap_Call();
    EXPECT_EQ(TakeJournal(), (Journal{"A", "B", "A+"}));

    // Same handler on another object, or another handler on the same object, is a different pair.
    Events::Tap.Unsubscribe(&b, &Listener::OnTapAgain);
    // The removal just before names a pair that was never subscribed and takes nothing, so only
    // "A+" disappears here.
    Events::Tap.Unsubscribe(&a, &Listener::OnTapAgain);
    Events::Tap_Call();
    EXPECT_EQ(TakeJournal(), (Journal{"A", "B"}));
}

// A handler fixed when compiling is called directly, but it is the same pair as the one named by a
// member pointer: either form removes the other, and the order of the list is kept.
TEST_F(EventsTest, AHandlerFixedWhenCompilingIsThePairOfItsMemberPointer) {
    auto& a = Make("A");
    auto& b = Make("B");
    // Here the handler is a template argument, on the next line a function argument. The two forms
    // are mixed on purpose, so one shared order has to come out of both.
    Events::Tap.Subscribe<&Listener::OnTap>(&a);
    Events::Tap.Subscribe(&b, &Listener::OnTap);
    Events::Tap.Subscribe<&Listener::OnTapAgain>(&a);
    Events::Tap.Subscribe(&a, &Listener::OnTap);
    Events::Tap.Subscribe<&Listener::OnTap>(&b);
    Events::Tap_Call();
    EXPECT_EQ(TakeJournal(), (Journal{"A", "B", "A+", "A", "B"}));

    const Journal afterEach[] = {
        {"A", "B", "A+", "B"},   // the newest (a, OnTap), subscribed through its member pointer
        {"B", "A+", "B"},        // then the one fixed when compiling
        {"B", "B"},
        {"B"},
    };
    // Removal k is checked against afterEach[k]. The first three cross the forms: each names its
    // pair in the form it was not subscribed with. The fourth takes the newer of b's two entries
    // and leaves the one made through the member pointer. The lambdas capture nothing, which lets
    // them convert to plain function pointers.
    void (*const removals[])(Listener&, Listener&) = {
        [](Listener& a, Listener&) { Events::Tap.Unsubscribe<&Listener::OnTap>(&a); },
        [](Listener& a, Listener&) { Events::Tap.Unsubscribe(&a, &Listener::OnTap); },
        [](Listener& a, Listener&) { Events::Tap.Unsubscribe(&a, &Listener::OnTapAgain); },
        [](Listener&, Listener& b) { Events::Tap.Unsubscribe<&Listener::OnTap>(&b); },
    };
    for (size_t k = 0; k < std::size(removals); ++k) {
        SCOPED_TRACE(k);
        removals[k](a, b);
        Events::Tap_Call();
        EXPECT_EQ(TakeJournal(), afterEach[k]);
    }

    // A destroyed subscriber is skipped as in the other form.
    Events::Tap.Subscribe<&Listener::OnTapAgain>(&a);
    // One entry of b is still subscribed at this point, ahead of the new one of a; the raise must
    // pass over it and go on to "A+".
    scene.DestroyImmediate(b.gameObject());
    Events::Tap_Call();
    EXPECT_EQ(TakeJournal(), Journal{"A+"});
}

TEST_F(EventsTest, FreeFunctionsAndPlainObjectsAreSubscribersToo) {
    PlainListener plain{&journal};
    Events::Tap.Subscribe(&FreeTap);
    Events::Tap.Subscribe(&plain, &PlainListener::OnTap);
    Events::Tap.Subscribe(&FreeTap);
    Events::Tap_Call();
    EXPECT_EQ(TakeJournal(), (Journal{"free", "plain", "free"}));

    Events::Tap.Unsubscribe(&FreeTap);
    // The list does not check whether a plain object is alive, so this local must unsubscribe
    // before it goes out of scope.
    Events::Tap.Unsubscribe(&plain, &PlainListener::OnTap);
    Events::Tap_Call();
    EXPECT_EQ(TakeJournal(), Journal{"free"});
}

// A raise works on the list as it stood when the raise began, so handlers may subscribe and
// unsubscribe freely from inside a call.
TEST_F(EventsTest, ChangesDuringARaiseApplyFromTheNextRaise) {
    auto& a = Make("A");
    auto& b = Make("B");
    auto& c = Make("C");
    a.toSubscribe = &c;
    Events::Tap.Subscribe(&a, &Listener::SubscribeOther);   // subscribes C, then leaves
    Events::Tap.Subscribe(&b, &Listener::UnsubscribeSelf);
    Events::Tap.Subscribe(&b, &Listener::OnTap);

    // A subscribes C and leaves, and B's first handler leaves. C is not called yet, and B's second
    // handler still runs although an entry ahead of it was removed.
    Events::Tap_Call();
    EXPECT_EQ(TakeJournal(), (Journal{"A", "B", "B"}));

    // What remains is B's OnTap, followed by C, which joined at the end.
    Events::Tap_Call();
    EXPECT_EQ(TakeJournal(), (Journal{"B", "C"}));
}

TEST_F(EventsTest, AFailingHandlerIsLoggedAndTheOthersStillRun) {
    auto& a = Make("A");
    auto& b = Make("B");
    auto& c = Make("C");
    Events::LevelUp.Subscribe(&a, &Listener::OnTap);
    Events::LevelUp.Subscribe(&b, &Listener::Fail);
    Events::LevelUp.Subscribe(&c, &Listener::OnTap);

    // The exception must not reach the code that raised the event, and C, which comes after the
    // failing B, must still be called.
    EXPECT_NO_THROW(Events::LevelUp_Call());
    EXPECT_EQ(TakeJournal(), (Journal{"A", "B", "C"}));
    ASSERT_EQ(log->Entries().size(), 1u);
    EXPECT_EQ(log->Entries()[0].level, engine::LogLevel::Error);
    // The line joins the event's name, the type of the subscribing object and the exception's
    // text.
    EXPECT_EQ(log->Entries()[0].line, "LevelUp handler of Listener failed: listener broke");
}

// Two scenes are alive at once here; which list a raise goes through depends on the scene that is
// running.
TEST_F(EventsTest, EachSceneKeepsItsOwnSubscribers) {
    auto& a = Make("A");
    Events::Tap.Subscribe(&a, &Listener::OnTap);
    {
        engine::Scene other;   // now the running scene
        auto& b = other.CreateObject("B").AddComponent<Listener>();
        b.journal = &journal;
        b.label = "B";
        EXPECT_EQ(Events::Tap.Count(), 0u);   // a new scene starts with empty lists
        Events::Tap.Subscribe(&b, &Listener::OnTap);
        Events::Tap_Call();
        EXPECT_EQ(TakeJournal(), Journal{"B"});

        // A component leaves its own scene's list, whichever scene runs.
        Events::Tap.Unsubscribe(&a, &Listener::OnTap);
        // Going back to the first scene shows that the removal of A, made while the other scene
        // ran, did reach this list.
        scene.MakeCurrent();
        Events::Tap_Call();
        EXPECT_TRUE(TakeJournal().empty());

        // A is subscribed while its own scene runs. After the switch to the other scene, the raise
        // must call B alone.
        Events::Tap.Subscribe(&a, &Listener::OnTap);
        other.MakeCurrent();
        Events::Tap_Call();
        EXPECT_EQ(TakeJournal(), Journal{"B"});
    }   // the other scene goes with B still subscribed
    // The end of the other scene does not bring this one back, so it has to be made current by
    // hand before the raise.
    scene.MakeCurrent();
    Events::Tap_Call();
    EXPECT_EQ(TakeJournal(), Journal{"A"});
    EXPECT_EQ(Events::Tap.Count(), 1u);
}

TEST_F(EventsTest, SubscribingWithNoRunningSceneIsLoggedAndIgnored) {
    { engine::Scene gone; }   // the running scene ended: none runs now
    // The short-lived scene took over as the running one when it was built, and its end leaves
    // none, although the fixture's scene still exists.
    ASSERT_EQ(engine::Scene::Current(), nullptr);
    Events::Tap.Subscribe(&FreeTap);
    Events::Tap_Call();
    Events::Tap.Unsubscribe(&FreeTap);
    // One entry for three calls: the subscription is reported, while the raise and the removal
    // pass silently.
    ASSERT_EQ(log->Entries().size(), 1u);
    EXPECT_EQ(log->Entries()[0].level, engine::LogLevel::Error);
    EXPECT_EQ(log->Entries()[0].line, "Tap: subscribed with no running scene; ignored");

    // A scene runs again, yet FreeTap is not called: the refused subscription was dropped, not
    // kept for later.
    scene.MakeCurrent();
    Events::Tap_Call();
    EXPECT_TRUE(TakeJournal().empty());
}

// Cups come and go by the hundred: the list drops its holes now and then and must keep its order.
TEST_F(EventsTest, ManyComingAndGoingKeepsTheOrderOfTheRest) {
    std::vector<Listener*> listeners;
    for (int i = 0; i < 40; ++i) {
        listeners.push_back(&Make("L" + std::to_string(i)));
        Events::Tap.Subscribe(listeners.back(), &Listener::OnTap);
    }
    Events::Tap.Subscribe(listeners[35], &Listener::OnTapAgain);
    // Removes the first 30 one after another, leaving a long run of holes at the front of the
    // list.
    for (int i = 0; i < 30; ++i) Events::Tap.Unsubscribe(listeners[static_cast<size_t>(i)], &Listener::OnTap);
    Events::Tap.Subscribe(listeners[0], &Listener::OnTap);
    Events::Tap.Subscribe(listeners[35], &Listener::OnTap);
    // 40 first subscriptions and one OnTapAgain make 41; 30 removals leave 11, and the two new
    // ones make 13.
    EXPECT_EQ(Events::Tap.Count(), 13u);

    // L35 was subscribed with OnTap before and after its OnTapAgain. The later one goes, so "L35"
    // keeps its early place ahead of "L35+".
    Events::Tap.Unsubscribe(listeners[35], &Listener::OnTap);   // the later of its two
    Events::Tap.Unsubscribe(listeners[31], &Listener::OnTap);
    Events::Tap_Call();
    EXPECT_EQ(TakeJournal(), (Journal{"L30", "L32", "L33", "L34", "L35", "L36", "L37", "L38", "L39", "L35+", "L0"}));
}

// The index that finds a pair for its unsubscribe must find every pair it holds, however the
// subscriptions came and went: a long seeded run checked against a plain list after every step.
TEST_F(EventsTest, ALongRunOfSubscribesAndUnsubscribesMatchesAPlainList) {
    std::vector<Listener*> listeners;
    for (int i = 0; i < 48; ++i) listeners.push_back(&Make("L" + std::to_string(i)));
    using Handler = void (Listener::*)();
    // The index is what Pair stores as its handler; 1 stands for OnTapAgain, the one that adds
    // "+".
    const Handler handlers[] = {&Listener::OnTap, &Listener::OnTapAgain};
    struct Pair {
        Listener* listener;
        size_t handler;
    };
    // The reference: pairs in order of subscription, searched from the back without any index.
    std::vector<Pair> model;
    // The seed is fixed and the standard defines this generator's output, so a failing step number
    // can be reproduced.
    std::mt19937 rng(11);
    for (int step = 0; step < 3000; ++step) {
        Pair p{listeners[rng() % listeners.size()], static_cast<size_t>(rng() % 2)};
        // Grows to about a hundred pairs, then hovers there: the index grows, and its runs wrap.
        const bool subscribe = rng() % 100 < (model.size() < 100 ? 65u : 45u);
        auto same = [&](const Pair& q) { return q.listener == p.listener && q.handler == p.handler; };
        if (subscribe) {
            Events::Tap.Subscribe(p.listener, handlers[p.handler]);
            model.push_back(p);
        } else {
            // The pair is drawn at random and may not be subscribed; then neither the signal nor
            // the model may change.
            Events::Tap.Unsubscribe(p.listener, handlers[p.handler]);
            // Searching backwards finds the newest equal pair, the one the signal has to remove.
            auto last = std::find_if(model.rbegin(), model.rend(), same);
            // The base of a reverse iterator points one past its element, so it is advanced first;
            // erasing last.base() would hit the following pair.
            if (last != model.rend()) model.erase(std::next(last).base());
        }
        ASSERT_EQ(Events::Tap.Count(), model.size()) << "step " << step;
        // The count is compared at every step, but the full order only at steps 0, 50, 100 and so
        // on, which makes 60 raises in the whole run.
        if (step % 50 != 0) continue;
        Journal expected;
        for (const Pair& q : model) expected.push_back(q.listener->label + (q.handler == 1 ? "+" : ""));
        Events::Tap_Call();
        ASSERT_EQ(TakeJournal(), expected) << "step " << step;
    }
    // Emptied pair by pair, newest first, each unsubscribe finds its own.
    while (!model.empty()) {
        // Copied, because pop_back ends the life of the element that back() refers to.
        const Pair p = model.back();
        model.pop_back();
        Events::Tap.Unsubscribe(p.listener, handlers[p.handler]);
        ASSERT_EQ(Events::Tap.Count(), model.size());
    }
    Events::Tap_Call();
    EXPECT_TRUE(TakeJournal().empty());
}

TEST_F(EventsTest, ADestroyedSubscriberStaysListedButIsNeverCalled) {
    // A signal made just for this test, without a payload, raised and counted directly.
    engine::Signal<> list("Probe");
    auto& a = Make("A");
    auto& b = Make("B");
    auto& c = Make("C");
    auto& d = Make("D");
    list.Subscribe(&a, &Listener::DestroyOther);
    list.Subscribe(&b, &Listener::OnTap);
    list.Subscribe(&c, &Listener::OnTap);
    list.Subscribe(&d, &Listener::OnTap);
    a.toDestroy = &c.gameObject();   // destroyed by an earlier handler of the same raise

    // B is gone before the raise begins, while C is destroyed by A during it; both ways must be
    // skipped.
    scene.DestroyImmediate(b.gameObject());
    list.Raise();
    EXPECT_EQ(TakeJournal(), (Journal{"A", "D"}));
    // The entries of B and C still count, so Count gives the number of subscriptions, not of
    // living subscribers.
    EXPECT_EQ(list.Count(), 4u);
    EXPECT_TRUE(log->Entries().empty());
}

}  // namespace
