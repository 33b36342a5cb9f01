// OmbrixAbTestManager: selects the cohort the game runs with, once per process, during the boot.
#pragma once

#include <memory>

#include "services/cohort_data.h"

class OmbrixAbTestManager {
public:
    // The selected cohort; null before the selection.
    static std::shared_ptr<CohortData> ActiveCohort;
};
