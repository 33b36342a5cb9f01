/*
 * Forwards level events, consent and errors to the metrics client. Each entry point first checks
 * that the client is activated, then makes its calls inside a try block that turns a standard
 * exception into a log entry, so callers need no handling of their own.
 */
#include "services/yandex_app_metrica_service.h"

#include <nlohmann/json.hpp>

#include "core/sdk_logger.h"
#include "platform/sdk/app_metrica.h"
#include "services/ombrix_analytics.h"
#include "services/ombrix_gdpr.h"

using platform::AppMetrica;

namespace {

// Sending the buffer straight after the event keeps it from waiting there; use this for new events
// so that they behave alike.
void ReportAndFlush(const char* event, const nlohmann::json& parameters) {
    AppMetrica::ReportEvent(event, parameters);
    AppMetrica::SendEventsBuffer();
}

}  // namespace

void YandexAppMetricaService::SendStartLevel(int level) {
    if (!AppMetrica::IsActivated()) return;
    try {
        ReportAndFlush("level_start", {{"level", level}});
    } catch (const std::exception& e) {
        SdkLogger::Exception("YAP critical error SendStartLevel", e);
    }
}

void YandexAppMetricaService::SendFinishLevel(int level, LevelResult levelResult, int time, int progress) {
    if (!AppMetrica::IsActivated()) return;
    // The parameters are built inside the try as well, so a failure while building them is also
    // logged.
    try {
        ReportAndFlush("level_finish", {{"level", level},
                                        {"result", LevelResultName(levelResult)},
                                        {"time", time},
                                        {"progress", progress}});
    } catch (const std::exception& e) {
        SdkLogger::Exception("YAP critical error SendFinishLevel", e);
    }
}

void YandexAppMetricaService::SetConsent(bool value) {
    // With the consent flow off the client's own sending state is left alone, whatever value is
    // passed.
    if (!OmbrixGDPR::GDPREnabled() || !AppMetrica::IsActivated()) return;
    try {
        AppMetrica::SetStatisticsSending(value);
    } catch (const std::exception& e) {
        SdkLogger::Exception("Critical error SetConsent to appmetrica", e);
    }
}

void YandexAppMetricaService::LogException(const std::exception& exception) {
    if (!AppMetrica::IsActivated()) return;
    try {
        // C++ exceptions carry no stack trace.
        AppMetrica::ReportError(exception.what(), "");
        AppMetrica::SendEventsBuffer();
    } catch (const std::exception& e) {
        SdkLogger::Exception("YAP critical error LogException", e);
    }
}
