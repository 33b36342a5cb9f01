// The cohort, the services' log switch and a designer's level belong to one run: a new launch
// (a new engine) starts without the last one's.
#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "core/sdk_logger.h"
#include "services/ombrix_ab_test_manager.h"
#include "services_fixture.h"

namespace {

using RunStateTest = ServicesTest;

TEST_F(RunStateTest, ANewLaunchStartsWithoutTheLastRunsCohortLogSwitchOrDebugLevel) {
    ActiveCohort() = std::make_shared<CohortData>();
    SdkLogger::EnabledLogs() = false;
    GameManager::SetLaunchDebugLevel("levels/designer");
    engine.reset();
    engine = std::make_unique<platform::Engine>(platform::EngineOptions{});
    EXPECT_FALSE(OmbrixAbTestManager::HasActiveCohort());
    EXPECT_TRUE(SdkLogger::EnabledLogs());
    GameManager& manager = scene().CreateGameObject("GameManager").AddComponent<GameManager>();
    engine->Frame();
    EXPECT_FALSE(manager._isDebug);
}

}  // namespace
