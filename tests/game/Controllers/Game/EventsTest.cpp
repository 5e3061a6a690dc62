#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Controllers/Game/EventList.h"
#include "Controllers/Game/Events.h"
#include "engine/core/Scene.h"
#include "engine/services/Log.h"

namespace {

using Journal = std::vector<std::string>;

// Writes its label into the journal from whichever handler is called.
class Listener : public engine::ComponentOf<Listener> {
public:
    Journal* journal = nullptr;
    std::string label;
    Listener* toSubscribe = nullptr;
    engine::GameObject* toDestroy = nullptr;

    void OnTap() { journal->push_back(label); }
    void OnTapAgain() { journal->push_back(label + "+"); }
    void Fail() {
        journal->push_back(label);
        throw std::runtime_error("listener broke");
    }
    void UnsubscribeSelf() {
        journal->push_back(label);
        Events::UnsubscribeTap(this, &Listener::UnsubscribeSelf);
    }
    void SubscribeOther() {
        journal->push_back(label);
        Events::SubscribeTap(toSubscribe, &Listener::OnTap);
        Events::UnsubscribeTap(this, &Listener::SubscribeOther);
    }
    void DestroyOther() {
        journal->push_back(label);
        scene()->DestroyImmediate(*toDestroy);
    }
};

// One handler per event, each writing the event's name and its payload.
class Recorder : public engine::ComponentOf<Recorder> {
public:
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
    void ShowWidget(WidgetType w, int32_t type) {
        journal.push_back("ShowWidget:" + std::to_string(static_cast<int>(w)) + ":" + std::to_string(type));
    }
    void HideWidget() { journal.push_back("HideWidget"); }
    void InterstitialRequest() { journal.push_back("InterstitialRequest"); }
    void RewardedAdsRequest() { journal.push_back("RewardedAdsRequest"); }
    void RewardedAdsResult(bool r) { journal.push_back(std::string("RewardedAdsResult:") + (r ? "true" : "false")); }
    void RewardedAdsLoaded() { journal.push_back("RewardedAdsLoaded"); }
    void BoostRevenue() { journal.push_back("BoostRevenue"); }
    void BoostProduction() { journal.push_back("BoostProduction"); }
    void CreateBonusCup(ResourceTypes t) { journal.push_back("CreateBonusCup:" + ToString(t)); }
    void BonusCupAppeared(engine::Handle<engine::GameObject> cup) {
        journal.push_back("BonusCupAppeared:" + (cup ? cup->name : std::string("none")));
    }
    void BonusCupPressed() { journal.push_back("BonusCupPressed"); }
    void StartRush() { journal.push_back("StartRush"); }

