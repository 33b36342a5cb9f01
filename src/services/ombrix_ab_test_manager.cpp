#include "services/ombrix_ab_test_manager.h"

std::shared_ptr<CohortData> OmbrixAbTestManager::ActiveCohort;
