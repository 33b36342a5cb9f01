/*
 * Starts the Facebook SDK and remembers in the run state that the app activation was reported.
 * InitializeService activates at once if the SDK is already initialised; otherwise activation
 * waits for InitCallback.
 */
#include "services/facebook_service.h"

#include <exception>

#include "core/sdk_logger.h"
#include "platform/sdk/facebook_sdk.h"
#include "platform/sdk/run_state.h"

using platform::FacebookSdk;

namespace {

struct FacebookServiceState {
    bool isInitialized = false;
};

void Activate() {
    FacebookSdk::ActivateApp();
    // Set after ActivateApp returns, so an exception there leaves IsInitialized false.
    platform::RunState<FacebookServiceState>().isInitialized = true;
    SdkLogger::Info("Activate app the Facebook SDK");
}

}  // namespace

void FacebookService::InitializeService() {
    try {
        SdkLogger::Info("Call init the FacebookService");
        if (FacebookSdk::IsInitialized()) {
            Activate();
            return;
        }
        FacebookSdk::Init(&FacebookService::InitCallback);
        SdkLogger::Info("Initialize the Facebook SDK");
    } catch (const std::exception& e) {
        SdkLogger::Exception("FacebookService error", e);
    }
}

void FacebookService::InitCallback() {
    // The callback may also follow a failed start, so the SDK is asked again before activating.
    if (FacebookSdk::IsInitialized())
        Activate();
    else
        SdkLogger::Info("Failed to Initialize the Facebook SDK");
}

bool FacebookService::IsInitialized() {
    return platform::RunState<FacebookServiceState>().isInitialized;
}
