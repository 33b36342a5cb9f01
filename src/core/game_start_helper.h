// GameStartHelper: on the main screen's tap area. When the primary pointer goes down while no
// level is being played, it raises OnPressedEvent, whose listeners are bound in the scene (the
// GUI's StartGame). The GUI keeps this object active only while the main screen shows; a press
// on anything drawn above the tap area (a button, a window over the screen) does not count.
#pragma once

#include "platform/event/event.h"
#include "platform/object/component.h"

class GameStartHelper : public platform::Component {
public:
    platform::Event<> OnPressedEvent;

    void Update() override;

private:
    bool PressLandsOnTapArea();
};
