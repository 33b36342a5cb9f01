// The first level's hint on the shipped scene: shown while a new player's first level starts,
// gone after its time, back when level 1 is tried again, never on a later level; in the device's
// language.
#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "gui/gui_fixture.h"
#include "platform/device/device.h"
#include "platform/object/game_object.h"

namespace {

constexpr const char* HINT = "Canvas/GameScreen/Hint";

class FirstLevelHintTest : public GuiTest {
protected:
    bool HintShown() { return Ui(HINT).activeInHierarchy(); }
};

TEST_F(FirstLevelHintTest, ShowsOnlyWhileANewPlayersFirstLevelStarts) {
    UseLevels(3);
    LoadScene();
    EXPECT_FALSE(HintShown()) << "not on the main screen";
    StartLevel();
    EXPECT_TRUE(HintShown());
    EXPECT_EQ(TextOf(std::string(HINT) + "/Text"), "Drive into the zone!");
    RunSeconds(9);
    EXPECT_FALSE(HintShown()) << "it goes after its time";

    LoseLevel();
    Tap(LOSE_CONTINUE);
    StartLevel();
    EXPECT_EQ(game().CurrentLevel, 1);
    EXPECT_TRUE(HintShown()) << "level 1 tried again";

    WinLevel();
    Tap(WIN_CONTINUE);
    StartLevel();
    EXPECT_EQ(game().CurrentLevel, 2);
    EXPECT_FALSE(HintShown());
}

TEST_F(FirstLevelHintTest, SpeaksTheDevicesLanguage) {
    platform::Device::OverrideSystemLanguage(platform::SystemLanguage::French);
    LoadScene();
    EXPECT_EQ(TextOf(std::string(HINT) + "/Text"), "Entre dans la zone !");
}

}  // namespace
