/*
 * Switches the daily-rewards window between its claim buttons and a countdown, asking GameManager
 * which applies. ReinitilizeWindow is the central step: setup, claims and an expired countdown
 * lead back to it, and it repaints tiles, buttons and timer together. Update runs the timer down
 * by frame time, while ShowCountdown turns the remainder into text.
 */
#include "rewards/daily_window_controller.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "ads/ombrix_ads_manager.h"
#include "core/game_manager.h"
#include "platform/reflect/registry.h"
#include "platform/time/time.h"
#include "services/ombrix_localization.h"

VANTOR_REGISTER_COMPONENT(DailyWindowController) {
    type.Field("Days", &DailyWindowController::Days);
    type.Field("ButtonsGroup", &DailyWindowController::ButtonsGroup);
    type.Field("OneButtonGroup", &DailyWindowController::OneButtonGroup);
    type.Field("CounterGroup", &DailyWindowController::CounterGroup);
    type.Field("Counter", &DailyWindowController::Counter);
    type.Field("LocalRewards", &DailyWindowController::LocalRewards);
    type.Method("GetReward", &DailyWindowController::GetReward);
}

namespace {
constexpr std::size_t kCounterTextCapacity = 64;

void SetShown(platform::Ref<platform::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}
}  // namespace

// For example, 3725.5 seconds become 3725500 ms, then 3725 whole seconds, then "1:02:05". Whole
// days drop out of the hours, so 90000 seconds give "1:00:00".
void FormatRemainingTime(double seconds, std::string& out) {
    // Whole milliseconds, then each component truncated toward zero, as a time span splits them.
    const long long milliseconds = std::llround(seconds * 1000.0);
    const long long totalSeconds = milliseconds / 1000;
    const long long hours = (totalSeconds / 3600) % 24;
    const long long minutes = (totalSeconds / 60) % 60;
    const long long secs = totalSeconds % 60;
    char buffer[kCounterTextCapacity];
    // Division and remainder keep the sign in C++, so -65 seconds split into 0, -1 and -5 and
    // print as "0:-1:-5".
    if (hours < 0 || minutes < 0 || secs < 0) {
        std::snprintf(buffer, sizeof buffer, "%lld:%lld:%lld", hours, minutes, secs);
    } else {
        std::snprintf(buffer, sizeof buffer, "%lld:%02lld:%02lld", hours, minutes, secs);
    }
    out.assign(buffer);
}

void DailyWindowController::Awake() {
    _counterText.reserve(kCounterTextCapacity);
    _countdownFormat = OmbrixLocalization::GetLocalizationText("daily_new_in").value_or(COUNTDOWN_FORMAT);
    // ShowCountdown cuts the format at this marker without testing that it was found, so a
    // translation lacking it is replaced here.
    if (_countdownFormat.find("{0}") == std::string::npos) _countdownFormat = COUNTDOWN_FORMAT;
}

void DailyWindowController::InitializeDailies(const std::vector<DailyRewardEntity>& rewards) {
    LocalRewards = rewards;
    ReinitilizeWindow();
}

void DailyWindowController::ReinitilizeWindow() {
    GameManager* manager = GameManager::Instance();
    if (!manager) return;
    // Tiles and rewards are paired by position up to the shorter list; tiles beyond it are left as
    // they were.
    for (std::size_t i = 0; i < LocalRewards.size() && i < Days.size(); ++i) {
        if (Days[i]) Days[i]->InitializeDay(LocalRewards[i]);
    }
    if (!manager->IsDailyRewardAvailable()) {
        SetShown(OneButtonGroup, false);
        SetShown(ButtonsGroup, false);
        SetShown(CounterGroup, true);
        const auto next = manager->LastDailyRewardSettled() + std::chrono::days{1};
        TimeLeft = std::chrono::duration<float>(next - LocalNow()).count();
        TimerStarted = true;
        // Forgetting the last shown second makes the call below write the text even when the new
        // countdown starts on the same second.
        _shownSecond = kNoSecondShown;
        ShowCountdown(TimeLeft);
        return;
    }
    SetShown(CounterGroup, false);
    // Update must stop here: with the time run out it would otherwise repaint the window on every
    // frame.
    TimerStarted = false;
    // A claim that grants a skin has one button, no multiplier.
    const bool skinDay = manager->DailyGrantsSkin(manager->NextDailyRewardEntry());
    SetShown(OneButtonGroup, skinDay);
    SetShown(ButtonsGroup, !skinDay);
}

void DailyWindowController::GetReward(bool multiplied) {
    GameManager* manager = GameManager::Instance();
    if (!manager) return;
    // When no claim is due, for instance after a second press, nothing is granted and the window
    // is just repainted.
    if (manager->IsDailyRewardAvailable()) {
        if (multiplied) {
            // The video earns the claim even when the window is gone by the time it closes.
            OmbrixAdsManager::ShowRewarded([window = platform::Ref<DailyWindowController>(this)] {
                if (window) {
                    window->OnAddCoinsShownSuccess();
                } else if (GameManager* owner = GameManager::Instance()) {
                    owner->GetDailyReward(true);
                }
            });
            // The claim waits for the video, so the repaint is left to its callback.
            return;
        }
        manager->GetDailyReward(false);
    }
    ReinitilizeWindow();
}

// The claim comes before the repaint, because ReinitilizeWindow reads the availability and day
// counters that it changes.
void DailyWindowController::OnAddCoinsShownSuccess() {
    if (GameManager* manager = GameManager::Instance()) manager->GetDailyReward(true);
    ReinitilizeWindow();
}

void DailyWindowController::StartStopTimer(bool start) {
    TimerStarted = start;
}

void DailyWindowController::Update() {
    if (!TimerStarted) return;
    if (TimeLeft > 0) TimeLeft -= platform::Time::deltaTime();
    // The frame that runs the countdown out refreshes at once: a claim is due from that instant,
    // so the window never shows "0:00:00" beside a claim it already allows.
    if (TimeLeft > 0) {
        ShowCountdown(TimeLeft);
    } else {
        // This also measures the remaining time against the clock again. If frame time ran out
        // slightly before the claim is due, the countdown resumes with what is left.
        ReinitilizeWindow();
    }
}

void DailyWindowController::ShowCountdown(float secondsLeft) {
    const auto second = static_cast<long long>(std::floor(secondsLeft));
    // At 59.9 and then 59.1 the floor is 59 both times, so the second call writes nothing. The
    // second is recorded only when there is a Counter, so one set later still gets its text.
    if (second == _shownSecond || !Counter) return;
    _shownSecond = second;
    FormatRemainingTime(secondsLeft, _counterText);
    // The countdown's format with the time in place of {0}, written into the text's own buffer.
    const std::string_view format = _countdownFormat;
    // In "NEW IN {0}" the marker is at 7: the first seven characters are copied, then the time,
    // then whatever follows position 10, here nothing.
    const std::size_t slot = format.find("{0}");
    std::string& text = Counter->text;
    text.assign(format.substr(0, slot));
    text.append(_counterText);
    text.append(format.substr(slot + 3));
}
