/*
 * Registers the cohort record for data and keeps the run's chosen cohort in the engine's run
 * state.
 */
#include "core/cohort_data.h"

#include "core/common_game_config.h"
#include "core/levels_preset.h"
#include "core/specific_configuration_profile.h"
#include "platform/reflect/registry.h"
#include "platform/sdk/run_state.h"

namespace {
struct RunCohort {
    std::shared_ptr<CohortData> active;
};
}  // namespace

// Returns the stored pointer by reference, so assigning through it sets the cohort that later
// calls see.
std::shared_ptr<CohortData>& ActiveCohort() {
    return platform::RunState<RunCohort>().active;
}

VANTOR_REGISTER_RECORD(CohortData) {
    type.Field("CohortName", &CohortData::CohortName);
    type.Field("CohortIndex", &CohortData::CohortIndex);
    type.Field("MainPreset", &CohortData::MainPreset);
    type.Field("SpecificPreset", &CohortData::SpecificPreset);
    type.Field("LevelsPreset", &CohortData::LevelsPreset);
}
