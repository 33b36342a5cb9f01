/*
 * Plays levels through injected pointer events, a small step per frame. Update runs a phase
 * machine from the main screen through starting, driving and results and back, and FollowLevel
 * moves it on as the game's GameOver flag changes. The player, hand and reward-window helpers
 * decide; the code here turns their decisions into taps or a held, dragged finger. Taps and the
 * finger share one cooldown, so a new press waits for the previous release. A level's identity is
 * recorded at the tap that starts it and written out when the level ends.
 */
#include "app/autoplay_driver.h"

#include "app/reward_figures.h"
#include "app/session_recording.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "core/game_manager.h"
#include "gui/gui_controller.h"
#include "platform/input/input.h"
#include "platform/log/debug.h"
#include "platform/object/game_object.h"
#include "platform/sdk/ad_network.h"
#include "platform/time/time.h"
#include "platform/ui/joystick.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event_system.h"
#include "round/game_gui.h"
#include "round/safe_zones_controller.h"
#include "services/ombrix_gdpr_canvas.h"
#include "vehicles/ai_car_controller.h"
#include "vehicles/car_user_controller.h"

using namespace platform;

namespace {

// Frames a tap's press and release take to reach the game.
constexpr int kFramesForATap = 4;

// Rounds to one decimal, halves away from zero: 12.34 becomes 123.4, then 123, then 12.3.
double Tenths(double value) {
    return std::round(value * 10.0) / 10.0;
}

// "levels/island_ring" -> "island_ring".
std::string ArenaName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

SafeZonesController* ZonesOf(GameManager& gameManager) {
    GameObject* level = gameManager.CurrentLevelGO.get();
    return level ? level->GetComponentInChildren<SafeZonesController>() : nullptr;
}

int LivingBots(const SafeZonesController& zones) {
    int living = 0;
    for (const auto& bot : zones.Bots) living += bot && !bot->IsDestroyed ? 1 : 0;
    return living;
}

CarUserController* PlayerCar(GameManager& gameManager) {
    Component* player = gameManager.CurrentPlayerController.component();
    return player ? player->gameObject().GetComponentInChildren<CarUserController>() : nullptr;
}

// The stick's radius in screen pixels, as the joystick measures it when pressed.
float StickRadius(const Joystick& stick) {
    // Falls back to the stick's own rectangle, then to 0, which keeps a dragged finger at its
    // press point. An area of 300 by 200 gives 100.
    const RectTransform* area = stick.background.get();
    if (!area) area = stick.GetComponent<RectTransform>();
    if (!area) return 0;
    const Rect bounds = area->ScreenRect();
    return std::min(bounds.width, bounds.height) * 0.5f;
}

}  // namespace

void AutoplayDriver::Configure(int levels, std::ostream& output, std::ostream* report) {
    _levelsToPlay = std::max(1, levels);
    _output = &output;
    _report = report;
    // A later call may change the level count and the outputs, but subscribing again would count
    // each ad twice.
    if (_adsHeard) return;
    _adsHeard = true;
    using platform::AdKind;
    using platform::AdNetwork;
    AdNetwork::Events(AdKind::Interstitial).Shown.AddListener([this](const std::string&) {
        ++_ads.interstitials;
    });
    AdNetwork::Events(AdKind::Rewarded).Shown.AddListener([this](const std::string&) { ++_ads.rewarded; });
}

void AutoplayDriver::SetProfile(const AutoplayProfile& profile, std::uint64_t seed) {
    _player.RestShare = profile.RestShare;
    _player.OrbitShare = profile.OrbitShare;
    _windows.TakesVideoOffers = profile.TakesVideoOffers;
    _hand.Configure(profile, seed);
}

// Counts a banner when it goes from hidden to shown, not per frame: hidden, shown, shown, hidden,
// shown makes two. It relies on being polled each frame.
void AutoplayDriver::CountAds() {
    const bool bannerUp = platform::AdNetwork::BannerOnScreen() != nullptr;
    if (bannerUp && !_bannerUp) ++_ads.banners;
    _bannerUp = bannerUp;
}

