/*
 * Checks the cohort list for mistakes and registers the settings fields by name for the reflection
 * layer. The check changes nothing in the record: it logs what it finds and hands back a count,
 * leaving the reaction to its caller.
 */
#include "services/ombrix_settings.h"

#include <algorithm>
#include <cctype>

#include "platform/log/debug.h"
#include "platform/reflect/registry.h"

namespace {

// Matches "control" anywhere in the name and in any letter case, so "Control", "control_b" and
// "Uncontrolled" all count. It works on a lowered copy; the cohort keeps its spelling.
bool NamesControl(const CohortData& cohort) {
    std::string lower = cohort.CohortName;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("control") != std::string::npos;
}

}  // namespace

int OmbrixSettings::CheckingSettings() const {
    using platform::Debug;
    int errors = 0;
    // Captures the counter by reference, so the returned number stays equal to the number of error
    // lines logged here.
    auto fail = [&errors](const std::string& message) {
        Debug::LogError(message);
        ++errors;
    };
    // The empty case comes first because the next branch reads Cohorts[0].
    if (Cohorts.empty()) {
        fail("[CRITICAL_ERROR] Cohort must be setup at least 1 element");
    } else if (!NamesControl(Cohorts[0])) {
        fail("[CRITICAL_ERROR] Cohort[0] must be contains 'Control'");
    }
    // Looks at the whole list, not just element 0: "Control" followed by "control_b" passes the
    // test above but counts 2 here and adds one error.
    if (std::count_if(Cohorts.begin(), Cohorts.end(), NamesControl) > 1)
        fail("[CRITICAL_ERROR] 'Control' must be only one");
    // Compares exact spelling, and every holder of a repeated name is reported. "Control", "A",
    // "A" gives two errors, both saying 2; "Control" listed twice gives three, one from the count
    // above and two from here.
    for (const CohortData& cohort : Cohorts) {
        auto sameName = std::count_if(Cohorts.begin(), Cohorts.end(), [&cohort](const CohortData& other) {
            return other.CohortName == cohort.CohortName;
        });
        if (sameName > 1)
            fail("[CRITICAL_ERROR] " + cohort.CohortName + " contains duplicates " +
                 std::to_string(sameName));
    }
    if (errors > 0)
        Debug::LogWarning("Checking done! Errors: " + std::to_string(errors));
    else
        Debug::Log("Checking done! Errors not found");
    return errors;
}

// The compiler checks the member pointers but not the strings, so renaming a member does not
// rename its registered field. A settings field missing from this list is not registered.
VANTOR_REGISTER_RECORD(OmbrixSettings) {
    type.Field("ProjectName", &OmbrixSettings::ProjectName);
    type.Field("CompanyName", &OmbrixSettings::CompanyName);
    type.Field("PrivacyURL", &OmbrixSettings::PrivacyURL);
    type.Field("LogsIsEnabled", &OmbrixSettings::LogsIsEnabled);
    type.Field("GdprEnabled", &OmbrixSettings::GdprEnabled);
    type.Field("IosAppId", &OmbrixSettings::IosAppId);
    type.Field("IosBitcodeEnabled", &OmbrixSettings::IosBitcodeEnabled);
    type.Field("OverrideTargetFrameRateIos", &OmbrixSettings::OverrideTargetFrameRateIos);
    type.Field("TargetFrameRateIos", &OmbrixSettings::TargetFrameRateIos);
    // This switch decides whether SetupTargetFrameRate passes the rate below to the device at all.
    type.Field("OverrideTargetFrameRateAndroid", &OmbrixSettings::OverrideTargetFrameRateAndroid);
    type.Field("TargetFrameRateAndroid", &OmbrixSettings::TargetFrameRateAndroid);
    // When false, the boot still selects a cohort but stops before loading the main scene; the
    // value also goes to the IronSource manager.
    type.Field("PreloaderSceneEnabled", &OmbrixSettings::PreloaderSceneEnabled);
    type.Field("PreloaderScenePath", &OmbrixSettings::PreloaderScenePath);
    type.Field("MainScenePath", &OmbrixSettings::MainScenePath);
    type.Field("PercentPerCohort", &OmbrixSettings::PercentPerCohort);
    // Order is significant: CheckingSettings expects the control cohort at element 0.
    type.Field("Cohorts", &OmbrixSettings::Cohorts);
    type.Field("FacebookInitOnAwake", &OmbrixSettings::FacebookInitOnAwake);
    type.Field("AppsFlyerInitOnAwake", &OmbrixSettings::AppsFlyerInitOnAwake);
    type.Field("AppsFlyerDevKey", &OmbrixSettings::AppsFlyerDevKey);
    type.Field("IronSourceInitOnAwake", &OmbrixSettings::IronSourceInitOnAwake);
    type.Field("IronSourceAndroidAppId", &OmbrixSettings::IronSourceAndroidAppId);
    type.Field("IronSourceIosAppId", &OmbrixSettings::IronSourceIosAppId);
    type.Field("IronSourceIsDebug", &OmbrixSettings::IronSourceIsDebug);
    type.Field("IronSourceSKAdNetworkItems", &OmbrixSettings::IronSourceSKAdNetworkItems);
    type.Field("Dev2DevEnabled", &OmbrixSettings::Dev2DevEnabled);
    type.Field("Dev2DevDebugLogEnabled", &OmbrixSettings::Dev2DevDebugLogEnabled);
    type.Field("Dev2DevIosKey", &OmbrixSettings::Dev2DevIosKey);
    type.Field("Deo3AchAqoBerijw", &OmbrixSettings::Dev2DevIosSecret);
    type.Field("Dev2DevAndroidKey", &OmbrixSettings::Dev2DevAndroidKey);
    type.Field("Dev2DevAndroidSecret", &OmbrixSettings::Dev2DevAndroidSecret);
    type.Field("GameAnalyticsInitOnStart", &OmbrixSettings::GameAnalyticsInitOnStart);
    // Consulted only when GameAnalyticsInitOnStart is true; together they decide whether cohort
    // selection waits for the remote configuration.
    type.Field("GameAnalyticsABTestingEnabled", &OmbrixSettings::GameAnalyticsABTestingEnabled);
    type.Field("AdMobIdAndroid", &OmbrixSettings::AdMobIdAndroid);
    type.Field("AdMobIdIos", &OmbrixSettings::AdMobIdIos);
    type.Field("BannerRetryFrequency", &OmbrixSettings::BannerRetryFrequency);
    type.Field("InterstitialRetryFrequency", &OmbrixSettings::InterstitialRetryFrequency);
    type.Field("FakeEditorAdsEnabled", &OmbrixSettings::FakeEditorAdsEnabled);
    type.Field("AdjustInitOnAwake", &OmbrixSettings::AdjustInitOnAwake);
    type.Field("AdjustAppToken", &OmbrixSettings::AdjustAppToken);
    type.Field("TenjinInitOnAwake", &OmbrixSettings::TenjinInitOnAwake);
    type.Field("TenjinApiKey", &OmbrixSettings::TenjinApiKey);
    type.Field("Ios14Compatible", &OmbrixSettings::Ios14Compatible);
    type.Field("RemoteConfigTimeoutSeconds", &OmbrixSettings::RemoteConfigTimeoutSeconds);
    type.Field("PurchaseTimeoutSeconds", &OmbrixSettings::PurchaseTimeoutSeconds);
}
