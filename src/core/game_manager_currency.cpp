/*
 * Keeps the coin, key, score and accumulation counters and writes them to the store. What is
 * picked up during a level goes into the CurrentCoinsCollected and CurrentKeysCollected counters,
 * which reach the owned totals only through SaveCollectedCoins and SaveCollectedKeys. Coin totals
 * are written through StoreCoins, which adds the coins still being counted up. Amounts come from
 * the active preset, and sums saturate instead of overflowing.
 */
#include <algorithm>

#include "core/common_game_config.h"
#include "core/game_manager.h"
#include "core/saturating.h"
#include "platform/log/debug.h"
#include "platform/random/random.h"
#include "platform/store/player_prefs.h"

using platform::Debug;
using platform::PlayerPrefs;

namespace {
constexpr int kFullAccumulation = 100;
}

void GameManager::IncreaseScore(bool SpecialAction) {
    if (GameOver) return;
    const CommonGameConfig& config = ActiveConfig();
    // Changes memory only; LevelCompleted and SkipLevel write the score to the store.
    CurrentScore =
        SaturatingAdd(CurrentScore, SpecialAction ? config.ScorePerSpecialAction : config.ScorePerAction);
    if (!Gui) return;
    Gui->UpdateScore();
    if (!SpecialAction) Gui->UpdateProgress();
}

void GameManager::IncreaseCoins(bool BigCoin) {
    if (GameOver) return;
    const CommonGameConfig& config = ActiveConfig();
    CurrentCoinsCollected =
        SaturatingAdd(CurrentCoinsCollected, BigCoin ? config.CoinsForBigCoin : config.CoinsForSmallCoin);
    if (Gui) Gui->UpdateCoins(false);
    if (VibrationLink* vibration = Vibration()) vibration->VibrateCollect();
    if (ParticlesLink* particles = Particles()) particles->PlayCoinsCollectedOnPlayer(BigCoin);
    if (AudioLink* audio = Audio()) audio->PlaySound(AudioClipsEnum::CoinCollected);
}

// Coins still counting up on screen are part of the stored total, so no write ever drops them.
void GameManager::StoreCoins() {
    // Example: 80 coins plus a delayed 50 store 130 at once; after 20 steps CoinsCount is 100 and
    // _pendingCoins 30, and a write still gives 130.
    PlayerPrefs::SetInt(COINS, SaturatingAdd(CoinsCount, _pendingCoins));
}

void GameManager::IncreaseCoinsAndSave(int coinsAmount) {
    IncreaseCoinsAndSave(coinsAmount, nullptr);
}

void GameManager::IncreaseCoinsAndSave(int coinsAmount, platform::Transform* node) {
    CoinsCount = SaturatingAdd(CoinsCount, coinsAmount);
    if (Gui) {
        Gui->UpdateCoins(false);
        if (node) Gui->PlayCoinsEffect(*node);
    }
    StoreCoins();
}

void GameManager::IncreaseCoinsAndSaveDelayed(int coinsAmount, platform::Transform* node) {
    // Nothing to count up: the change is applied directly, which also keeps zero out of the
    // division below.
    if (coinsAmount <= 0) {
        IncreaseCoinsAndSave(coinsAmount, node);
        return;
    }
    // Raised before StoreCoins, which would otherwise write the total without the new coins.
    _pendingCoins = SaturatingAdd(_pendingCoins, coinsAmount);
    StoreCoins();
    float delayBefore = 0;
    float summaryDelay = 0;
    if (Gui) {
        if (node) Gui->PlayCoinsEffect(*node);
        delayBefore = Gui->DelayBeforeIncreaseCoins();
        summaryDelay = Gui->SummaryDelayForIncreaseCoins();
    }
    // The summary delay is spread evenly: 50 coins over 2 s give one coin every 0.04 s. Without a
    // GUI both delays are 0.
    StartRoutine(CountCoinsUp(coinsAmount, delayBefore, summaryDelay / static_cast<float>(coinsAmount)));
}

platform::Routine GameManager::CountCoinsUp(int coinsAmount, float delayBefore, float delayStep) {
    co_await platform::WaitForSeconds{delayBefore};
    for (int i = 0; i < coinsAmount; ++i) {
        // The two counters move together with no wait between them, so a StoreCoins call from
        // elsewhere during the count-up sees an unchanged sum.
        CoinsCount = SaturatingAdd(CoinsCount, 1);
        _pendingCoins -= 1;
        if (Gui) Gui->UpdateCoins(false);
        co_await platform::WaitForSeconds{delayStep};
    }
    if (Gui) Gui->UpdateCoins(false);
}