bool AutoplayDriver::Tap(const Component& control) {
    // A refused tap is dropped, not queued; callers try again in a later frame. Update lowers the
    // cooldown before anything taps, so after a tap in frame 10 sets it to 3, the next can go out
    // in frame 13.
    if (_tapCooldown > 0 || _fingerDown) return false;
    auto* rect = control.GetComponent<RectTransform>();
    auto* events = control.gameObject().scene().FindSystem<UiEventSystem>();
    if (!rect || !events) return false;
    events->Tap(*rect);
    _tapCooldown = 3;
    return true;
}

bool AutoplayDriver::PassConsentWindow() {
    auto* consent = FindObjectOfType<OmbrixGDPRCanvas>();
    if (!consent || !consent->_okBtn || !consent->_okBtn->gameObject().activeInHierarchy()) return false;
    // The box is ticked first and OK is left for a later frame, since one tap blocks the next
    // through the cooldown.
    if (consent->_acceptedState && !consent->_acceptedState->activeInHierarchy()) {
        if (consent->_acceptBtn) Tap(*consent->_acceptBtn);
        return true;
    }
    Tap(*consent->_okBtn);
    return true;
}

// Moves Starting to Driving once GameOver is false, and Driving to Results once it is true. The
// helpers' per-level state is reset here rather than at the tap, because a tap may start nothing.
void AutoplayDriver::FollowLevel(GameManager& gameManager) {
    if (_phase == Phase::Starting && !gameManager.GameOver) {
        _record.startTime = Time::time();
        _player.Begin();
        _hand.Clear();
        _observer.Begin();
        _windows.LevelStarted();
        _phase = Phase::Driving;
        return;
    }
    if (_phase == Phase::Driving && gameManager.GameOver) {
        LiftFinger();
        // The observer must close its figures before WriteRecord reads them.
        _observer.Finish(ZonesOf(gameManager));
        // A win advances the level number; a loss keeps it.
        WriteRecord(gameManager.CurrentLevel != _record.level);
        _phase = Phase::Results;
    }
}

// Level, entry and arena come from the record made at the tap, because after a win the game
// manager already holds the next level number. The ordered JSON type keeps the fields in the
// sequence written here.
void AutoplayDriver::WriteRecord(bool won) {
    GameManager* gameManager = GameManager::Instance();
    if (!gameManager || !_output) return;
    const RoundReport& round = _observer.report();
    nlohmann::ordered_json line = {
        {"level", _record.level},
        {"entry", _record.entry},
        {"result", won ? "win" : "lose"},
        {"score", gameManager->ScoreForLevel()},
        {"best", gameManager->BestScore},
        {"coins", gameManager->CurrentCoinsCollected},
        {"duration", Tenths(Time::time() - _record.startTime)},
        {"arena", _record.arena},
        {"bots", round.bots},
        {"cycles", round.cycles},
        {"destroyed", round.destroyed},
        {"botCycles", round.botCycles},
        {"botCyclesReached", round.botCyclesReached},
        {"stillMax", Tenths(round.stillMax)},
        {"falls", round.falls},
        {"lockSwaps", round.lockSwaps},
        {"botSeconds", Tenths(round.botSeconds)},
        {"flippedMax", Tenths(round.flippedMax)},
        {"misses",
         {{"fell", round.misses.fell},
          {"knocked", round.misses.knocked},
          {"droveOut", round.misses.droveOut},
          {"nearEdge", round.misses.nearEdge},
          {"far", round.misses.far}}},
    };
    AddRewardFigures(line, *gameManager);
    WriteLine(line.dump());
    // Counted only once the line is out; TakePlainContinue compares this with the number of levels
    // to play.
    ++_levelsPlayed;
}

