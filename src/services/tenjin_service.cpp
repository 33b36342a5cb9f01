/*
 * Logs the start and sets a flag kept for the run, which is all that IsInitialized reports; the
 * key passed in is not used.
 */
#include "services/tenjin_service.h"

#include <string>

#include "core/sdk_logger.h"
#include "platform/sdk/run_state.h"
#include "services/ombrix_ab_test_manager.h"

namespace {

struct TenjinState {
    bool isInitialized = false;
};

}  // namespace

void TenjinService::InitializeService(std::string_view) {
    SdkLogger::Info("TenjinService start initialize");
    // The boot starts this service before it selects the cohort, so only a cohort known beforehand
    // can be logged here.
    if (OmbrixAbTestManager::PlayerInCohort() && OmbrixAbTestManager::HasActiveCohort()) {
        std::string index = std::to_string(OmbrixAbTestManager::GetActiveCohortIndex());
        SdkLogger::Info("AB test subversion: " + index + " , Player cohort: " + index);
    }
    platform::RunState<TenjinState>().isInitialized = true;
}

void TenjinService::Connect() {}

void TenjinService::SetConsent(bool) {}

void TenjinService::OnApplicationResume() {}

bool TenjinService::IsInitialized() {
    return platform::RunState<TenjinState>().isInitialized;
}
