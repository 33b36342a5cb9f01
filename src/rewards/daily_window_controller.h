// DailyWindowController: the daily-rewards window. It shows the configured days on its tiles, the
// claim buttons while a claim is allowed (plain and multiplied by a rewarded video on a coin day,
// one button on a skin day that grants its skin) and otherwise a countdown to the next claim. The
// claim itself is the profile's (GameManager::GetDailyReward), stored before the window shows it.
// The GUI controller opens and closes the window. Main thread only.
#pragma once

#include <limits>
#include <string>
#include <vector>

#include "core/daily_reward_entity.h"
#include "gui/gui_links.h"
#include "platform/object/component.h"
#include "platform/object/game_object.h"
#include "platform/object/object.h"
#include "platform/ui/graphic.h"
#include "rewards/daily_day_controller.h"

class DailyWindowController : public platform::Component, public DailiesScreenLink {
public:
    // The countdown's text, "{0}" standing for the time left: the localised "daily_new_in", else this.
    static constexpr const char* COUNTDOWN_FORMAT = "NEW IN {0}";

    std::vector<platform::Ref<DailyDayController>> Days;
    platform::Ref<platform::GameObject> ButtonsGroup;
    platform::Ref<platform::GameObject> OneButtonGroup;
    platform::Ref<platform::GameObject> CounterGroup;
    platform::Ref<platform::Text> Counter;
    std::vector<DailyRewardEntity> LocalRewards;
    bool TimerStarted = false;
    float TimeLeft = 0;

    void Awake() override;
    void Update() override;

    void InitializeDailies(const std::vector<DailyRewardEntity>& rewards);
    void ReinitilizeWindow() override;
    // The claim buttons: plain, or multiplied once a rewarded video has been watched.
    void GetReward(bool multiplied);
    void OnAddCoinsShownSuccess();
    void StartStopTimer(bool start);

    void SetLocalRewards(const std::vector<DailyRewardEntity>& rewards) override { LocalRewards = rewards; }
    void SetTimerStarted(bool started) override { StartStopTimer(started); }

private:
    void ShowCountdown(float secondsLeft);

    // The countdown text is rewritten in place, and only when its second changes.
    std::string _counterText;
    // The countdown's format in the device language, read once when the window wakes.
    std::string _countdownFormat;
    static constexpr long long kNoSecondShown = std::numeric_limits<long long>::min();
    long long _shownSecond = kNoSecondShown;
};

// "H:mm:ss" of the hours, minutes and seconds components of a remaining time (the hours below
// one day), or "h:m:s" as plain integers when a component is negative. Writes into `out`.
void FormatRemainingTime(double seconds, std::string& out);