void AutoplayDriver::WriteSessionLine() {
    GameManager* gameManager = GameManager::Instance();
    if (!gameManager || !_output) return;
    nlohmann::ordered_json session = {{"levels", _levelsPlayed}, {"carSeconds", Tenths(_carSeconds)}};
    _windows.tally().AddTo(session);
    session["ads"] = {
        {"interstitials", _ads.interstitials}, {"rewarded", _ads.rewarded}, {"banners", _ads.banners}};
    nlohmann::ordered_json line = {{"session", session}};
    AddRewardFigures(line, *gameManager);
    WriteLine(line.dump());
}

void AutoplayDriver::WriteLine(const std::string& text) {
    *_output << text << '\n';
    // Flushed per line, so finished levels stay readable if the run is cut short. Callers have
    // already checked that the output is set.
    _output->flush();
    if (_report) {
        *_report << text << '\n';
        _report->flush();
    }
}

void AutoplayDriver::TapMainScreen(GuiController& gui) {
    // A window over the main screen (the daily rewards at start) is closed first.
    if (Button* close = gui.PlainContinueButton()) {
        Tap(*close);
        return;
    }
    RectTransform* tapArea = gui.TapArea();
    if (!tapArea || !gui.IsMainScreenShown()) return;
    auto* events = tapArea->gameObject().scene().FindSystem<UiEventSystem>();
    // A window that is still closing takes presses: wait until nothing covers the area.
    if (!events || events->IsCoveredAt(UiEventSystem::ScreenPointOf(*tapArea), tapArea->gameObject())) return;
    GameManager* gameManager = GameManager::Instance();
    // The record changes only when the tap went out. A tap in frame 1000 sets the deadline to
    // 1004; if no level has started by frame 1005, the phase returns to the main screen.
    if (!Tap(*tapArea) || !gameManager) return;
    _record.level = gameManager->CurrentLevel;
    // The level loaded is the one played: a damaged entry was skipped for the next.
    _record.entry = gameManager->LoadedEntry();
    _record.arena = ArenaName(gameManager->LoadedLevelPath());
    _phase = Phase::Starting;
    _startDeadline = Time::frameCount() + kFramesForATap;
}

void AutoplayDriver::Drive(GameManager& gameManager) {
    SafeZonesController* zones = ZonesOf(gameManager);
    CarUserController* car = PlayerCar(gameManager);
    if (!zones) return;
    // Observed before the driving check, so time in which the car is locked or being reset still
    // enters the round's figures.
    _observer.Observe(*zones, Time::deltaTime());
    _carSeconds += Time::deltaTime() * (LivingBots(*zones) + 1);  // the bots and the player's car
    const bool canDrive = car && !gameManager.GameOver && !car->_lockedMovement && !car->_resettingFloor &&
                          !car->_resettingRotation;
    // While the car cannot be driven the finger is lifted and neither player nor hand is asked, so
    // no steering is carried into the reset.
    if (!canDrive) {
        LiftFinger();
        return;
    }
    const GameGUI* screen = GameGUI::Instance();
    const bool resetShown = screen && screen->ResetBtn && screen->ResetBtn->activeInHierarchy();
    const FingerInput finger =
        _hand.Answer(_player.Decide(*car, *zones, Time::deltaTime(), resetShown), Time::deltaTime());
    if (finger.tapReset) {
        // Lifting sets the cooldown, so the tap below is refused in the same frame if the finger
        // was down; it goes out when the decision comes again after the cooldown.
        LiftFinger();
        TapResetButton();
        return;
    }
    ApplyFinger(finger, *car);
}

