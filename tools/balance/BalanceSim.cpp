/*
 * Plays the real game scene without a window, frame by frame on a manual clock, and records when
 * stages and statuses are reached. Run installs fresh services in a host, builds a Player on them
 * and steps it at 60 frames a second, sampling money, level and open stages as it goes. Every half
 * second the Player acts: the idle one invokes button handlers directly, the active one mostly
 * taps through the event system, watches adverts and answers pop-ups. The game's singletons and
 * the current host are shared state, so the services must be in place before the Player and
 * outlive it.
 */
#include "tools/balance/BalanceSim.h"

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "engine/ads/AdSdk.h"
#include "engine/core/Scene.h"
#include "engine/services/Clock.h"
#include "engine/services/Host.h"
#include "engine/services/HostServices.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/CameraProjection.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectGeometry.h"
#include "game/AdsButton.h"
#include "game/Controllers/BoostSwipe.h"
#include "game/Controllers/Coffee/CoffeeFactory.h"
#include "game/Controllers/Coffee/CoffeeMachine.h"
#include "game/Controllers/CoffeeFactoryLoader.h"
#include "game/Controllers/Conveyor.h"
#include "game/Controllers/Game/GameController.h"
#include "game/UI/BonusButton.h"
#include "game/UI/Buttons/AdsRewardButton.h"
#include "game/UI/Buttons/BonusCoffeeButton.h"
#include "game/UI/Buttons/BoostButton.h"
#include "game/UI/Buttons/CoffeeMachineButton.h"
#include "game/UI/Buttons/RewardButton.h"
#include "game/UI/Buttons/UnlockStageButton.h"
#include "game/UI/Buttons/UnlockStageForAdsButton.h"
#include "game/UI/Interface.h"
#include "game/UI/LevelProgressBar.h"
#include "platform/AdBanner.h"
#include "platform/SimulatedAdNetwork.h"
#include "game/State/FactoryRecord.h"
#include "game/UI/Buttons/BulkBuy.h"
#include "scene/GameScene.h"
#include "scene/StatusBuilder.h"

using Assets::Scripts::Model::CoffeeMachineState;

