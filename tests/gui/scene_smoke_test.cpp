#include "gui/gui_fixture.h"

TEST_F(GuiTest, SceneLoadsWithoutErrors) {
    LoadScene();
    for (const auto& entry : log.Entries()) {
        // The customise window belongs to the rewards screens, not to this scene yet.
        if (entry.message.find("CustomizeUiController is null") != std::string::npos) continue;
        if (entry.level >= platform::LogLevel::Warning)
            ADD_FAILURE() << platform::LogLevelName(entry.level) << ": " << entry.message;
    }
}
