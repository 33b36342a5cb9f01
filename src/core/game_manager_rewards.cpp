/*
 * Decides which extras follow a won level, pays out rewarded videos, prices and sells skins and
 * colours, and grants the daily rewards. A video request carries a callback that makes the grant,
 * so nothing is given when the video is merely asked for. When an extra window closes, control
 * goes back to the Gui, which moves on to the next step. Ownership checks and unlocking go through
 * the profile's skin methods, and sums that could overflow are saturated.
 */
#include <algorithm>

#include "core/common_game_config.h"
#include "core/game_manager.h"
#include "core/game_services.h"
#include "core/saturating.h"
#include "platform/log/debug.h"
#include "platform/store/player_prefs.h"

using platform::PlayerPrefs;

// ---- after-level extras ----

bool GameManager::CanShowAdsChests() const {
    // With ShowAdsChestsEveryLevels at 3, level 6 passes (6 % 3 is 0) and level 7 does not. Zero
    // is tested before the remainder is taken, which would otherwise divide by zero.
    const CommonGameConfig& config = ActiveConfig();
    // Asked while the level just won still has its own number.
    if (!config.AdsChestsMechanicEnabled || !AdsIsAvailable() || CurrentLevel == 0 ||
        config.ShowAdsChestsEveryLevels == 0 || CurrentLevel % config.ShowAdsChestsEveryLevels != 0)
        return false;
    const AdsChestsLink* chests = platform::FindObjectOfType<AdsChestsLink>();
    // Only a chests controller that reports nothing left blocks the offer; with no controller in
    // the scene the answer stays true.
    if (chests && !chests->HasRewardLeft()) {
        platform::Debug::LogWarning(
            "Ads chests: every prize of the table is an owned skin; no chest is offered");
        return false;
    }
    return true;
}

void GameManager::AdsChestsWasClosed() {
    if (Gui) Gui->ShowPrizeMachineOrDone();
}

// Not a plain query: a true answer also banks the level's keys, so call it only when the machine
// is about to open.
bool GameManager::CanShowPrizeMachine() {
    const CommonGameConfig& config = ActiveConfig();
    bool keysCurrency = config.GameCurrency == CurrencyTypeEnum::Keys ||
                        config.GameCurrency == CurrencyTypeEnum::CoinsAndKeys;
    // Banked and freshly collected keys count together: with a minimum of 3, 2 banked and 1
    // collected are enough.
    if (!keysCurrency || SaturatingAdd(KeysCount, CurrentKeysCollected) < config.MinimalKeysForShowWindow)
        return false;
    // The machine spends banked keys, so the level's keys are banked first.
    SaveCollectedKeys();
    return true;
}

void GameManager::PrizeMachineWasClosed() {
    if (!Gui) return;
    Gui->UpdateKeys();
    Gui->ShowCoinsForced(false, false);
    Gui->ActionsAfterComplete();
}

void GameManager::RateApp() {
    if (Gui) Gui->ShowHideRateApp(true);
}

bool GameManager::AdsIsAvailable() const {
    return game_services::RewardedAvailable();
}

// ---- rewarded videos ----

void GameManager::ShowKeysRewarded() {
    // The callback holds a bare this, so the game manager must still exist when the video
    // finishes.
    game_services::RequestRewarded([this] { OnKeysRewardedSuccess(); });
}

void GameManager::OnKeysRewardedSuccess() {
    // The keys are set before the machine is told, so it finds the new amounts when it reacts.
    // AdsKeysCount is replaced by the maximum, not added to.
    CurrentKeysCollected = 0;
    AdsKeysCount = ActiveConfig().MaxKeysCount;
    SceneLink<PrizeMachineLink> prizeMachine;
    if (PrizeMachineLink* machine = prizeMachine.Find()) machine->OnRewardedSuccess();
    game_services::ReportRewardedShown(AdsPlacement::keys);
}

void GameManager::ShowAdsChestsRewarded() {
    game_services::RequestRewarded([this] { OnAdsChestsRewardedSuccess(); });
}

void GameManager::OnAdsChestsRewardedSuccess() {
    SceneLink<AdsChestsLink> adsChests;
    if (AdsChestsLink* chests = adsChests.Find()) chests->OnRewardedSuccess();
    game_services::ReportRewardedShown(AdsPlacement::ads_chests);
}

// ---- skin shop ----

std::vector<int> GameManager::GetLockedCommonSkins() {
    std::vector<int> locked;
    // Without a skins controller the list is empty, which looks the same to the caller as every
    // common skin being owned.
    if (SkinsLink* skins = Skins()) {
        for (int index : skins->GetCommonSkinIndexes()) {
            if (!IsSkinUnlocked(index)) locked.push_back(index);
        }
    }
    return locked;
}