void GameManager::GetFreeCoins() {
    IncreaseCoinsAndSave(ActiveConfig().CoinsFromAds);
}

int GameManager::GetMultipliedCurrentCoinsCount() const {
    return SaturatingMultiply(CurrentCoinsCollected, ActiveConfig().CoinsForAdsMultiplier);
}

void GameManager::SaveCollectedCoins(bool multiplied) {
    // With 12 coins collected and a multiplier of 3 this adds 36, otherwise 12. The collected
    // counter is then zeroed, so a second call adds nothing.
    CoinsCount =
        SaturatingAdd(CoinsCount, multiplied ? GetMultipliedCurrentCoinsCount() : CurrentCoinsCollected);
    CurrentCoinsCollected = 0;
    if (Gui) Gui->UpdateCoins(false);
    StoreCoins();
}

void GameManager::IncreaseKeys() {
    if (GameOver) return;
    // The cap here looks only at this level's keys; owned keys count in SaveCollectedKeys. At the
    // cap the feedback below still plays.
    if (CurrentKeysCollected < ActiveConfig().MaxKeysCount) CurrentKeysCollected += 1;
    if (Gui) Gui->UpdateKeys();
    if (VibrationLink* vibration = Vibration()) vibration->VibrateCollect();
    if (ParticlesLink* particles = Particles()) particles->PlayKeysCollectedOnPlayer();
    if (AudioLink* audio = Audio()) audio->PlaySound(AudioClipsEnum::KeyCollected);
}

void GameManager::SaveCollectedKeys() {
    // With a maximum of 3, owning 2 and collecting 2 gives 3; the surplus key is dropped.
    KeysCount = std::min(SaturatingAdd(KeysCount, CurrentKeysCollected), ActiveConfig().MaxKeysCount);
    CurrentKeysCollected = 0;
    if (Gui) Gui->UpdateKeys();
    PlayerPrefs::SetInt(KEYS, KeysCount);
}

void GameManager::DecreaseKeys() {
    KeysCount -= 1;
    // A call with no keys left logs an error and stores 0, so the count never goes negative in the
    // store.
    if (KeysCount < 0) {
        Debug::LogError("Keys decreasing failed: result value is less than zero");
        KeysCount = 0;
    }
    if (Gui) Gui->UpdateKeys();
    PlayerPrefs::SetInt(KEYS, KeysCount);
}

void GameManager::DecreaseAdsKeys() {
    // Unlike KeysCount, this count is not written to the store.
    AdsKeysCount -= 1;
    if (AdsKeysCount < 0) {
        Debug::LogError("AdsKeys decreasing failed: result value is less than zero");
        AdsKeysCount = 0;
    }
}

int GameManager::AccumulatePoints() {
    const CommonGameConfig& config = ActiveConfig();
    // The upper end is inclusive.
    int step =
        platform::Random::Range(config.MinPercentForAccumulation, config.MaxPercentForAccumulation + 1);
    // A step of 20 from 85 stops at 100, and further calls stay there until
    // ResetAccumulationProgress.
    CurrentAccumulationProgress =
        std::min(SaturatingAdd(CurrentAccumulationProgress, step), kFullAccumulation);
    PlayerPrefs::SetInt(ACCUMULATION_PROGRESS, CurrentAccumulationProgress);
    return CurrentAccumulationProgress;
}

void GameManager::UnlockAccumulatedSkin(int skinIndex) {
    UnlockSkin(skinIndex, true);
    if (ActiveConfig().UseSecondarySlotForAccumulatedSkins) {
        SecondarySkin = skinIndex;
        PlayerPrefs::SetInt(SECONDARY_SKIN, SecondarySkin);
    }
    // Progress starts again from 0, in memory and in the store, for the next skin.
    ResetAccumulationProgress();
}

void GameManager::ResetAccumulationProgress() {
    CurrentAccumulationProgress = 0;
    PlayerPrefs::SetInt(ACCUMULATION_PROGRESS, CurrentAccumulationProgress);
}
