// OmbrixGDPR: the consent state and flow. The player must have accepted the target consent
// version ("gdpr_target", 1 when absent); the accepted version is stored under "gdpr_status" (0
// when absent or after a withdrawal). The status is computed once per run and afterwards changed
// only by AcceptConsent and WithdrawConsent. The consent window (OmbrixGDPRCanvas) is created
// from its template on first need and reused while it exists. Consent changes reach the
// analytics and ad services through OmbrixAnalytics and the banner through OmbrixAdsManager.
// Main thread only.
#pragma once

#include <functional>
#include <string>

class OmbrixGDPRCanvas;

class OmbrixGDPR {
public:
    static constexpr const char* GDPR_STATUS_KEY = "gdpr_status";
    static constexpr const char* GDPR_TARGET_KEY = "gdpr_target";
    // Name of the window's template object, and the template's resource path.
    static constexpr const char* GDPR_CANVAS_TEMPLATE = "OmbrixGDPRCanvas";
    static constexpr const char* GDPR_CANVAS_TEMPLATE_PATH = "prefabs/consent_window";

    // The consent flow is on (set from the settings at boot).
    static bool GDPREnabled();
    static void SetGDPREnabled(bool enabled);
    static void SetupProjectName(std::string projectName);
    static void SetupCompanyName(std::string companyName);
    static void SetupPrivacyURL(std::string privacyURL);
    static const std::string& ProjectName();
    static const std::string& CompanyName();

    // Reads the target version.
    static void Initialize();
    // The accepted version has reached the target.
    static bool GetGDPRStatus();
    // Shows the window. `withWayBack`: the back key may close it without recording consent (the
    // player reopened it from the game; nothing waits on it).
    static void ShowGDPR(bool withWayBack = false);
    static void AcceptConsent();
    static void WithdrawConsent();
    static bool IsApplicable();
    static bool NeedShowGDPRBtn();
    // Runs `callback` at once with GDPREnabled.
    static void RequestGdprApplicability(const std::function<void(bool)>& callback);
    static void CheckGDPR();
    static void OpenPrivacyUrl();
    // Raises the stored target (a lower version is ignored); takes effect at the next launch.
    static void SetupTargetGDPRVersion(int targetVersion);
    // The window, while it exists.
    static OmbrixGDPRCanvas* Window();
};
