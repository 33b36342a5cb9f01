// A fresh headless engine (memory store, manual clock, seed 1) per test.
#pragma once

#include <gtest/gtest.h>

#include "platform/app/engine.h"
#include "platform/object/scene_manager.h"

class EngineTest : public ::testing::Test {
protected:
    platform::Engine engine{platform::EngineOptions{}};
    platform::Scene& scene() { return platform::SceneManager::GetActiveScene(); }
};
