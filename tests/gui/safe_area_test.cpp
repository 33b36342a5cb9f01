// The banner strip at the bottom of the screen: the windows lay out above it while it is shown,
// so no button is ever under it, and take the whole screen again once it is gone.
#include <string>
#include <vector>

#include "gui/gui_fixture.h"
#include "platform/object/game_object.h"
#include "platform/object/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

namespace {

class SafeAreaTest : public GuiTest {
protected:
    void SetUp() override {
        config().CurrentAdsProvider = AdsProvider::MoPub;
        LoadScene();
        ASSERT_TRUE(Ui("Canvas/BannersBG").activeSelf());
    }
    float BannerTop() {
        return Ui("Canvas/BannersBG").GetComponent<platform::RectTransform>()->ScreenRect().max().y;
    }
    platform::Rect ScreenRectOf(const std::string& path) {
        return Ui(path).GetComponent<platform::RectTransform>()->ScreenRect();
    }
};

TEST_F(SafeAreaTest, EveryButtonOfTheGuiLiesAboveTheBanner) {
    std::vector<platform::Button*> buttons;
    Ui("Canvas").GetComponentsInChildren<platform::Button>(buttons, true);
    ASSERT_FALSE(buttons.empty());
    const float top = BannerTop();
    for (const platform::Button* button : buttons) {
        const platform::Rect rect =
            button->gameObject().GetComponent<platform::RectTransform>()->ScreenRect();
        EXPECT_GE(rect.y, top - 0.5f) << button->gameObject().name << " reaches under the banner";
    }
}

TEST_F(SafeAreaTest, TheResultFiguresShareTheResultWindowsSpace) {
    // The level, score and best lines are laid over the win and lose cards: in another space
    // they would sit a half banner lower and run into the cards' titles and reward line.
    EXPECT_EQ(ScreenRectOf("Canvas/ResultInfo"), ScreenRectOf("Canvas/WinWindow"));
    EXPECT_EQ(ScreenRectOf("Canvas/ResultInfo"), ScreenRectOf("Canvas/LoseWindow"));
}

TEST_F(SafeAreaTest, WindowsTakeTheWholeScreenOnceTheBannerIsGone) {
    const platform::Rect whole = Ui("Canvas").GetComponent<platform::Canvas>()->RootSpace().ScreenRect();
    EXPECT_NEAR(ScreenRectOf("Canvas/SettingsWindow").y, BannerTop(), 0.5f);
    Ui("Canvas/BannersBG").SetActive(false);
    RunSeconds(0.05f);
    EXPECT_EQ(ScreenRectOf("Canvas/SettingsWindow"), whole);
    EXPECT_EQ(ScreenRectOf("Canvas/SkinsWindow"), whole);
}

}  // namespace