void AutoplayDriver::ApplyFinger(const FingerInput& finger, const CarUserController& car) {
    if (!finger.held) {
        LiftFinger();
        return;
    }
    if (_tapCooldown > 0) return;
    const Joystick* stick = car.Joystick.get();
    // The first frame only presses, at a fixed resting point; dragging begins in the next. Without
    // a stick, a 1000 by 2000 screen gives the point (500, 600).
    if (!_fingerDown) {
        // Where a thumb rests: the middle of the joystick's area (the game screen, for a floating stick).
        const RectTransform* area = stick ? stick->GetComponent<RectTransform>() : nullptr;
        _pressPoint = area ? UiEventSystem::ScreenPointOf(*area)
                           : Vector2(Screen::width() * 0.5f, Screen::height() * 0.3f);
        Input::InjectPointerDown(_pressPoint);
        _fingerDown = true;
        return;
    }
    const float radius = stick ? StickRadius(*stick) : 0.0f;
    const float deflection = stick ? stick->DeflectionFor(finger.steer) : finger.steer;
    // The offset is taken from the press point, not the last position, so it cannot add up over
    // frames: radius 100 and deflection -0.5 put the pointer 50 pixels to the left.
    Input::InjectPointerMove(_pressPoint + Vector2(deflection * radius, 0));
}

void AutoplayDriver::LiftFinger() {
    // Callers may lift at any time; without this test a needless release would be injected and the
    // cooldown restarted.
    if (!_fingerDown) return;
    Input::InjectPointerUp(_pressPoint);
    _fingerDown = false;
    _tapCooldown = 2;
}

void AutoplayDriver::TapResetButton() {
    const GameGUI* screen = GameGUI::Instance();
    GameObject* button = screen ? screen->ResetBtn.get() : nullptr;
    if (auto* control = button ? button->GetComponent<Button>() : nullptr) Tap(*control);
}

void AutoplayDriver::TakePlainContinue(GuiController& gui) {
    if (Button* button = gui.PlainContinueButton()) {
        Tap(*button);
        return;
    }
    if (!gui.IsMainScreenShown()) return;
    // Checked only with the main screen back and no continue button left, so the session line
    // includes what the last level's reward windows added.
    if (_levelsPlayed >= _levelsToPlay) {
        WriteSessionLine();
        _finished = true;
        return;
    }
    _phase = Phase::MainScreen;
}

bool AutoplayDriver::UseRewardWindows(GameManager& gameManager, const GuiController& gui) {
    // A finger still lifting from the last press presses nothing new.
    if (_tapCooldown > 0) return true;
    const RewardWindowsDriver::Decision decision =
        _windows.Decide(gameManager, gui, _phase == Phase::MainScreen);
    if (decision.press) Tap(*decision.press);
    // True keeps the caller from pressing anything else this frame, even if the tap itself was
    // refused.
    return decision.wait || decision.press;
}

void AutoplayDriver::Update() {
    // Fed even after the run has finished, and before the phases act on the frame.
    if (_replay) _replay->FeedFrame(Time::frameCount());
    if (_finished) return;
    CountAds();
    if (_tapCooldown > 0) --_tapCooldown;
    GameManager* gameManager = GameManager::Instance();
    if (!gameManager) {
        PassConsentWindow();
        return;
    }
    // Runs ahead of the phase switch, so a level that has just started is driven in the same frame
    // and one that has just ended is not.
    FollowLevel(*gameManager);
    auto* gui = gameManager->Gui.As<GuiController>();
    if (!gui) return;
    switch (_phase) {
        case Phase::Booting:
            _phase = Phase::MainScreen;
            break;
        case Phase::MainScreen:
            if (!UseRewardWindows(*gameManager, *gui)) TapMainScreen(*gui);
            break;
        case Phase::Starting:
            // A tap that started nothing (the screen was not ready) is tried again.
            if (Time::frameCount() > _startDeadline) _phase = Phase::MainScreen;
            break;
        case Phase::Driving:
            Drive(*gameManager);
            // Game seconds since the level started. Passing the limit ends the run with neither a
            // level line nor a session line.
            if (Time::time() - _record.startTime > _levelTimeLimit) {
                Debug::LogError("Autoplay: the level did not end within its time limit");
                _finished = true;
            }
            break;
        case Phase::Results:
            if (!UseRewardWindows(*gameManager, *gui)) TakePlainContinue(*gui);
            break;
    }
}
