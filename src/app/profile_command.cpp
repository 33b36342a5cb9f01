/*
 * Prints the stored player profile as JSON by running the game's own loading code against a store
 * opened for reading. The store is opened first, then bound to PlayerPrefs, and only then does a
 * GameManager in a private scene run its two loaders, because they read whatever store is bound.
 * The filled fields are copied into a JSON object and written to the given stream.
 */
#include "app/profile_command.h"

#include <nlohmann/json.hpp>

#include "core/game_manager.h"
#include "platform/log/debug.h"
#include "platform/object/scene.h"
#include "platform/store/player_prefs.h"
#include "platform/store/sqlite_store.h"

namespace {

constexpr int kExitFailure = 1;
// Wrong usage has its own code, so a caller can tell it from a store that did not open, which
// returns 1.
constexpr int kExitUsage = 2;

// An ordered_json keeps insertion order, so the order of these assignments is the order of the
// printed keys. LastDailyReward is the one value formatted by a call here.
nlohmann::ordered_json ProfileJson(const GameManager& profile) {
    nlohmann::ordered_json json;
    json["CurrentLevel"] = profile.CurrentLevel;
    json["CurrentScore"] = profile.CurrentScore;
    json["BestScore"] = profile.BestScore;
    json["CoinsCount"] = profile.CoinsCount;
    json["KeysCount"] = profile.KeysCount;
    json["CurrentSkin"] = profile.CurrentSkin;
    json["SecondarySkin"] = profile.SecondarySkin;
    json["UnlockedSkins"] = profile.UnlockedSkins;
    json["CurrentAccumulationProgress"] = profile.CurrentAccumulationProgress;
    json["CurrentDay"] = profile.CurrentDay;
    json["LastDailyReward"] = FormatDateTime(profile.LastDailyReward);
    json["VibrationMuted"] = profile.VibrationMuted;
    json["SoundsMuted"] = profile.SoundsMuted;
    json["MusicMuted"] = profile.MusicMuted;
    json["NoAds"] = profile.NoAds;
    return json;
}

// Binds the store to PlayerPrefs for the scope, restoring the previous binding after.
class PrefsBinding {
public:
    // The old binding is read in the initializer list, before Bind replaces it.
    explicit PrefsBinding(platform::KeyValueStore& store) : _previous(platform::PlayerPrefs::Bound()) {
        platform::PlayerPrefs::Bind(&store);
    }
    ~PrefsBinding() { platform::PlayerPrefs::Bind(_previous); }
    // A copy would restore the previous binding twice, the first time while the original is still
    // in scope.
    PrefsBinding(const PrefsBinding&) = delete;
    PrefsBinding& operator=(const PrefsBinding&) = delete;

private:
    platform::KeyValueStore* _previous;
};

}  // namespace

int RunProfileCommand(const std::vector<std::string>& args, const std::filesystem::path& dataDir,
                      std::ostream& out) {
    if (!args.empty()) {
        platform::Debug::LogError("profile: takes no arguments; usage: profile");
        return kExitUsage;
    }
    auto store = platform::SqliteStore::Open(dataDir, platform::StoreAccess::Read);
    if (!store) return kExitFailure;
    // Declared after the store and before the scene. Destruction runs in reverse, so the scene
    // goes first, then the old binding returns, and the store closes last, when PlayerPrefs no
    // longer points at it.
    PrefsBinding binding(*store);
    // The game's own loader, on a manager of a scene of its own that never starts.
    platform::Scene scene("profile");
    GameManager& profile = scene.CreateGameObject("GameManager").AddComponent<GameManager>();
    // Same order as GameManager::ContinueStartUp: game settings, then player settings.
    profile.InitializeGameSettings();
    profile.InitializePlayerSettings();
    out << ProfileJson(profile).dump(2) << '\n';
    return 0;
}
