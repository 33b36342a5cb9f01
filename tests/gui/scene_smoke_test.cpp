/*
 * Loads the scene once and fails if anything at Warning level or above was logged, listing each
 * such entry with its level.
 */
#include <string>
#include <vector>

#include "gui/gui_fixture.h"

TEST_F(GuiTest, SceneLoadsWithoutErrors) {
    LoadScene();
    std::vector<std::string> problems;
    for (const auto& entry : log.Entries()) {
        if (entry.level >= platform::LogLevel::Warning)
            problems.push_back(std::string(platform::LogLevelName(entry.level)) + ": " + entry.message);
    }
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
}
