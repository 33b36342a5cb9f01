// Gamepads: the game controllers plugged in now (the window opens them as they arrive and closes
// them as they go) and their rumble. Without a controller, or headless, Rumble does nothing and
// says so (false); a controller pulled out mid-rumble is simply gone.
#pragma once

namespace platform {

class Gamepads {
public:
    static void Open(int deviceIndex);
    // `instanceId`: the joystick instance SDL reported the removal of.
    static void Close(int instanceId);
    static void CloseAll();
    static int count();
    // Rumbles every controller: motor strengths in [0, 1] for `milliseconds`; false when none took it.
    static bool Rumble(float lowFrequency, float highFrequency, int milliseconds);
    // The first controller's state, for the window's input mapping.
    static bool FirstState(float& stickX, float& stickY, bool& hold);
};

}  // namespace platform
