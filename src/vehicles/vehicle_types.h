// Enumerations shared by the wheeled cars: which wheels a bot car drives, and the unit its top
// speed is given in. Speeds are measured from a body's velocity (m/s) times the unit's factor.
#pragma once

enum class VantorDriveType { FrontWheelDrive = 0, RearWheelDrive = 1, FourWheelDrive = 2 };

enum class SpeedType { MPH = 0, KPH = 1 };

// Metres per second to miles per hour and to kilometres per hour.
inline constexpr float MPH_FACTOR = 2.23693629f;
inline constexpr float KPH_FACTOR = 3.6f;

inline float SpeedFactor(SpeedType speedType) {
    return speedType == SpeedType::KPH ? KPH_FACTOR : MPH_FACTOR;
}
