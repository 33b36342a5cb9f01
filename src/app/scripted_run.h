// ScriptedRun: a window run that takes itself to a screen for a screenshot. It taps the objects
// named by --tap in order, each once it is active and nothing drawn above it covers its centre
// (a button, a label or a window's text alike), and, with --shoot-when, says when the screen is ready: once
// the named object has been active and opaque (its canvas groups' alpha) for a moment, so its pop-in is over.
// Paths name a scene root and then children: "Gui/Canvas/SettingsWindow".
#pragma once

#include <string>
#include <vector>

#include "platform/object/component.h"

class ScriptedRun : public platform::Component {
public:
    std::vector<std::string> taps;
    std::string shootWhen;

    // Whether the screen asked for has been shown long enough (always false without one).
    bool ready() const { return _ready; }

    void Update() override;

private:
    std::size_t _nextTap = 0;
    int _framesSinceTap = 0;
    int _framesShown = 0;
    bool _ready = false;
};