namespace {

// Run converts hours and minutes to frames with the literal 60, so this step and those conversions
// have to change together.
constexpr float Frame = 1.0f / 60;
constexpr int FramesPerTick = 30;   // the player acts every half second

// Drops every log line, so a long simulated run does not flood the output.
class NullSink final : public engine::LogSink {
public:
    void Write(engine::LogLevel, std::string_view) override {}
};

// An object without a Button counts as not clickable. Callers that invoke onClick directly rely on
// this check to respect disabled and hidden buttons.
bool Clickable(const engine::GameObject& o) {
    const auto* b = o.GetComponent<engine::Button>();
    return b && b->interactable() && o.activeInHierarchy();
}

// The object itself counts as within its own root. A null object gives false, so a raycast that
// hit nothing can be passed straight in.
bool Within(const engine::GameObject* o, const engine::GameObject& root) {
    for (; o; o = o->parent())
        if (o == &root) return true;
    return false;
}

// Clicks the cheapest affordable upgrade button of the floor; false when none is. A Ctrl-click
// goes to the button's click handlers as the event system sends it: the button's, then its bulk
// purchase's.
bool BuyCheapest(const std::vector<CoffeeMachineButton*>& buttons, bool ctrl) {
    engine::Button* best = nullptr;
    double bestCost = 0;
    for (auto* b : buttons) {
        // Money is not compared here: a button that is not interactable is passed over, and so is
        // one with no machine to ask for a price.
        if (!Clickable(b->gameObject()) || !b->coffeeMachine) continue;
        CoffeeMachine& m = *b->coffeeMachine;
        const std::string& name = b->gameObject().name;
        double cost = name == "ProductionUp" ? m.ProductionUpCost()
                      : name == "RevenueUp"  ? m.RevenueUpCost()
                      : name == "ConveyorUp" ? m.ConveyorUpCost()
                                             : m.ReloadUpCost() * 50.0;   // reload pays nothing: last
        // The factor only affects the ranking, not the price paid: a reload upgrade costing 10
        // ranks as 500, so a production upgrade at 400 is bought first. On a tie the button
        // earlier in the list stays chosen.
        if (!best || cost < bestCost) {
            best = b->gameObject().GetComponent<engine::Button>();
            bestCost = cost;
        }
    }
    if (!best) return false;
    if (!ctrl) {
        best->onClick.Invoke();
        return true;
    }
    engine::PointerEventData data;
    data.modifiers = engine::InputEvent::Ctrl;
    best->OnPointerClick(data);
    if (auto* bulk = best->gameObject().GetComponent<BulkBuy>()) bulk->OnPointerClick(data);
    return true;
}

// One simulated player in its own scene, on the services of the run's host.
class Player {
public:
    Player(engine::Host& host, BalanceSim::Profile profile, std::shared_ptr<engine::ManualClock> clock, bool aids)
        : profile_(profile), clock_(std::move(clock)), aids_(aids) {
        // The network is installed before the scene is built and started, so that the scene finds
        // it from its first frame. The idle player gets none: network_ stays null and its advert
        // count stays 0.
        if (profile_ == BalanceSim::Profile::Active) {
            // The game's own network settings (the host's default), with a fixed seed.
            network_ = std::make_shared<platform::SimulatedAdNetwork>(platform::AdNetworkSettings{}, 1);
            host.Install<engine::AdSdk>(network_);
            network_->Attach(scene_);
            // Counts rewards received, so an advert closed before it pays is not counted as
            // watched.
            network_->Rewarded.OnAdReceivedReward.Subscribe(
                [this](const std::string&, const engine::AdReward&, const engine::AdInfo&) { ++adverts_; });
        }
        scene::GameSceneOptions options;
        if (network_) options.floorBottom = platform::AdBanner::ReservedHeight();
        scene::BuildGameScene(scene_, options);
        events_ = std::make_unique<engine::EventSystem>(scene_);
        // Lets the scene handle pointer events at its own input phase in each step, as part of the
        // frame.
        scene_.inputPhase = [this] { events_->ProcessFrame(); };
        scene_.Start();
        canvas_ = scene_.Roots()[0].get();
        hud_ = scene_.FindByPath("Canvas/HUD");
        // The lists are gathered once, and the true flag takes inactive objects too. Controls of
        // stages that are still locked are therefore already listed, and each tick checks which of
        // them are active.
        upgrades_ = canvas_->GetComponentsInChildren<CoffeeMachineButton>(true);
        unlocks_ = canvas_->GetComponentsInChildren<UnlockStageButton>(true);
        advertUnlocks_ = canvas_->GetComponentsInChildren<UnlockStageForAdsButton>(true);
        offers_ = canvas_->GetComponentsInChildren<BonusButton>(true);
        x3_ = canvas_->GetComponentsInChildren<AdsButton>(true);
        boosts_ = canvas_->GetComponentsInChildren<BoostButton>(true);
        conveyors_ = canvas_->GetComponentsInChildren<Conveyor>(true);
        swipe_ = canvas_->GetComponentInChildren<BoostSwipe>(true);
        for (auto* m : canvas_->GetComponentsInChildren<CoffeeMachine>(true)) {
            if (engine::GameObject* tap = m->gameObject().Find("Open/Machine")) machineTaps_.push_back(tap);
        }
    }
    // The input callback uses events_, so it is removed before the event system goes. The event
    // system in turn refers to the scene, which is destroyed after it.
    ~Player() {
        scene_.inputPhase = nullptr;
        events_.reset();
    }
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // The scene and the clock advance by the same amount, so game time and clock time stay
    // together. The player acts after the step on frames 30, 60, 90 and so on, and sees the state
    // that step left.
    void Step(long frame) {
        scene_.Step(Frame);
        clock_->AdvanceSeconds(Frame);
        if (frame % FramesPerTick != 0) return;
        if (profile_ == BalanceSim::Profile::Idle) {
            IdleTick();
        } else {
            ActiveTick();
        }
    }
    int32_t adverts() const { return adverts_; }
    int64_t clicks() const { return clicks_; }
    int64_t upgradeClicks() const { return upgradeClicks_; }

private:
    // As the designers' idle player always played: its clicks go straight to the buttons.
    void IdleTick() {
        if (auto* bar = LevelProgressBar::Instance(); bar && bar->levelUpButton && Clickable(bar->levelUpButton->gameObject())) {
            ++clicks_;
            bar->levelUpButton->onClick.Invoke();
        }
        // Every stage that can be unlocked is unlocked before upgrades are considered, so upgrades
        // get only the money left over.
        for (auto* u : unlocks_) {
            if (!Clickable(u->gameObject())) continue;
            ++clicks_;
            u->gameObject().GetComponent<engine::Button>()->onClick.Invoke();
        }
        BuyUpgrades();
    }

