/*
 * Paints one tile of the daily-rewards window from the reward entry it is given and the day
 * counters of GameManager. InitializeDay works out the tile's look afresh on each call, so it can
 * be repeated after a claim. Scene references that are not set are skipped, and without a
 * GameManager the tile keeps its present look.
 */
#include "rewards/daily_day_controller.h"

#include <string>

#include "core/daily_reward_entity.h"
#include "core/game_manager.h"
#include "platform/reflect/registry.h"
#include "rewards/skins_controller.h"

VANTOR_REGISTER_COMPONENT(DailyDayController) {
    type.Field("DayNumber", &DailyDayController::DayNumber);
    type.Field("ActiveDayBG", &DailyDayController::ActiveDayBG);
    type.Field("NotActiveDayBG", &DailyDayController::NotActiveDayBG);
    type.Field("CoinsReward", &DailyDayController::CoinsReward);
    type.Field("CoinsGroup", &DailyDayController::CoinsGroup);
    type.Field("CarGroup", &DailyDayController::CarGroup);
    type.Field("CarIcon", &DailyDayController::CarIcon);
    type.Field("Canvas", &DailyDayController::Canvas);
}

namespace {
constexpr float kClaimedDayAlpha = 0.7f;

void SetShown(platform::Ref<platform::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}
}  // namespace

void DailyDayController::Awake() {
    TileCanvas();
}

// Looks the group up on first need, so InitializeDay works even if it runs before Awake. The
// result can be null.
platform::CanvasGroup* DailyDayController::TileCanvas() {
    if (!Canvas) Canvas = GetComponent<platform::CanvasGroup>();
    return Canvas.get();
}

void DailyDayController::InitializeDay(const DailyRewardEntity& daySettings) {
    GameManager* manager = GameManager::Instance();
    if (!manager) return;
    const int currentDay = manager->CurrentDay;
    // The entry index counts from 0 and tiles from 1. An index of 2 makes tile 3 active, fades
    // tiles 1 and 2 to 0.7 and leaves tile 4 at full alpha.
    const int nextClaimTile = manager->NextDailyRewardEntry() + 1;
    // The car shows while the day will grant it: in the first pass, and not already owned.
    const bool showsCar =
        daySettings.isSkin && DayNumber >= currentDay && !manager->IsSkinUnlocked(daySettings.Value);
    SetShown(CarGroup, showsCar);
    if (const SkinsController* skins = SkinsController::Instance(); showsCar && CarIcon && skins)
        CarIcon->sprite = skins->GetIconForSkin(daySettings.Value);
    SetShown(CoinsGroup, !showsCar);
    const bool active = DayNumber == nextClaimTile;
    SetShown(ActiveDayBG, active);
    SetShown(NotActiveDayBG, !active);
    if (platform::CanvasGroup* canvas = TileCanvas())
        canvas->alpha = !active && DayNumber < nextClaimTile ? kClaimedDayAlpha : 1.0f;
    // On a skin day Value is a skin index, so the coin amount comes from AlternativeValue.
    if (CoinsReward)
        CoinsReward->text =
            std::to_string(daySettings.isSkin ? daySettings.AlternativeValue : daySettings.Value);
}
