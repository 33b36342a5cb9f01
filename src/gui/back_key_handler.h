// BackKeyHandler: the back key. Esc (and a game controller's B or Back, which the window turns into
// Esc) presses the way back of the window on top, as a tap on it would: the consent window's
// (when reopened from the game), a pop-up's close button, or a result window's plain continue
// (never a video offer). Where no window covers the screen (the
// main screen, a level in play) or the window is still fading in, it does nothing. The window run
// adds it; main thread only.
#pragma once

#include "platform/object/component.h"

class BackKeyHandler : public platform::Component {
public:
    void Update() override;
};
