// OmbrixAbTestManager: selects the cohort the game runs with, once per run, during the boot. The
// cohort name comes from the stored choice ("cohort") or, on the first successful assignment,
// from the analytics service's remote configuration; a name that matches no cohort of the list
// runs the control cohort (element 0) without being stored. Names are compared exactly and never
// used for anything else. Main thread only.
//
// Code that needs the cohort before it is selected (the game manager's start, when the boot and
// the game share a scene) waits for it from a routine:
//   co_await platform::WaitUntil{[] { return OmbrixAbTestManager::HasActiveCohort(); }};
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/cohort_data.h"

class OmbrixAbTestManager {
public:
    static constexpr const char* COHORT_KEY = "cohort";
    static constexpr int CONTROL_COHORT_INDEX = 0;
    static constexpr const char* UNDEFINED_REMOTE_COHORT = "undefined_remote_cohort";

    // Selects the active cohort (ActiveCohort()) and returns the running name: the stored or
    // received name when there is one (even if this list lacks it), else the control cohort's. An
    // empty list, or a cohort missing a preset, is logged as an error and filled with a new asset's
    // defaults, so the active cohort's presets are never null.
    static std::string InitializeCohorts_RemoteGenerating(const std::vector<CohortData>& settingsCohorts);
    // A cohort is active (the selection has run).
    static bool HasActiveCohort();
    // A cohort name is stored.
    static bool PlayerInCohort();
    // The active cohort is the stored one: the player was placed in it, rather than running the
    // control cohort by default (no name, or one this list lacks).
    static bool ActiveCohortIsStored();
    // The active cohort's name and number; "" and -1 before the selection.
    static std::string GetActiveCohortName();
    static int GetActiveCohortIndex();
};