    // Buys at most eight times a tick, or sixteen times a second. The cheapest button is looked up
    // again each time, because a purchase changes both the prices and the money. With aids on, one
    // Ctrl-click counts as one click however much it buys.
    void BuyUpgrades() {
        for (int i = 0; i < 8 && BuyCheapest(upgrades_, aids_); ++i) {
            ++clicks_;
            ++upgradeClicks_;
        }
    }

    void ActiveTick() {
        // An open pop-up uses up the whole tick, even when there is nothing in it to press yet.
        // That is how watching an advert costs the active player time.
        if (engine::GameObject* modal = Modal()) {
            AnswerModal(*modal);
            return;
        }
        if (auto* bar = LevelProgressBar::Instance(); bar && bar->levelUpButton && Clickable(bar->levelUpButton->gameObject()))
            Tap(bar->levelUpButton->gameObject());
        for (auto* u : unlocks_)
            if (Clickable(u->gameObject())) Press(u->gameObject());
        // One advert at a time: the first offer taken ends this tick's advert clicks.
        if (!TakeAnAdvert()) {
            for (auto* cup : canvas_->GetComponentsInChildren<BonusCoffeeButton>(false)) {
                if (Visible(cup->gameObject())) {
                    Tap(cup->gameObject());
                } else {
                    cup->ShowBonusCoffeeWidget();
                }
                if (Modal()) return;   // the bonus-cup pop-up takes the next clicks
            }
        }
        // Taps each clickable machine once a tick, so at most twice a second.
        for (engine::GameObject* tap : machineTaps_)
            if (Clickable(*tap)) Press(*tap);
        Swipe();
        BuyUpgrades();
    }

    // Tries bonus offers, then timed boosts, then the x3 button, then stage unlocks paid by
    // advert. True means that something was clicked, and it stops there so that two adverts are
    // not asked for in one tick.
    bool TakeAnAdvert() {
        for (auto* offer : offers_) {
            if (Clickable(offer->gameObject())) {
                Tap(offer->gameObject());
                return true;
            }
        }
        for (auto* boost : boosts_) {
            if (Clickable(boost->gameObject())) {
                Tap(boost->gameObject());
                return true;
            }
        }
        for (auto* ads : x3_) {
            if (ads->_skipLvl && Clickable(ads->_skipLvl->gameObject())) {
                Tap(ads->_skipLvl->gameObject());
                return true;
            }
        }
        for (auto* u : advertUnlocks_) {
            if (Clickable(u->gameObject())) {
                Press(u->gameObject());
                return true;
            }
        }
        return false;
    }

    // A right swipe along every open belt, through the floor's swipe handler.
    void Swipe() {
        if (!swipe_) return;
        for (auto* c : conveyors_) {
            if (!c->gameObject().activeInHierarchy()) continue;
            engine::PointerEventData data;
            data.pointerEnter = &c->gameObject();
            // A positive x is a swipe to the right. The handler gets the start and the end with
            // the same data, and pointerEnter tells it which belt is meant. Each swipe counts as
            // one click.
            data.delta = {40, 0};
            ++clicks_;
            swipe_->OnBeginDrag(data);
            swipe_->OnEndDrag(data);
        }
    }

    // The pop-up on top when one takes the clicks: what a click on the HUD would hit instead.
    engine::GameObject* Modal() const {
        // The money counter serves as a probe: if a ray through its centre hits something outside
        // the HUD, that thing covers the HUD. A hit on nothing means no pop-up.
        engine::GameObject* hit = events_->Raycast(ScreenCentre(*scene_.FindByPath("Canvas/HUD/Money")));
        if (!hit || Within(hit, *hud_)) return nullptr;
        // Climbs to the direct child of the canvas, so a hit deep inside a window returns the
        // whole window, and AnswerModal can search all its buttons.
        engine::GameObject* top = hit;
        while (top->parent() && top->parent() != canvas_) top = top->parent();
        return top;
    }