    void SubscribeAll() {
        Events::SubscribeTap(this, &Recorder::Tap);
        Events::SubscribeSwipe(this, &Recorder::Swipe);
        Events::SubscribeCupFilled(this, &Recorder::CupFilled);
        Events::SubscribeCupAppeared(this, &Recorder::CupAppeared);
        Events::SubscribeCupMovingStarted(this, &Recorder::CupMovingStarted);
        Events::SubscribeLevelUp(this, &Recorder::LevelUp);
        Events::SubscribeLevelReached(this, &Recorder::LevelReached);
        Events::SubscribeStageUnlocked(this, &Recorder::StageUnlocked);
        Events::SubscribeMoneyChanged(this, &Recorder::MoneyChanged);
        Events::SubscribeShowWidget(this, &Recorder::ShowWidget);
        Events::SubscribeHideWidget(this, &Recorder::HideWidget);
        Events::SubscribeInterstitialRequest(this, &Recorder::InterstitialRequest);
        Events::SubscribeRewardedAdsRequest(this, &Recorder::RewardedAdsRequest);
        Events::SubscribeRewardedAdsResult(this, &Recorder::RewardedAdsResult);
        Events::SubscribeRewardedAdsLoaded(this, &Recorder::RewardedAdsLoaded);
        Events::SubscribeBoostRevenue(this, &Recorder::BoostRevenue);
        Events::SubscribeBoostProduction(this, &Recorder::BoostProduction);
        Events::SubscribeCreateBonusCup(this, &Recorder::CreateBonusCup);
        Events::SubscribeBonusCupAppeared(this, &Recorder::BonusCupAppeared);
        Events::SubscribeBonusCupPressed(this, &Recorder::BonusCupPressed);
        Events::StartRush.Subscribe(this, &Recorder::StartRush);
    }
    void UnsubscribeAll() {
        Events::UnsubscribeTap(this, &Recorder::Tap);
        Events::UnsubscribeSwipe(this, &Recorder::Swipe);
        Events::UnsubscribeCupFilled(this, &Recorder::CupFilled);
        Events::UnsubscribeCupAppeared(this, &Recorder::CupAppeared);
        Events::UnsubscribeCupMovingStarted(this, &Recorder::CupMovingStarted);
        Events::UnsubscribeLevelUp(this, &Recorder::LevelUp);
        Events::UnsubscribeLevelReached(this, &Recorder::LevelReached);
        Events::UnsubscribeStageUnlocked(this, &Recorder::StageUnlocked);
        Events::UnsubscribeMoneyChanged(this, &Recorder::MoneyChanged);
        Events::UnsubscribeShowWidget(this, &Recorder::ShowWidget);
        Events::UnsubscribeHideWidget(this, &Recorder::HideWidget);
        Events::UnsubscribeInterstitialRequest(this, &Recorder::InterstitialRequest);
        Events::UnsubscribeRewardedAdsRequest(this, &Recorder::RewardedAdsRequest);
        Events::UnsubscribeRewardedAdsResult(this, &Recorder::RewardedAdsResult);
        Events::UnsubscribeRewardedAdsLoaded(this, &Recorder::RewardedAdsLoaded);
        Events::UnsubscribeBoostRevenue(this, &Recorder::BoostRevenue);
        Events::UnsubscribeBoostProduction(this, &Recorder::BoostProduction);
        Events::UnsubscribeCreateBonusCup(this, &Recorder::CreateBonusCup);
        Events::UnsubscribeBonusCupAppeared(this, &Recorder::BonusCupAppeared);
        Events::UnsubscribeBonusCupPressed(this, &Recorder::BonusCupPressed);
    }
};

Journal* g_freeJournal = nullptr;
void FreeTap() { g_freeJournal->push_back("free"); }

// Not a component: called without a liveness check.
struct PlainListener {
    Journal* journal = nullptr;
    void OnTap() { journal->push_back("plain"); }
};

class EventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Events::ResetForTests();
        previousSink = engine::Log::SetSink(log);
        g_freeJournal = &journal;
    }
    void TearDown() override {
        Events::ResetForTests();
        engine::Log::SetSink(previousSink);
        g_freeJournal = nullptr;
    }

    Listener& Make(const std::string& label) {
        auto& l = scene.CreateObject(label).AddComponent<Listener>();
        l.journal = &journal;
        l.label = label;
        return l;
    }
    Journal TakeJournal() {
        Journal out;
        out.swap(journal);
        return out;
    }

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
        Events::StartRush.Raise();
    }

    engine::Scene scene;
    Journal journal;
    std::shared_ptr<engine::CapturingLogSink> log = std::make_shared<engine::CapturingLogSink>();

private:
    std::shared_ptr<engine::LogSink> previousSink;
};

