/*
 * Routes each ad request to the provider that the game manager currently names, and decides when
 * an interstitial is due. An interstitial request passes the no-ads and configuration switches,
 * then a time check, then a count of requests, before it reaches the provider. The success
 * callback closes the circle: it resets the count, stamps the time and reports the ad. Pellam
 * skips the local time check and count, since its wrapper receives the limits itself. The pacing
 * state is shared by all these functions, and GameStart should run before the first time check
 * because it sets the launch time.
 */
#include "ads/ombrix_ads_manager.h"

#include <sstream>
#include <string>

#include "ads/ads_services.h"
#include "ads/iron_source_ads_manager.h"
#include "ads/mopub_ads_manager.h"
#include "ads/pellwick_wrapper.h"
#include "ads/save_helper.h"
#include "core/common_game_config.h"
#include "core/game_manager.h"
#include "core/sdk_logger.h"
#include "platform/log/debug.h"
#include "platform/sdk/run_state.h"
#include "platform/time/time.h"

namespace {

// Reported as the SDK name for each shown ad, whichever provider showed it.
constexpr const char* kAdsSdk = "undefined";

// Delays and times are in seconds. The delays hold until InterstitialSetup replaces them, and the
// two reported flags limit each missing-manager error to one line per run.
struct PacingState {
    int delayAfterAppLaunch = 30;
    int delayAfterLastInterstitialAds = 30;
    double launchTime = 0;
    double lastInterstitialShowTime = 0;
    bool firstInterstitialDisplayed = false;
    int interstitialCounter = 0;
    bool reportedMissingGameManager = false;
    bool reportedMissingMopub = false;
};

// Gives the one instance of the current run. Keep the result as a reference: changes made to a
// copy would be lost.
PacingState& Pacing() {
    return platform::RunState<PacingState>();
}

// Stamps and comparisons both use this clock; mixing in another one would make the differences
// meaningless.
double Now() {
    return platform::Time::realtimeSinceStartup();
}

// The game manager, or null with one error per run: without it there are no ads.
const GameManager* Game() {
    const GameManager* game = GameManager::Instance();
    if (!game && !Pacing().reportedMissingGameManager) {
        Pacing().reportedMissingGameManager = true;
        platform::Debug::LogError("OmbrixAdsManager: the scene has no GameManager; no ads are shown");
    }
    return game;
}

// A missing game manager counts as NoAds, so the switches below need no null case of their own.
AdsProvider Provider() {
    const GameManager* game = Game();
    return game ? game->GetCurrentAdsProvider() : AdsProvider::NoAds;
}

// The MoPub manager, or null with one error per run (the provider needs it in the scene).
MopubAdsManager* Mopub() {
    MopubAdsManager* manager = MopubAdsManager::Instance();
    if (!manager && !Pacing().reportedMissingMopub) {
        Pacing().reportedMissingMopub = true;
        platform::Debug::LogError(
            "OmbrixAdsManager: MoPub is the provider but the scene has no MopubAdsManager");
    }
    return manager;
}

}  // namespace

// The two delays are stored for every provider, but the limit on games is only passed on to
// Pellam. The others use InterstitialsFrequencyInLevels from the active configuration instead.
void OmbrixAdsManager::InterstitialSetup(int delayAfterAppLaunch, int delayAfterLastAds,
                                         int maxGamesBetweenInterstitialAds) {
    PacingState& pacing = Pacing();
    pacing.delayAfterAppLaunch = delayAfterAppLaunch;
    pacing.delayAfterLastInterstitialAds = delayAfterLastAds;
    if (Provider() == AdsProvider::Pellam)
        PellwickWrapper::SetInterstitialAdsDisplayConditions(delayAfterAppLaunch, delayAfterLastAds,
                                                             maxGamesBetweenInterstitialAds);
}

// Starts the wait before the first interstitial; calling it again restarts that wait. Until it is
// called the launch time is 0, the zero point of the clock.
void OmbrixAdsManager::GameStart() {
    Pacing().launchTime = Now();
    std::ostringstream line;
    line << "Launch time " << Pacing().launchTime;
    SdkLogger::Info(line.str());
}

bool OmbrixAdsManager::CheckTimeForShowInterstitialAds() {
    const PacingState& pacing = Pacing();
    double now = Now();
    // After an ad shown at 100 with a delay of 30, the next is allowed from exactly 130.
    if (pacing.firstInterstitialDisplayed)
        return now - pacing.lastInterstitialShowTime >= pacing.delayAfterLastInterstitialAds;
    // Before the first ad the limit itself is excluded: with launch at 10 and a delay of 30, the
    // answer is still false at 40 and turns true just after.
    return now - pacing.launchTime > pacing.delayAfterAppLaunch;
}

// For providers other than Pellam, true means that the switches and the pacing allow an ad, not
// that one is loaded; the provider's own show call finds that out.
bool OmbrixAdsManager::InterstitialAdsIsAvailable() {
    const GameManager* game = Game();
    if (!game || game->NoAds || !game->ActiveConfig().InterstitialsEnabled) return false;
    if (game->GetCurrentAdsProvider() == AdsProvider::Pellam)
        return PellwickWrapper::IsInterstitialAvailable();
    return CheckTimeForShowInterstitialAds();
}