int GameManager::GetCurrentSkinCost(bool elite) {
    if (elite) return EliteSkinCost;
    const CommonGameConfig& config = ActiveConfig();
    int owned = GetCountUnlockedCommonSkins();
    // The price grows with each owned common skin. With SkinCost 100 and a step of 50, one owned
    // skin gives 100 and three give 100 + 50 * 2 = 200, until SkinMaxCost caps it.
    return std::min(config.SkinMaxCost,
                    config.SkinCost + config.SkinAdditionalCostPerSkinCount * (owned - 1));
}

// Takes the payment only; no skin is unlocked here. A balance equal to the price is enough, and on
// refusal the coins stay untouched.
bool GameManager::BuySkin(bool elite) {
    int price = GetCurrentSkinCost(elite);
    if (CoinsCount < price) {
        if (Gui) Gui->UpdateCoins(true);
        return false;
    }
    CoinsCount -= price;
    StoreCoins();
    if (Gui) Gui->UpdateCoins(false);
    return true;
}

bool GameManager::IsColorUnlocked(int skinIndex, int colorNumber) const {
    // Ownership comes first: colours stored for a skin the player does not own do not count.
    if (!IsSkinUnlocked(skinIndex)) return false;
    SkinState state = GetSkinState(skinIndex);
    switch (colorNumber) {
        case 1:
            return state.FirstColor;
        case 2:
            return state.SecondColor;
        case 3:
            return state.ThirdColor;
        default:
            return false;
    }
}

void GameManager::UnlockColor(int skinIndex, int color) {
    SkinState* state = FindSkinState(skinIndex);
    if (!state) state = &SkinsStates.emplace_back(skinIndex, SkinState{}).second;
    if (color == 2) {
        state->SecondColor = true;
    } else if (color == 3) {
        state->ThirdColor = true;
    } else {
        state->FirstColor = true;
    }
    if (ParticlesLink* particles = Particles()) particles->PlaySkinUnlocked();
    SaveSkinsDictionary();
}

// ---- daily rewards ----

bool GameManager::IsDailyRewardAvailable() const {
    // A full day must pass, not just a change of date: a claim at 18:00 opens the next one at
    // 18:00 the following day.
    return LastDailyRewardSettled() + std::chrono::days{1} <= LocalNow();
}

ProfileDateTime GameManager::LastDailyRewardSettled() const {
    // A claim stamped later than now (the clock was set back) counts as made now.
    return std::min(LastDailyReward, LocalNow());
}

int GameManager::GetTotalDailyRewards() const {
    return static_cast<int>(DailyRewards.size());
}

int GameManager::NextDailyRewardEntry() const {
    const int count = GetTotalDailyRewards();
    if (count == 0) return 0;
    // Days count from 1 and wrap round the list. With 7 entries, day 1 gives 0 and day 8 gives 0
    // again; adding count keeps the result in range for a day below 1, so day 0 gives 6.
    return ((CurrentDay - 1) % count + count) % count;
}

bool GameManager::DailyGrantsSkin(int entry) const {
    if (entry < 0 || entry >= GetTotalDailyRewards()) return false;
    const DailyRewardEntity& reward = DailyRewards[static_cast<std::size_t>(entry)];
    // The middle test holds only in the first pass. With 7 entries, day 3 is entry 2 and 3 >= 3
    // holds; day 10 is entry 2 again, but 3 >= 10 fails, so coins are paid.
    return reward.isSkin && entry + 1 >= CurrentDay && !IsSkinUnlocked(reward.Value);
}

void GameManager::GetDailyReward(bool multiplied) {
    // Checked again at the claim, so a second call on the same day grants nothing. The empty test
    // protects the indexing below.
    if (!IsDailyRewardAvailable() || DailyRewards.empty()) return;
    const int entry = NextDailyRewardEntry();
    // The reward and the claimed day are stored in one commit.
    platform::PrefsWriteGroup claim;
    const DailyRewardEntity& reward = DailyRewards[static_cast<std::size_t>(entry)];
    // A skin day grants its skin in the first pass through the list, coins afterwards or when the
    // skin is already owned.
    if (DailyGrantsSkin(entry)) {
        UnlockSkin(reward.Value, false);
    } else {
        int coins = reward.isSkin ? reward.AlternativeValue : reward.Value;
        // Only coins are multiplied; on a day that grants a skin, multiplied has no effect.
        if (multiplied) coins = SaturatingMultiply(coins, ActiveConfig().CoinsForAdsMultiplier);
        CoinsCount = SaturatingAdd(CoinsCount, coins);
        StoreCoins();
        if (Gui) Gui->UpdateCoins(false);
    }
    // Advanced only after the grant, because the entry and the first-pass test both depend on the
    // old day. It keeps counting past the end of the list, which is how later passes are
    // recognised.
    CurrentDay = SaturatingAdd(CurrentDay, 1);
    PlayerPrefs::SetInt(CURRENT_DAY, CurrentDay);
    LastDailyReward = LocalNow();
    PlayerPrefs::SetString(LAST_DAILY_REWARD, FormatDateTime(LastDailyReward));
}