    void AnswerModal(engine::GameObject& modal) {
        // The advert overlay comes before any other window. With 3 seconds left the player waits
        // about six ticks, and only at zero or below presses Close.
        if (network_ && network_->OverlaySecondsLeft()) {
            // Watched to its end, then closed.
            if (*network_->OverlaySecondsLeft() <= 0) {
                if (engine::GameObject* close = scene_.FindByPath("Canvas/AdOverlay/Close")) Tap(*close);
            }
            return;
        }
        // Rewards behind an advert are preferred to plain ones, so this loop must stay ahead of
        // the next. The false flag leaves out inactive buttons.
        for (auto* b : modal.GetComponentsInChildren<AdsRewardButton>(false)) {
            if (Clickable(b->gameObject())) {
                Tap(b->gameObject());
                return;
            }
        }
        for (auto* b : modal.GetComponentsInChildren<RewardButton>(false)) {
            if (Clickable(b->gameObject())) {
                Tap(b->gameObject());
                return;
            }
        }
        // A window with nothing to take (the status window, the rate dialog): its close or decline.
        for (auto* b : modal.GetComponentsInChildren<engine::Button>(false)) {
            // Matched by object name: renaming these buttons in the scene would leave the player
            // stuck before the window, as nothing else here closes it.
            const std::string& name = b->gameObject().name;
            if ((name == "Close" || name == "Decline") && Clickable(b->gameObject())) {
                Tap(b->gameObject());
                return;
            }
        }
    }

    // Takes the middle of the world rectangle and projects it to the screen: x 100 and width 40
    // give 120 before projection.
    static engine::Vector2 ScreenCentre(const engine::GameObject& o) {
        const engine::Rect r = engine::RectGeometry::Of(o.transform()).world;
        const engine::Vector3 s = engine::CameraProjection::main().WorldToScreenPoint({r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0});
        return {s.x, s.y};
    }
    // Only the centre is tested. Hitting a child, such as a label on the button, counts as
    // visible; an object covered by another at that point does not.
    bool Visible(const engine::GameObject& o) const { return Within(events_->Raycast(ScreenCentre(o)), o); }
    void Tap(const engine::GameObject& o) {
        ++clicks_;
        events_->Tap(o);
    }
    // A floor control: tapped where it shows, else clicked as after scrolling to it.
    void Press(engine::GameObject& o) {
        // A control scrolled out of view would not receive a tap at its centre, so its handler is
        // invoked instead. Either way it counts as one click, and an unseen object without a
        // Button is left alone.
        if (Visible(o)) {
            Tap(o);
        } else if (auto* b = o.GetComponent<engine::Button>()) {
            ++clicks_;
            b->onClick.Invoke();
        }
    }

    BalanceSim::Profile profile_;
    std::shared_ptr<engine::ManualClock> clock_;
    std::shared_ptr<platform::SimulatedAdNetwork> network_;
    // Declared after network_ and before events_: members are destroyed in reverse order, so the
    // scene goes before the player's hold on the network does.
    engine::Scene scene_;
    std::unique_ptr<engine::EventSystem> events_;
    engine::GameObject* canvas_ = nullptr;
    engine::GameObject* hud_ = nullptr;
    std::vector<CoffeeMachineButton*> upgrades_;
    std::vector<UnlockStageButton*> unlocks_;
    std::vector<UnlockStageForAdsButton*> advertUnlocks_;
    std::vector<BonusButton*> offers_;
    std::vector<BoostButton*> boosts_;
    std::vector<AdsButton*> x3_;
    std::vector<Conveyor*> conveyors_;
    std::vector<engine::GameObject*> machineTaps_;
    BoostSwipe* swipe_ = nullptr;
    int32_t adverts_ = 0;
    bool aids_ = false;
    int64_t clicks_ = 0;
    int64_t upgradeClicks_ = 0;
};

}  // namespace

const char* BalanceSim::Name(Profile profile) { return profile == Profile::Idle ? "idle" : "active"; }

// Status 0 starts at level 1 and has no entry in the table, so status 3 reads entry 2. The index
// is not checked: status must not be negative or run past the table.
int32_t BalanceSim::StatusLevel(int status) { return status == 0 ? 1 : Interface::allStatusParts[static_cast<size_t>(status - 1)]; }