void OmbrixAdsManager::ShowInterstitial() {
    if (!InterstitialAdsIsAvailable()) return;
    // Cannot be null here, because the availability check above returns false without a game
    // manager.
    const GameManager& game = *GameManager::Instance();
    AdsProvider provider = game.GetCurrentAdsProvider();
    if (provider == AdsProvider::Pellam) {
        PellwickWrapper::ShowInterstitial(&OnShowInterstitialAdsSuccess);
        return;
    }
    PacingState& pacing = Pacing();
    // Only requests that passed the time check are counted. With a frequency of 3, the first two
    // stop at the next line and the third goes to the provider; if no ad is ready then, the fourth
    // goes through as well.
    ++pacing.interstitialCounter;
    if (pacing.interstitialCounter < game.ActiveConfig().InterstitialsFrequencyInLevels) return;
    // The counter is reset only by a shown interstitial: with none ready, the next transition asks again.
    if (provider == AdsProvider::MoPub) {
        if (MopubAdsManager* mopub = Mopub()) mopub->ShowInterstitial(&OnShowInterstitialAdsSuccess);
    } else if (provider == AdsProvider::IronSource) {
        IronSourceAdsManager::ShowInterstitial(&OnShowInterstitialAdsSuccess);
    }
}

// MoPub runs this when the ad closes, so the delay before the next interstitial is measured from
// the close, not from the moment the ad appeared.
void OmbrixAdsManager::OnShowInterstitialAdsSuccess() {
    Pacing().interstitialCounter = 0;
    InterstitialAdsWasShown(AdsPlacement::after_level);
}

void OmbrixAdsManager::InterstitialAdsWasShown(AdsPlacement placement) {
    PacingState& pacing = Pacing();
    // From now on CheckTimeForShowInterstitialAds measures from the last ad instead of from the
    // launch.
    pacing.firstInterstitialDisplayed = true;
    pacing.lastInterstitialShowTime = Now();
    ads_services::ReportAdShown(AdsType::Interstitial, placement, kAdsSdk);
}

// Leaves the pacing state alone, so a rewarded video does not postpone the next interstitial.
void OmbrixAdsManager::RewardedAdsWasShown(AdsPlacement placement) {
    ads_services::ReportAdShown(AdsType::Rewarded, placement, kAdsSdk);
}

bool OmbrixAdsManager::RewardedAdsIsAvailable() {
    switch (Provider()) {
        case AdsProvider::MoPub: {
            const MopubAdsManager* mopub = Mopub();
            return mopub && mopub->RewardedReady();
        }
        case AdsProvider::Pellam:
            return PellwickWrapper::IsRewardedVideoAvailable();
        case AdsProvider::NoAds:
        case AdsProvider::IronSource:
            return false;
    }
    // Reached only if the provider holds a value outside the listed ones.
    return false;
}

// With no ads, with IronSource or with no MoPub manager, the callback is dropped without a word,
// so a caller that waits for it should ask RewardedAdsIsAvailable first.
void OmbrixAdsManager::ShowRewarded(AdsCallback OnRewardedShown) {
    switch (Provider()) {
        case AdsProvider::MoPub:
            if (MopubAdsManager* mopub = Mopub()) mopub->ShowRewarded(std::move(OnRewardedShown));
            return;
        case AdsProvider::Pellam:
            PellwickWrapper::ShowRewarded(OnRewardedShown);
            return;
        case AdsProvider::NoAds:
        case AdsProvider::IronSource:
            return;
    }
}

void OmbrixAdsManager::ShowBanner(const AdsCallback& callback) {
    if (SaveHelper::isNoAdsPurchased()) return;
    switch (Provider()) {
        case AdsProvider::NoAds:
            // The only case that runs the callback. A player with the stored no-ads flag has
            // already returned above, so it does not run for them either.
            if (callback) callback();
            return;
        case AdsProvider::MoPub:
            MoPubService::ShowBanner();
            return;
        case AdsProvider::Pellam:
            PellwickWrapper::ShowBanner();
            return;
        case AdsProvider::IronSource:
            return;
    }
}

// Unlike ShowBanner this does not test the no-ads flag, so a banner shown before the purchase can
// still be taken down.
void OmbrixAdsManager::HideBanner() {
    switch (Provider()) {
        case AdsProvider::MoPub:
            MoPubService::HideBanner();
            return;
        case AdsProvider::Pellam:
            PellwickWrapper::HideBanner();
            return;
        case AdsProvider::NoAds:
        case AdsProvider::IronSource:
            return;
    }
}

void OmbrixAdsManager::ShowCrossPromo() {
    if (Provider() == AdsProvider::Pellam) PellwickWrapper::ShowCrossPromo();
}

void OmbrixAdsManager::HideCrossPromo() {
    if (Provider() == AdsProvider::Pellam) PellwickWrapper::HideCrossPromo();
}

void OmbrixAdsManager::OnApplicationPause(bool pauseStatus) {
    if (IronSourceAdsManager::Initialized()) IronSourceAdsManager::ApplicationOnPaused(pauseStatus);
}

int OmbrixAdsManager::InterstitialCounter() {
    return Pacing().interstitialCounter;
}

bool OmbrixAdsManager::FirstInterstitialDisplayed() {
    return Pacing().firstInterstitialDisplayed;
}

double OmbrixAdsManager::LaunchTime() {
    return Pacing().launchTime;
}

// Stays 0 until the first interstitial of the run, so read it together with
// FirstInterstitialDisplayed.
double OmbrixAdsManager::LastInterstitialShowTime() {
    return Pacing().lastInterstitialShowTime;
}
