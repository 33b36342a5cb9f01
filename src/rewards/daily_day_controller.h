// DailyDayController: one day tile of the daily-rewards window. The window hands it its configured
// day; the tile reads the profile's day counter to show coins or the car, whether it is the day
// of the next claim (highlighted), and fades the days already claimed in this pass. Main thread
// only.
#pragma once

#include "platform/object/component.h"
#include "platform/object/game_object.h"
#include "platform/object/object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"

struct DailyRewardEntity;

class DailyDayController : public platform::Component {
public:
    int DayNumber = 1;
    platform::Ref<platform::GameObject> ActiveDayBG;
    platform::Ref<platform::GameObject> NotActiveDayBG;
    platform::Ref<platform::Text> CoinsReward;
    platform::Ref<platform::GameObject> CoinsGroup;
    platform::Ref<platform::GameObject> CarGroup;
    // The picture of the day's car (the skin's icon) inside CarGroup.
    platform::Ref<platform::Image> CarIcon;
    platform::Ref<platform::CanvasGroup> Canvas;

    void Awake() override;
    void InitializeDay(const DailyRewardEntity& daySettings);

private:
    platform::CanvasGroup* TileCanvas();
};
