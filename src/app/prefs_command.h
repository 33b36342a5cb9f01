// `vantor prefs ...`: inspect and edit the player's saved data from a shell.
//   prefs dump             every key and value as one JSON object, keys sorted
//   prefs get KEY          the value alone; exit 1 if the key is missing
//   prefs set KEY VALUE    the kind comes from the game's key table; exit 2 on a value of the wrong
//                          kind or one the game would clamp or skip when it loads (a negative purse,
//                          a skin list with a piece that is no index); a key the game does not read
//                          is written with a warning naming the nearest key it does read
//   prefs reset            keeps a dated copy of the store beside it (prefs.db.backup-<time>), says
//                          where, then deletes every key
// dump and get open the store read-only and create nothing: exit 1 when there is no store or it
// cannot be read. set and reset refuse (exit 1) while a game holds the data folder.
// Only the asked-for output goes to `out`; errors go to the log (stderr). Returns the exit code.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

enum class PrefKeyType { Int, Text };

// The kind of a key the game itself reads and writes; nothing for a key it does not know.
std::optional<PrefKeyType> KnownPrefKeyType(std::string_view key);

// `args` are the words after "prefs".
int RunPrefsCommand(const std::vector<std::string>& args, const std::filesystem::path& dataDir,
                    std::ostream& out);
