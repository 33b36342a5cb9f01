// SafeZoneTimer: counts a number of seconds down on the game screen and calls back once when the
// time is up. The game screen has two: the zone timer (run by the zone controller) and the
// respawn timer (run by the player's car during its recoveries).
//
// Every frame while running: if time is left, the frame's scaled time is taken off and the label
// shows TimerFormat filled with (remaining seconds, AffixText, SuffixText); otherwise (the frame
// begins at or below zero) the timer stops, hides Proxy, shows "0" and calls the callback. The
// callback therefore runs on the frame after the time first drops to zero or below, and stays
// stored until the next Run. The format is a composite format: {0} the remaining seconds, {1} the
// affix, {2} the suffix; a number may carry a custom format of '0' and '#' digits and a '.'
// ("{0:00}" rounds half away from zero to a whole number of at least two digits). The label is
// rewritten in place, so a running timer allocates nothing once warm. Main thread only.
#pragma once

#include <functional>
#include <string>

#include "platform/object/component.h"
#include "platform/object/object.h"

namespace platform {
class GameObject;
class Text;
}  // namespace platform

class SafeZoneTimer : public platform::Component {
public:
    static constexpr const char* DEFAULT_FORMAT = "{1}{0:00}{2}";
    static constexpr const char* FINISHED_TEXT = "0";

    float _timeRemaining = 10;
    bool _timerIsRunning = false;
    platform::Ref<platform::Text> timeText;
    std::function<void()> _callback;
    std::string _currentTextTimer;
    std::string AffixText;
    std::string SuffixText;
    std::string TimerFormat = DEFAULT_FORMAT;
    // Shown while the timer runs, hidden when it ends (optional).
    platform::Ref<platform::GameObject> Proxy;

    // Shows Proxy, stores the callback and the time, starts counting (a running timer restarts).
    // The label changes from the next frame on.
    void Run(float timeRemaining, std::function<void()> callback);
    // Remaining seconds.
    float Timer() const { return _timeRemaining; }
    // The text last shown.
    const std::string& TimerText() const { return _currentTextTimer; }

    // Keeps room for a label with its affix and suffix, so the first run does not reach the heap.
    void Start() override;
    void Update() override;

private:
    void ShowText();
    void Finish();
};
