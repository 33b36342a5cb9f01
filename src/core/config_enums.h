// The small enumerations of the main configuration preset, stored as their numbers. Data may
// name the values ("CoinsAndKeys") or give the numbers.
#pragma once

// Which currency counters the screen shows.
enum class CurrencyTypeEnum { NoCurrency = 0, Coins = 1, Keys = 2, CoinsAndKeys = 3 };

// What the rewarded video of the lose window does.
enum class LoseAdsMechanicType { None = 0, Skip = 1, Revive = 2 };

// Which rewarded offer the win window shows.
enum class WinAdsMechanicType { None = 0, CoinsMultiply = 1, Accumulation = 2, BothMechanics = 3 };

// Kind of progress display on the score panel.
enum class ProgressTypeEnum { None = 0, ProgressBar = 1, Semaphore = 2 };
