/*
 * Holds the cohort taken at start-up and serves its presets to the other methods of the manager.
 * Each getter checks only the preset it returns, so one absent preset falls back to defaults while
 * the others still come from the cohort.
 */
#include "core/cohort_data.h"
#include "core/common_game_config.h"
#include "core/game_manager.h"
#include "core/game_services.h"
#include "core/levels_preset.h"
#include "core/specific_configuration_profile.h"
#include "platform/log/debug.h"

namespace {

// What a reader gets when the scene runs without a cohort: a new asset's defaults.
template <class Preset>
const Preset& NewPreset() {
    // Static because the getters return references that must outlive the call; each preset type
    // has its own instance.
    static const Preset preset;
    return preset;
}

}  // namespace

void GameManager::InitializeGameProfile(const std::function<void()>& callback) {
    // Set before callback runs, so code started from there already reads the cohort's presets.
    _activeCohort = ActiveCohort();
    game_services::ReportCohort();
    if (callback) callback();
}

const CommonGameConfig& GameManager::ActiveConfig() const {
    if (_activeCohort && _activeCohort->MainPreset) return *_activeCohort->MainPreset;
    ReportMissingCohort();
    return NewPreset<CommonGameConfig>();
}

const SpecificConfigurationProfile& GameManager::GameCurrentProfile() const {
    if (_activeCohort && _activeCohort->SpecificPreset) return *_activeCohort->SpecificPreset;
    ReportMissingCohort();
    return NewPreset<SpecificConfigurationProfile>();
}

const LevelsPreset& GameManager::ActiveLevelsPreset() const {
    if (_activeCohort && _activeCohort->LevelsPreset) return *_activeCohort->LevelsPreset;
    ReportMissingCohort();
    return NewPreset<LevelsPreset>();
}

AdsProvider GameManager::GetCurrentAdsProvider() const {
    return ActiveConfig().CurrentAdsProvider;
}

void GameManager::ReportMissingCohort() const {
    // One flag serves all three getters, so frequent reads do not flood the log.
    if (_reportedMissingCohort) return;
    _reportedMissingCohort = true;
    platform::Debug::LogError(
        "GameManager: no active cohort or a cohort without all three presets; reading new presets' defaults");
}
