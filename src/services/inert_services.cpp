/*
 * Supplies empty bodies for the DevToDev, AppsFlyer and Adjust wrappers; the parameters stay
 * unnamed because nothing reads them, and with no state kept, the order of calls has no effect.
 */
#include "services/inert_services.h"

void DevToDevWrapper::Initialize(std::string_view, std::string_view, bool, std::string_view) {}
void DevToDevWrapper::StartLevel(int) {}
void DevToDevWrapper::EndLevel(int, bool) {}
void DevToDevWrapper::SendPlayerCohortToAnalytics(const std::string&) {}
void DevToDevWrapper::StartLevel_Device(int) {}
void DevToDevWrapper::EndLevel_Device(int, bool) {}
void DevToDevWrapper::SendPlayerCohortToAnalytics_Device(const std::string&) {}

void AppsFlyerService::InitializeService(std::string_view, std::string_view, std::string_view) {}

void AdjustService::InitializeService(std::string_view) {}
