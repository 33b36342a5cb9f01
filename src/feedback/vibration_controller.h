// VibrationController: the scene singleton every vibration goes through. Each haptic type is one
// rumble pulse of its own strength and length on the connected game controllers; the player's
// vibration switch (GameManager's VibrationMuted) silences them. Where no controller is connected
// the pulse is not felt and the log says so once. The game start hands over the cohort's
// VibrationConfig. Main thread only.
#pragma once

#include "core/game_manager_links.h"
#include "core/generic_mb_singletone.h"
#include "core/haptic_types.h"
#include "core/vibration_config.h"

// One pulse: motor strengths in [0, 1] and a length.
struct HapticPulse {
    float lowFrequency = 0;
    float highFrequency = 0;
    int milliseconds = 0;
};

class VibrationController : public GenericMBSingletone<VibrationController>, public VibrationLink {
public:
    VibrationConfig _vibrationConfig;

    void Initialize(const VibrationConfig& vibrationConfig) override;
    void Vibrate(HapticTypes haptic);
    void VibrateCollect() override;
    void VibrateFailure() override;
    void VibrateSkinSelector();

    static HapticPulse PulseOf(HapticTypes haptic);
    // Pulses that reached the haptic service since the start (felt or not).
    int pulsesSent() const { return _pulsesSent; }

private:
    int _pulsesSent = 0;
    bool _reportedNoController = false;
};
