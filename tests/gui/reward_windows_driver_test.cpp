// The autoplay's presses in the shipped daily window: a player who takes video offers claims now
// plainly, now multiplied by a video; one who takes none always claims plainly.
#include <cstdint>
#include <string>

#include "app/reward_windows_driver.h"
#include "core/game_manager.h"
#include "gui/gui_controller.h"
#include "gui/gui_fixture.h"
#include "platform/object/game_object.h"
#include "platform/time/time.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

namespace {

constexpr std::int64_t kDay = 24 * 3600;
constexpr std::int64_t kMonday = 1'700'000'000;
constexpr int kCoinDays = 6;

// Whether the player takes video offers.
class RewardWindowsDriverTest : public GuiTest, public ::testing::WithParamInterface<bool> {
protected:
    // Opens the daily window on `day` and lets the driver claim; how many of its presses were on
    // the multiplied claim. Fails when the day is not claimed.
    int ClaimDay(RewardWindowsDriver& driver, int day) {
        platform::Time::PinWallClock(kMonday + day * kDay);
        gui().InitializeDailies(game().DailyRewards);
        gui().ShowHideDailies(true);
        const int claimedBefore = game().CurrentDay;
        int multiplied = 0;
        for (int frame = 0; frame < 2000 && game().CurrentDay == claimedBefore; ++frame) {
            const RewardWindowsDriver::Decision decision = driver.Decide(game(), gui(), false);
            if (!decision.press) {
                engine.Frame();
                continue;
            }
            multiplied += decision.press->gameObject().name == "ClaimMultipliedButton" ? 1 : 0;
            Tap(*decision.press->gameObject().GetComponent<platform::RectTransform>());
        }
        EXPECT_EQ(game().CurrentDay, claimedBefore + 1) << "day " << day;
        gui().ShowHideDailies(false);
        RunSeconds(1);
        return multiplied;
    }
};

TEST_P(RewardWindowsDriverTest, OnlyAPlayerWhoTakesVideoOffersClaimsMultiplied) {
    const bool takesVideoOffers = GetParam();
    UseLevels(1);
    UseReadyVideos();
    LoadScene();
    RewardWindowsDriver driver;
    driver.TakesVideoOffers = takesVideoOffers;
    int multiplied = 0;
    for (int day = 0; day < kCoinDays; ++day) multiplied += ClaimDay(driver, day);
    if (takesVideoOffers) {
        EXPECT_GT(multiplied, 0);
    } else {
        EXPECT_EQ(multiplied, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Players, RewardWindowsDriverTest, ::testing::Bool());

}  // namespace
