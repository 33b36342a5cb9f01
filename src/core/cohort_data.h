// CohortData: one A/B cohort of the settings, a name and number with its three configuration
// presets. The presets are read-only assets shared by reference.
#pragma once

#include <memory>
#include <string>

#include "platform/reflect/template_ref.h"

class CommonGameConfig;
class SpecificConfigurationProfile;
class LevelsPreset;

struct CohortData {
    std::string CohortName;
    int CohortIndex = 0;
    platform::AssetRef<CommonGameConfig> MainPreset;
    platform::AssetRef<SpecificConfigurationProfile> SpecificPreset;
    platform::AssetRef<::LevelsPreset> LevelsPreset;
};

// The cohort this run plays: null until the cohort selection (OmbrixAbTestManager) sets it, with
// every preset present; the game manager reads its presets. Engine run state (platform::RunState).
std::shared_ptr<CohortData>& ActiveCohort();
