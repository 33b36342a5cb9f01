// Sound identifiers: the configuration maps each to a clip (AudioConfig).
#pragma once

enum class AudioClipsEnum {
    CoinCollected = 0,
    Finish = 1,
    Tap = 2,
    Deceleration = 3,
    SkinSelect = 4,
    SkinSelectFinish = 5,
    Water = 6,
    Impact = 7,
    Beep = 8,
    KeyCollected = 9,
    Explosion = 10,
    Lose = 11,
};