TEST_F(EventsTest, EachEventReachesOnlyItsOwnSubscribersWithItsPayload) {
    auto& recorder = scene.CreateObject("Recorder").AddComponent<Recorder>();
    engine::GameObject& cup = scene.CreateObject("BonusCup2");

    RaiseAll(&cup);   // nobody listens yet: nothing happens
    EXPECT_TRUE(recorder.journal.empty());
    EXPECT_TRUE(log->Entries().empty());

    recorder.SubscribeAll();
    RaiseAll(&cup);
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

TEST_F(EventsTest, TwiceSubscribedIsCalledTwiceAndEachUnsubscribeRemovesOne) {
    auto& a = Make("A");
    Events::SubscribeTap(&a, &Listener::OnTap);
    Events::SubscribeTap(&a, &Listener::OnTap);
    Events::Tap_Call();
    EXPECT_EQ(TakeJournal(), (Journal{"A", "A"}));

    Events::UnsubscribeTap(&a, &Listener::OnTap);
    Events::Tap_Call();
    EXPECT_EQ(TakeJournal(), Journal{"A"});

    Events::UnsubscribeTap(&a, &Listener::OnTap);
    Events::UnsubscribeTap(&a, &Listener::OnTap);   // no longer subscribed: nothing happens
    Events::Tap_Call();
    EXPECT_TRUE(TakeJournal().empty());
}

TEST_F(EventsTest, UnsubscribeRemovesTheLastEqualPairOnly) {
    auto& a = Make("A");
    auto& b = Make("B");
    Events::SubscribeTap(&a, &Listener::OnTap);
    Events::SubscribeTap(&b, &Listener::OnTap);
    Events::SubscribeTap(&a, &Listener::OnTapAgain);
    Events::SubscribeTap(&a, &Listener::OnTap);

    Events::UnsubscribeTap(&a, &Listener::OnTap);
    Events::Tap_Call();
    EXPECT_EQ(TakeJournal(), (Journal{"A", "B", "A+"}));

    // Same handler on another object, or another handler on the same object, is a different pair.
    Events::UnsubscribeTap(&b, &Listener::OnTapAgain);
    Events::UnsubscribeTap(&a, &Listener::OnTapAgain);
    Events::Tap_Call();
    EXPECT_EQ(TakeJournal(), (Journal{"A", "B"}));
}

TEST_F(EventsTest, FreeFunctionsAndPlainObjectsAreSubscribersToo) {
    PlainListener plain{&journal};
    Events::SubscribeTap(&FreeTap);
    Events::SubscribeTap(&plain, &PlainListener::OnTap);
    Events::SubscribeTap(&FreeTap);
    Events::Tap_Call();
    EXPECT_EQ(TakeJournal(), (Journal{"free", "plain", "free"}));

    Events::UnsubscribeTap(&FreeTap);
    Events::UnsubscribeTap(&plain, &PlainListener::OnTap);
    Events::Tap_Call();
    EXPECT_EQ(TakeJournal(), Journal{"free"});
}

TEST_F(EventsTest, ChangesDuringARaiseApplyFromTheNextRaise) {
    auto& a = Make("A");
    auto& b = Make("B");
    auto& c = Make("C");
    a.toSubscribe = &c;
    Events::SubscribeTap(&a, &Listener::SubscribeOther);   // subscribes C, then leaves
    Events::SubscribeTap(&b, &Listener::UnsubscribeSelf);
    Events::SubscribeTap(&b, &Listener::OnTap);

    Events::Tap_Call();
    EXPECT_EQ(TakeJournal(), (Journal{"A", "B", "B"}));

    Events::Tap_Call();
    EXPECT_EQ(TakeJournal(), (Journal{"B", "C"}));
}

TEST_F(EventsTest, AFailingHandlerIsLoggedAndTheOthersStillRun) {
    auto& a = Make("A");
    auto& b = Make("B");
    auto& c = Make("C");
    Events::SubscribeLevelUp(&a, &Listener::OnTap);
    Events::SubscribeLevelUp(&b, &Listener::Fail);
    Events::SubscribeLevelUp(&c, &Listener::OnTap);

    EXPECT_NO_THROW(Events::LevelUp_Call());
    EXPECT_EQ(TakeJournal(), (Journal{"A", "B", "C"}));
    ASSERT_EQ(log->Entries().size(), 1u);
    EXPECT_EQ(log->Entries()[0].level, engine::LogLevel::Error);
    EXPECT_EQ(log->Entries()[0].line, "LevelUp handler of Listener failed: listener broke");
}

TEST_F(EventsTest, ADestroyedSubscriberStaysListedButIsNeverCalled) {
    EventList<> list("Probe");
    auto& a = Make("A");
    auto& b = Make("B");
    auto& c = Make("C");
    auto& d = Make("D");
    list.Subscribe(&a, &Listener::DestroyOther);
    list.Subscribe(&b, &Listener::OnTap);
    list.Subscribe(&c, &Listener::OnTap);
    list.Subscribe(&d, &Listener::OnTap);
    a.toDestroy = &c.gameObject();   // destroyed by an earlier handler of the same raise

    scene.DestroyImmediate(b.gameObject());
    list.Raise();
    EXPECT_EQ(TakeJournal(), (Journal{"A", "D"}));
    EXPECT_EQ(list.Count(), 4u);
    EXPECT_TRUE(log->Entries().empty());
}

}  // namespace
