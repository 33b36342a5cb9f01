/*
 * Reads player profiles out of one JSON settings file and turns an entry into an AutoplayProfile.
 * Lookups by name go through Profiles, which gives null unless the file holds an object of
 * entries, and the chosen entry's numbers pass through Share. A missing or wrongly typed setting
 * keeps the struct's default instead of failing the load. DefaultAutoplayProfile takes the same
 * path with the name stored in the file.
 */
#include "lab/autoplay_profile.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/log/debug.h"
#include "platform/resources/resources.h"

namespace {

constexpr const char* kProfilesFile = "settings/autoplay_profiles.json";

// The result points into the loaded document, so callers read it and must not free it.
const nlohmann::json* Profiles() {
    const nlohmann::json* file = platform::Resources::LoadJson(kProfilesFile);
    if (!file || !file->is_object() || !file->contains("profiles") || !(*file)["profiles"].is_object())
        return nullptr;
    return &(*file)["profiles"];
}

// A number out of range moves to the nearest limit: with `highest` 1, an entry of 1.4 gives 1 and
// -0.2 gives 0. A missing or non-numeric entry gives `fallback` as it is.
float Share(const nlohmann::json& entry, const char* key, float fallback, float highest) {
    const auto found = entry.find(key);
    if (found == entry.end() || !found->is_number()) return fallback;
    return std::clamp(found->get<float>(), 0.0f, highest);
}

}  // namespace

std::optional<AutoplayProfile> DefaultAutoplayProfile() {
    const nlohmann::json* file = platform::Resources::LoadJson(kProfilesFile);
    if (!file || !file->is_object()) return std::nullopt;
    const auto named = file->find("default");
    if (named == file->end() || !named->is_string()) return std::nullopt;
    std::string error;
    std::optional<AutoplayProfile> profile = LoadAutoplayProfile(named->get<std::string>(), error);
    // Logged here because the caller gets the same empty result as when no default is named.
    if (!profile) platform::Debug::LogError(std::string(kProfilesFile) + ": default: " + error);
    return profile;
}

std::vector<std::string> AutoplayProfileNames() {
    std::vector<std::string> names;
    if (const nlohmann::json* profiles = Profiles()) {
        for (const auto& [name, entry] : profiles->items()) names.push_back(name);
    }
    return names;
}

std::optional<AutoplayProfile> LoadAutoplayProfile(const std::string& name, std::string& error) {
    const nlohmann::json* profiles = Profiles();
    if (!profiles) {
        error = std::string("no player profiles in ") + kProfilesFile;
        return std::nullopt;
    }
    const auto found = profiles->find(name);
    if (found == profiles->end() || !found->is_object()) {
        std::string known;
        for (const std::string& each : AutoplayProfileNames()) known += (known.empty() ? "" : ", ") + each;
        error = "unknown player profile '" + name + "' (profiles: " + known + ")";
        return std::nullopt;
    }
    AutoplayProfile profile;
    profile.name = name;
    // A second of delay is already a distracted player; the ring of past decisions holds that much.
    profile.ReactionDelay = Share(*found, "ReactionDelay", profile.ReactionDelay, 1.0f);
    profile.SteeringNoise = Share(*found, "SteeringNoise", profile.SteeringNoise, 1.0f);
    profile.RestShare = Share(*found, "RestShare", profile.RestShare, 1.0f);
    profile.OrbitShare = Share(*found, "OrbitShare", profile.OrbitShare, 1.0f);
    if (found->contains("TakesVideoOffers") && (*found)["TakesVideoOffers"].is_boolean())
        profile.TakesVideoOffers = (*found)["TakesVideoOffers"].get<bool>();
    return profile;
}
