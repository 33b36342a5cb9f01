// The sign the window run shows while the game is paused: up while paused, in the device
// language, and gone when the game goes on.
#include "gui/pause_sign.h"
#include "gui/gui_fixture.h"
#include "platform/device/device.h"
#include "platform/object/game_object.h"
#include "platform/reflect/template.h"
#include "platform/ui/graphic.h"

namespace {

TEST_F(GuiTest, ThePauseSignShowsWhilePausedInTheDeviceLanguage) {
    platform::Device::OverrideSystemLanguage(platform::SystemLanguage::German);
    LoadScene();
    platform::GameObject* made =
        platform::Instantiate(platform::Template::Load(PauseSign::TEMPLATE_PATH).get());
    ASSERT_NE(made, nullptr);
    const PauseSign& sign = *made->GetComponent<PauseSign>();
    engine.Frame();
    EXPECT_FALSE(sign.Sign->activeSelf()) << "no sign while the game runs";
    engine.SetPaused(true);
    engine.Frame();
    EXPECT_TRUE(sign.Sign->activeInHierarchy());
    EXPECT_EQ(sign.Label->text, "PAUSIERT");
    engine.SetPaused(false);
    engine.Frame();
    EXPECT_FALSE(sign.Sign->activeSelf());
    platform::Device::OverrideSystemLanguage(std::nullopt);
}

}  // namespace
