/*
 * Decides whether the consent version the player accepted is high enough, and shows the window
 * that asks for it. The static methods share one ConsentState, while the accepted and target
 * versions persist in PlayerPrefs. Initialize has to run before the first GetGDPRStatus, which
 * compares the two versions and keeps the answer. AcceptConsent and WithdrawConsent change the
 * stored version and the kept answer together, so that the two agree.
 */
#include "services/ombrix_gdpr.h"

#include <optional>

#include "ads/ombrix_ads_manager.h"
#include "core/sdk_logger.h"
#include "platform/device/device.h"
#include "platform/log/debug.h"
#include "platform/object/game_object.h"
#include "platform/reflect/template.h"
#include "platform/sdk/run_state.h"
#include "platform/store/player_prefs.h"
#include "services/ombrix_analytics.h"
#include "services/ombrix_gdpr_canvas.h"
#include "services/services_initializer.h"

using platform::PlayerPrefs;

namespace {

// The consent version of this release; the target when none is stored.
constexpr int DEFAULT_TARGET_VERSION = ServicesInitializer::GDPR_VERSION_FOR_BUILD;

struct ConsentState {
    bool enabled = false;
    int targetVersion = DEFAULT_TARGET_VERSION;
    // Empty until GetGDPRStatus computes it or the player accepts or withdraws; empty is not the
    // same as false.
    std::optional<bool> status;
    std::string privacyURL;
    std::string companyName;
    std::string projectName;
    // Kept so that a new window can be made without loading the template again.
    std::shared_ptr<const platform::Template> canvasTemplate;
    platform::Ref<OmbrixGDPRCanvas> window;
};

ConsentState& State() {
    return platform::RunState<ConsentState>();
}

std::string BoolName(bool value) {
    return value ? "True" : "False";
}

}  // namespace

bool OmbrixGDPR::GDPREnabled() {
    return State().enabled;
}
void OmbrixGDPR::SetGDPREnabled(bool enabled) {
    State().enabled = enabled;
}
void OmbrixGDPR::SetupProjectName(std::string projectName) {
    State().projectName = std::move(projectName);
}
void OmbrixGDPR::SetupCompanyName(std::string companyName) {
    State().companyName = std::move(companyName);
}
void OmbrixGDPR::SetupPrivacyURL(std::string privacyURL) {
    State().privacyURL = std::move(privacyURL);
}
const std::string& OmbrixGDPR::ProjectName() {
    return State().projectName;
}
const std::string& OmbrixGDPR::CompanyName() {
    return State().companyName;
}

void OmbrixGDPR::Initialize() {
    ConsentState& state = State();
    state.targetVersion = DEFAULT_TARGET_VERSION;
    // A stored target replaces the default, so a version set through SetupTargetGDPRVersion holds
    // on later launches.
    if (PlayerPrefs::HasKey(GDPR_TARGET_KEY)) state.targetVersion = PlayerPrefs::GetInt(GDPR_TARGET_KEY);
    SdkLogger::Info("Read target consent version " + std::to_string(state.targetVersion));
}

bool OmbrixGDPR::GetGDPRStatus() {
    ConsentState& state = State();
    if (!state.status) {
        int accepted = PlayerPrefs::GetInt(GDPR_STATUS_KEY, 0);
        // A version at or above the target counts: accepted 1 meets target 1 but not target 2. The
        // default 0 fails every target from 1 up.
        state.status = accepted >= state.targetVersion;
        SdkLogger::Info("Current accepted consent version->" + std::to_string(accepted) + " target->" +
                        std::to_string(state.targetVersion) + " status->" + BoolName(*state.status));
    }
    return *state.status;
}

void OmbrixGDPR::ShowGDPR(bool withWayBack) {
    SdkLogger::Info("Check GDPR: need show");
    ConsentState& state = State();
    if (!state.canvasTemplate || !state.window) {
        if (!state.canvasTemplate) state.canvasTemplate = platform::Template::Load(GDPR_CANVAS_TEMPLATE_PATH);
        platform::GameObject* created = platform::Instantiate(state.canvasTemplate.get());
        state.window = created ? created->GetComponentInChildren<OmbrixGDPRCanvas>(true) : nullptr;
        if (!state.window) {
            platform::Debug::LogError(std::string("The consent window template ") +
                                      GDPR_CANVAS_TEMPLATE_PATH + " has no " + GDPR_CANVAS_TEMPLATE +
                                      " component");
            return;
        }
    }
    // The window is reused, so the flag is set on every show; otherwise the value of the previous
    // show would remain.
    state.window->hasWayBack = withWayBack;
    state.window->ShowHide(true);
}

void OmbrixGDPR::AcceptConsent() {
    OmbrixAnalytics::AcceptGDPR();
    ConsentState& state = State();
    // Storing the version instead of a plain yes is what lets a raised target make this consent
    // too old.
    PlayerPrefs::SetInt(GDPR_STATUS_KEY, state.targetVersion);
    state.status = true;
    // In the loader scene consent is recorded without asking for a banner.
    if (!ServicesInitializer::IsLoaderScene()) OmbrixAdsManager::ShowBanner({});
}

void OmbrixGDPR::WithdrawConsent() {
    OmbrixAdsManager::HideBanner();
    OmbrixAnalytics::WithdrawGDPR();
    // 0 is below every target from 1 up, so the status computed on later launches is false as
    // well.
    PlayerPrefs::SetInt(GDPR_STATUS_KEY, 0);
    State().status = false;
    // The withdrawal is already stored at this point, so closing the window with the back key
    // leaves it in force.
    ShowGDPR(true);
}

bool OmbrixGDPR::IsApplicable() {
    return GDPREnabled();
}

bool OmbrixGDPR::NeedShowGDPRBtn() {
    return GDPREnabled();
}

void OmbrixGDPR::RequestGdprApplicability(const std::function<void(bool)>& callback) {
    // The callback runs before this method returns; an empty one is skipped.
    if (callback) callback(GDPREnabled());
}

void OmbrixGDPR::CheckGDPR() {}

void OmbrixGDPR::OpenPrivacyUrl() {
    platform::Device::OpenURL(State().privacyURL);
}

void OmbrixGDPR::SetupTargetGDPRVersion(int targetVersion) {
    ConsentState& state = State();
    SdkLogger::Info("Current target consent version " + std::to_string(state.targetVersion) + ". New " +
                    std::to_string(targetVersion));
    // An equal version passes and is stored. A status already computed is not touched: with 1
    // accepted and the target raised from 1 to 2, it stays true until it is computed afresh on a
    // later launch. Accepting after the raise stores 2.
    if (targetVersion < state.targetVersion) return;
    state.targetVersion = targetVersion;
    PlayerPrefs::SetInt(GDPR_TARGET_KEY, targetVersion);
}

// Null until ShowGDPR has created a window.
OmbrixGDPRCanvas* OmbrixGDPR::Window() {
    return State().window.get();
}
