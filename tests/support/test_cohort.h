// A cohort of new default presets, made the active one, for a test to tune before the game reads
// it. The test resets ActiveCohort() when it ends.
#pragma once

#include <memory>
#include <string>

#include "core/cohort_data.h"
#include "core/common_game_config.h"
#include "core/levels_preset.h"
#include "core/specific_configuration_profile.h"
#include "services/ombrix_ab_test_manager.h"

inline std::shared_ptr<CohortData> ActivateNewCohort(std::string name = {}) {
    auto cohort = std::make_shared<CohortData>();
    cohort->CohortName = std::move(name);
    cohort->MainPreset = platform::AssetRef<CommonGameConfig>(std::make_shared<CommonGameConfig>());
    cohort->SpecificPreset =
        platform::AssetRef<SpecificConfigurationProfile>(std::make_shared<SpecificConfigurationProfile>());
    cohort->LevelsPreset = platform::AssetRef<LevelsPreset>(std::make_shared<LevelsPreset>());
    ActiveCohort() = cohort;
    return cohort;
}