const char* BalanceSim::StatusName(int status) { return scene::StatusBuilder::Names[status]; }

BalanceRun BalanceSim::Run(Profile profile, double hours, double sampleSeconds, bool untilAllOpen, bool aids) {
    // A new player every run: a fresh data folder, store and factory.
    auto folder = std::filesystem::temp_directory_path() /
                  ("crema-balance-" + std::to_string(::getpid()) + "-" + Name(profile));
    // The name holds the process number and the profile, so parallel processes do not share a
    // folder. Two runs of one profile in the same process do share the name and must follow one
    // another; clearing it first keeps an earlier factory from being loaded.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // Every service of the run; the next run finds what this one found.
    engine::Host host;
    engine::HostServices::SetDataFolder(folder.string());
    host.Install<engine::LogSink>(std::make_shared<NullSink>());
    host.Install<engine::KeyValueStore>(std::make_shared<engine::KeyValueStore>());
    auto clock = std::make_shared<engine::ManualClock>();
    host.Install<engine::Clock>(clock);
    // With a fixed seed, and a clock that moves only with the frames, the run does not depend on
    // the time of day or the speed of the computer.
    engine::Random::Current().Seed(1);
    host.Install<FactoryRecord>(std::make_shared<FactoryRecord>());
    CoffeeFactoryLoader::SetPath((folder / "CoffeeFactory").string());

    BalanceRun run;
    run.profile = Name(profile);
    run.hours = hours;
    // -1 means not reached, and the checks below write only over a negative value. The first stage
    // and the first status are held from minute 0.
    run.stageOpenedAt.fill(-1);
    run.statusReachedAt.fill(-1);
    run.stageOpenedAt[0] = 0;
    run.statusReachedAt[0] = 0;
    {
        // The inner scope destroys the player and its scene while the host's services still exist,
        // and before the data folder is removed.
        Player player(host, profile, clock, aids);
        // A quarter of an hour is 0.25 * 3600 * 60 = 54000 frames. The loop includes both ends,
        // and frame 0 records the starting state without a step.
        const long frames = static_cast<long>(hours * 3600 * 60);
        // At least 1, since a zero would make the remainder below divide by zero. Samples are also
        // bound to the half-second tick: 60 seconds gives one every 3600 frames, while 0.75
        // seconds gives 45 frames and so a sample at every 90th.
        const long sampleEvery = std::max(1L, static_cast<long>(sampleSeconds * 60));
        for (long f = 0; f <= frames; ++f) {
            if (f > 0) player.Step(f);
            const double minutes = static_cast<double>(f) / 3600.0;
            auto* gc = GameController::Instance();
            if (f % FramesPerTick == 0) {
                int32_t opened = 0;
                for (auto& [type, m] : CoffeeFactory::Instance()->coffeeMachines) {
                    if (m->coffeeMachine->state != CoffeeMachineState::Opened) continue;
                    ++opened;
                    // The machine's type is the index of its stage, so it must stay below the
                    // array's size. Only the first sighting is kept, exact to the half second
                    // between checks.
                    auto& at = run.stageOpenedAt[static_cast<size_t>(type)];
                    if (at < 0) at = minutes;
                }
                // A jump over several levels can reach more than one status at once; each of them
                // then gets the same minute.
                for (int s = 1; s < 10; ++s) {
                    auto& at = run.statusReachedAt[static_cast<size_t>(s)];
                    if (at < 0 && gc->Level() >= StatusLevel(s)) at = minutes;
                }
                if (f % sampleEvery == 0 || f == frames) run.samples.push_back({minutes, gc->Money(), gc->Level(), opened});
                // An early stop cuts hours down to the time really played: if the last stage opens
                // at minute 840, the run reports 14 hours.
                if (untilAllOpen && opened == static_cast<int32_t>(run.stageOpenedAt.size())) {
                    run.hours = minutes / 60;
                    break;
                }
            }
        }
        // Read inside the scope, while the player's scene and its controller still exist.
        auto* gc = GameController::Instance();
        run.levelAtEnd = gc->Level();
        run.moneyAtEnd = gc->Money();
        run.advertsWatched = player.adverts();
        run.clicks = player.clicks();
        run.upgradeClicks = player.upgradeClicks();
    }
    std::filesystem::remove_all(folder);
    return run;
}
