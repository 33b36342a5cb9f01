// SkipOrReviveCountdownHandler: on the lose window's skip-or-revive countdown, beside its
// animator. The animation event at the end of "ReviveCountdown" calls CountdownEnded, which tells
// the game manager's GUI that the offer has run out. Main thread only.
#pragma once

#include "platform/object/component.h"

class SkipOrReviveCountdownHandler : public platform::Component {
public:
    void CountdownEnded();
};
