/*
 * Chooses the cohort for the run and publishes it through ActiveCohort(). The settings list is
 * first copied and completed, then the control cohort is activated, and finally a stored or a
 * remote name may replace it. Both selection paths may return early, which leaves the control
 * cohort running. The remote path reads through GameAnalyticsSDKService, so that service has to be
 * started, and its remote values received, before the selection runs.
 */
#include "services/ombrix_ab_test_manager.h"

#include <algorithm>

#include "core/common_game_config.h"
#include "core/levels_preset.h"
#include "core/sdk_logger.h"
#include "core/specific_configuration_profile.h"
#include "platform/log/debug.h"
#include "platform/sdk/run_state.h"
#include "platform/store/player_prefs.h"
#include "services/game_analytics_sdk_service.h"

namespace {

// The list lives in the run state because the selection works with references and pointers into
// it; it must not be changed while they are in use.
struct CohortState {
    std::vector<CohortData> cohorts;
    std::string runningCohort;
};

CohortState& State() {
    return platform::RunState<CohortState>();
}

template <class Preset>
void FillMissingPreset(platform::AssetRef<Preset>& preset, const CohortData& cohort, const char* field) {
    // A preset that is present is left untouched; only a missing one is replaced by a newly made
    // asset.
    if (preset) return;
    platform::Debug::LogError("Cohort '" + cohort.CohortName + "' has no " + field +
                              "; running it with the defaults of a new preset");
    preset = platform::AssetRef<Preset>(std::make_shared<Preset>());
}

// The list the selection can run on: at least one cohort, every preset present.
std::vector<CohortData> UsableCohorts(const std::vector<CohortData>& settingsCohorts) {
    // Works on a copy, so filling in presets does not change the caller's settings list.
    std::vector<CohortData> cohorts = settingsCohorts;
    if (cohorts.empty()) {
        platform::Debug::LogError(
            "The settings list no cohorts; running a control cohort with the defaults of new presets");
        // The presets start out empty here and are filled by the loop below, which is why this
        // step comes first. Each one is then logged as missing too.
        cohorts.push_back(CohortData{"Control", OmbrixAbTestManager::CONTROL_COHORT_INDEX, {}, {}, {}});
    }
    for (CohortData& cohort : cohorts) {
        FillMissingPreset(cohort.MainPreset, cohort, "MainPreset");
        FillMissingPreset(cohort.SpecificPreset, cohort, "SpecificPreset");
        FillMissingPreset(cohort.LevelsPreset, cohort, "LevelsPreset");
    }
    return cohorts;
}

const CohortData* FindCohort(const std::vector<CohortData>& cohorts, const std::string& name) {
    // With duplicate names the first entry wins. The returned pointer refers into the given vector
    // and is valid only while that vector stays unchanged.
    auto found = std::find_if(cohorts.begin(), cohorts.end(),
                              [&name](const CohortData& cohort) { return cohort.CohortName == name; });
    return found == cohorts.end() ? nullptr : &*found;
}

void Activate(const CohortData& cohort) {
    // The active cohort is a separate copy of the list entry, so it does not depend on the
    // lifetime of the state's list.
    ActiveCohort() = std::make_shared<CohortData>(cohort);
}

// The stored name; the control cohort stays active when this list lacks it, and the key stays.
void SelectStored(CohortState& state, const CohortData& control) {
    // The running name is set before the lookup, so it can differ from the active cohort. With "B"
    // stored and a list of "Control" and "A", the selection returns "B" while "Control" is active.
    state.runningCohort = platform::PlayerPrefs::GetString(OmbrixAbTestManager::COHORT_KEY);
    SdkLogger::Info("In save cohort -> " + state.runningCohort);
    const CohortData* saved = FindCohort(state.cohorts, state.runningCohort);
    if (!saved) {
        SdkLogger::Warning("Saved cohort not contains in settings. Run default cohort-> " +
                           control.CohortName + " without saving");
        return;
    }
    Activate(*saved);
    SdkLogger::Info("Player already in cohort -> " + saved->CohortName);
}

// The remote name, stored only when it names a cohort of this list.
void SelectRemote(CohortState& state, const CohortData& control) {
    SdkLogger::Info("Cohort not setup. Try get cohort for player");
    std::string received = GameAnalyticsSDKService::GetRemoteConfigsValueAsString(
        OmbrixAbTestManager::COHORT_KEY, OmbrixAbTestManager::UNDEFINED_REMOTE_COHORT);
    // The marker passed as the default comes back when there is no remote value, which tells "no
    // answer" apart from an unknown cohort name. In this case the running name stays the control
    // cohort's.
    if (received == OmbrixAbTestManager::UNDEFINED_REMOTE_COHORT) {
        SdkLogger::Warning("Cohort not received from GA. Run default cohort-> " + control.CohortName +
                           " without saving");
        return;
    }
    SdkLogger::Info("Received cohort from GA " + received);
    state.runningCohort = received;
    const CohortData* match = FindCohort(state.cohorts, received);
    if (!match) {
        SdkLogger::Warning("Received cohort not contains in settings. Run default cohort-> " +
                           control.CohortName + " without saving");
        return;
    }
    Activate(*match);
    // Reached only after a match. An unknown name is never stored, so the next run finds no key
    // and asks the remote configuration again.
    platform::PlayerPrefs::SetString(OmbrixAbTestManager::COHORT_KEY, received);
    SdkLogger::Info("Cohort was received from GA and saved. Run cohort-> " + received);
}

}  // namespace

std::string OmbrixAbTestManager::InitializeCohorts_RemoteGenerating(
    const std::vector<CohortData>& settingsCohorts) {
    CohortState& state = State();
    state.cohorts = UsableCohorts(settingsCohorts);
    // UsableCohorts returns at least one entry, so element 0 exists.
    const CohortData& control = state.cohorts[CONTROL_COHORT_INDEX];
    // Activated before either selection path runs, so their early returns still leave a valid
    // active cohort for the log below.
    Activate(control);
    state.runningCohort = control.CohortName;
    // A stored key takes precedence for good: once it exists, the remote value is no longer asked
    // for, even if the stored name is not in the list.
    if (PlayerInCohort())
        SelectStored(state, control);
    else
        SelectRemote(state, control);
    platform::Debug::Log("Active Cohort -> " + std::to_string(ActiveCohort()->CohortIndex) + " - " +
                         ActiveCohort()->CohortName);
    return state.runningCohort;
}

bool OmbrixAbTestManager::HasActiveCohort() {
    return ActiveCohort() != nullptr;
}

bool OmbrixAbTestManager::PlayerInCohort() {
    return platform::PlayerPrefs::HasKey(COHORT_KEY);
}

bool OmbrixAbTestManager::ActiveCohortIsStored() {
    // The check for an active cohort comes first because the last comparison dereferences it.
    return HasActiveCohort() && PlayerInCohort() &&
           platform::PlayerPrefs::GetString(COHORT_KEY) == ActiveCohort()->CohortName;
}

std::string OmbrixAbTestManager::GetActiveCohortName() {
    return ActiveCohort() ? ActiveCohort()->CohortName : "";
}

int OmbrixAbTestManager::GetActiveCohortIndex() {
    return ActiveCohort() ? ActiveCohort()->CohortIndex : -1;
}
