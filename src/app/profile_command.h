// `vantor profile`: the player profile exactly as the game loads it at start, as one JSON object
// with the keys CurrentLevel, CurrentScore, BestScore, CoinsCount, KeysCount, CurrentSkin,
// SecondarySkin, UnlockedSkins, CurrentAccumulationProgress, CurrentDay, LastDailyReward,
// VibrationMuted, SoundsMuted, MusicMuted, NoAds. Unreadable stored values show as the game reads
// them (their first-launch values, with the game's error lines on the log). The store is opened
// read-only and nothing is created or written: exit 1 when there is no store or it cannot be read.
// Only the JSON goes to `out`; errors go to the log (stderr). Returns the exit code.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

// `args` are the words after "profile" (none are taken).
int RunProfileCommand(const std::vector<std::string>& args, const std::filesystem::path& dataDir,
                      std::ostream& out);
