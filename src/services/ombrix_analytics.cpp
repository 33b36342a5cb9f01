/*
 * Passes level, cohort, ad and consent events on to the analytics and ad services, handing each
 * service only the values its call takes. The class holds no state in memory: the reported cohort,
 * which must outlast a launch, lives in PlayerPrefs. The cohort report reads that record first and
 * asks OmbrixAbTestManager for a name only when the record is missing or empty. Consent goes
 * through SetConsent, which does nothing unless OmbrixGDPR has the flow enabled.
 */
#include "services/ombrix_analytics.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "ads/iron_source_ads_manager.h"
#include "ads/mopub_ads_manager.h"
#include "core/sdk_logger.h"
#include "platform/log/debug.h"
#include "platform/store/player_prefs.h"
#include "services/game_analytics_sdk_service.h"
#include "services/inert_services.h"
#include "services/ombrix_ab_test_manager.h"
#include "services/ombrix_gdpr.h"
#include "services/tenjin_service.h"
#include "services/yandex_app_metrica_service.h"

using platform::PlayerPrefs;

namespace {

// The game manager's stored current level: present once a level has been saved.
constexpr const char* CURRENT_LEVEL_KEY = "clevel";

}  // namespace

void OmbrixAnalytics::StartLevel(int level) {
    GameAnalyticsSDKService::SendStartLevel(level);
    YandexAppMetricaService::SendStartLevel(level);
    DevToDevWrapper::StartLevel(level);
}

void OmbrixAnalytics::EndLevel(int level, int score, bool levelComplete, int time, int progress,
                               LevelResult levelResult, std::string_view reason) {
    GameAnalyticsSDKService::SendFinishLevel(level, score, levelComplete, reason);
    YandexAppMetricaService::SendFinishLevel(level, levelResult, time, progress);
    DevToDevWrapper::EndLevel(level, levelComplete);
}

// YandexAppMetricaService gets nothing from this overload, which lacks the result, time and
// progress its finish report takes.
void OmbrixAnalytics::EndLevel(int level, int score, bool levelComplete, std::string_view reason) {
    GameAnalyticsSDKService::SendFinishLevel(level, score, levelComplete, reason);
    DevToDevWrapper::EndLevel(level, levelComplete);
}

void OmbrixAnalytics::SendPlayerCohortToAnalytics() {
    // An empty record means the first launch ran a cohort it did not store: the report is still due.
    const bool recorded = PlayerPrefs::HasKey(PLAYER_COHORT_SENDED);
    const std::string reported = recorded ? PlayerPrefs::GetString(PLAYER_COHORT_SENDED) : std::string();
    // A recorded name is sent again on every call, and a later change of the active cohort does
    // not alter it.
    if (!reported.empty()) {
        SendToAnalytics(reported);
        return;
    }
    std::string cohort = OmbrixAbTestManager::GetActiveCohortName();
    // tolower is undefined for negative values other than EOF, hence the unsigned char parameter.
    std::transform(cohort.begin(), cohort.end(), cohort.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // An empty record passes this test even after levels have been saved, because recorded is then
    // true. With no record at all, a saved level rules the report out.
    if (cohort.empty() || (!recorded && !IsFirstLaunch())) return;
    if (!OmbrixAbTestManager::ActiveCohortIsStored()) {
        // The control cohort run by default is not the player's cohort: nothing is reported yet.
        if (!recorded) PlayerPrefs::SetString(PLAYER_COHORT_SENDED, "");
        platform::Debug::Log("Cohort " + cohort + " is not stored; its report waits for a stored cohort");
        return;
    }
    // From now on the record is not empty, so later calls take the early path above and keep this
    // name.
    PlayerPrefs::SetString(PLAYER_COHORT_SENDED, cohort);
    SendToAnalytics(cohort);
}

void OmbrixAnalytics::AdShow(AdsType adsType, AdsPlacement placement, std::string_view adsSdk) {
    // An exception derived from std::exception is logged and goes no further, so a failed report
    // does not interrupt the caller.
    try {
        GameAnalyticsSDKService::AdShow(adsType, placement, adsSdk);
    } catch (const std::exception& e) {
        SdkLogger::Exception("OmbrixAnalytics AdClick error", e);
    }
}

void OmbrixAnalytics::AcceptGDPR() {
    SetConsent(true);
}

void OmbrixAnalytics::WithdrawGDPR() {
    SetConsent(false);
}

// Even an empty cohort record rules out a first launch, so SendPlayerCohortToAnalytics has to ask
// before it writes one.
bool OmbrixAnalytics::IsFirstLaunch() {
    return !PlayerPrefs::HasKey(CURRENT_LEVEL_KEY) && !PlayerPrefs::HasKey(PLAYER_COHORT_SENDED);
}

void OmbrixAnalytics::SendToAnalytics(const std::string& cohort) {
    platform::Debug::Log("[EDITOR] Send cohort " + cohort + " - " +
                         std::to_string(OmbrixAbTestManager::GetActiveCohortIndex()));
    if (!cohort.empty()) GameAnalyticsSDKService::SendPlayerCohortToAnalytics(cohort);
}

void OmbrixAnalytics::SetConsent(bool consent) {
    // While the flow is off, the services are told neither yes nor no.
    if (!OmbrixGDPR::GDPREnabled()) return;
    GameAnalyticsSDKService::SetConsent(consent);
    MoPubService::SetConsent(consent);
    TenjinService::SetConsent(consent);
    YandexAppMetricaService::SetConsent(consent);
    IronSourceAdsManager::SetConsent(consent);
}
