/*
 * Run arms the countdown, Update spends the frame time and rewrites the label, and Finish settles
 * the end state before handing control to the stored callback.
 */
#include "round/safe_zone_timer.h"

#include <utility>

#include "platform/object/game_object.h"
#include "platform/reflect/registry.h"
#include "platform/time/time.h"
#include "platform/ui/graphic.h"
#include "round/timer_text_format.h"

VANTOR_REGISTER_COMPONENT(SafeZoneTimer) {
    type.Field("_timeRemaining", &SafeZoneTimer::_timeRemaining);
    type.Field("_timerIsRunning", &SafeZoneTimer::_timerIsRunning);
    type.Field("_currentTextTimer", &SafeZoneTimer::_currentTextTimer);
    type.Field("timeText", &SafeZoneTimer::timeText);
    type.Field("AffixText", &SafeZoneTimer::AffixText);
    type.Field("SuffixText", &SafeZoneTimer::SuffixText);
    type.Field("TimerFormat", &SafeZoneTimer::TimerFormat);
    type.Field("Proxy", &SafeZoneTimer::Proxy);
}

void SafeZoneTimer::Run(float timeRemaining, std::function<void()> callback) {
    if (platform::GameObject* proxy = Proxy.get()) proxy->SetActive(true);
    _callback = std::move(callback);
    // Zero or a negative time is accepted: the next Update goes straight to Finish without
    // formatting a label.
    _timeRemaining = timeRemaining;
    _timerIsRunning = true;
}

void SafeZoneTimer::Start() {
    const std::size_t room = AffixText.size() + SuffixText.size() + 16;
    _currentTextTimer.reserve(room);
    if (platform::Text* label = timeText.get()) label->text.reserve(room);
}

void SafeZoneTimer::Update() {
    if (!_timerIsRunning) return;
    if (_timeRemaining > 0) {
        _timeRemaining -= platform::Time::deltaTime();
        ShowText();
    } else {
        Finish();
    }
}

void SafeZoneTimer::ShowText() {
    FormatTimerText(_currentTextTimer, TimerFormat, _timeRemaining, AffixText, SuffixText);
    if (platform::Text* label = timeText.get()) label->text = _currentTextTimer;
}

void SafeZoneTimer::Finish() {
    // State, Proxy and label are settled before the callback runs, since that may call Run; done
    // afterwards, these steps would stop the new countdown and hide its Proxy.
    _timeRemaining = 0;
    _timerIsRunning = false;
    if (platform::GameObject* proxy = Proxy.get()) proxy->SetActive(false);
    _currentTextTimer = FINISHED_TEXT;
    if (platform::Text* label = timeText.get()) label->text = _currentTextTimer;
    if (!_callback) return;
    // The callback may Run this timer again with a new one; otherwise it stays stored.
    std::function<void()> callback = std::move(_callback);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly. Only then
    // does the test after the call show whether Run stored a new callback.
    _callback = nullptr;
    callback();
    if (!_callback) _callback = std::move(callback);
}
