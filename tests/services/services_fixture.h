// A headless engine whose data folder is a fresh temporary directory (durable store, analytics
// file, local SDK settings), relaunchable over the same folder as a second app launch would be;
// process-wide service switches reset around each test; helpers for cohorts, settings assets, the
// boot object, the analytics file and the clock.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/common_game_config.h"
#include "core/levels_preset.h"
#include "core/sdk_logger.h"
#include "core/specific_configuration_profile.h"
#include "platform/app/engine.h"
#include "platform/device/device.h"
#include "platform/log/debug.h"
#include "platform/object/scene_manager.h"
#include "platform/resources/resources.h"
#include "platform/sdk/analytics_log.h"
#include "platform/sdk/sdk_overrides.h"
#include "services/ombrix_ab_test_manager.h"
#include "services/ombrix_settings.h"
#include "services/services_initializer.h"

class ServicesTest : public ::testing::Test {
protected:
    ServicesTest() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vantor-services-XXXXXX").string();
        if (::mkdtemp(pattern.data())) dataDir = pattern;
        ResetProcessState();
        Launch();
    }
    ~ServicesTest() override {
        engine.reset();
        ResetProcessState();
        platform::Resources::SetRoot(platform::Resources::FindRoot().root);
        std::error_code error;
        if (!dataDir.empty()) std::filesystem::remove_all(dataDir, error);
    }

    // A new app launch over the same data folder: every run-scoped service starts afresh.
    void Launch() {
        engine.reset();
        ActiveCohort().reset();
        platform::EngineOptions options;
        options.dataDir = dataDir;
        engine = std::make_unique<platform::Engine>(options);
    }

    static void ResetProcessState() {
        SdkLogger::EnabledLogs() = true;
        ActiveCohort().reset();
        platform::SetSdkOverrides({});
        platform::Device::OverrideSystemLanguage(platform::SystemLanguage::English);
    }

    platform::Scene& scene() { return platform::SceneManager::GetActiveScene(); }

    void RunSeconds(double seconds) {
        engine->RunFrames(static_cast<int>(std::ceil(seconds / platform::Time::fixedDeltaTime() - 1e-6)));
    }

    // A resource root of the test's own holding these files (path relative to the root, content);
    // `copied` files are taken from the bundle.
    void UseOwnBundle(std::initializer_list<std::pair<const char*, const char*>> files,
                      std::initializer_list<const char*> copied = {}) {
        std::filesystem::path root = dataDir / "bundle";
        for (const char* path : copied) {
            std::filesystem::create_directories((root / path).parent_path());
            std::filesystem::copy_file(platform::Resources::Root() / path, root / path,
                                       std::filesystem::copy_options::overwrite_existing);
        }
        for (const auto& [path, content] : files) {
            std::filesystem::create_directories((root / path).parent_path());
            std::ofstream(root / path) << content;
        }
        platform::Resources::SetRoot(root);
    }

    // The data folder's SDK settings file (read by each stand-in at its first call of a run).
    void WriteLocalSdkSettings(const nlohmann::json& settings) const {
        std::ofstream(dataDir / "sdk.json") << settings.dump();
    }

    std::vector<nlohmann::json> AnalyticsFileLines() const {
        std::vector<nlohmann::json> lines;
        std::ifstream file(dataDir / platform::AnalyticsLog::kFileName);
        for (std::string line; std::getline(file, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }

    static CohortData Cohort(std::string name, int index) {
        CohortData cohort;
        cohort.CohortName = std::move(name);
        cohort.CohortIndex = index;
        cohort.MainPreset = platform::AssetRef<CommonGameConfig>(std::make_shared<CommonGameConfig>());
        cohort.SpecificPreset = platform::AssetRef<SpecificConfigurationProfile>(
            std::make_shared<SpecificConfigurationProfile>());
        cohort.LevelsPreset = platform::AssetRef<LevelsPreset>(std::make_shared<LevelsPreset>());
        return cohort;
    }

    static std::vector<CohortData> ThreeCohorts() {
        return {Cohort("control", 0), Cohort("variant_a", 1), Cohort("variant_b", 2)};
    }

    // Logging on, no consent flow, no loader scene, GameAnalytics off, three cohorts.
    static std::shared_ptr<OmbrixSettings> PlainSettings() {
        auto settings = std::make_shared<OmbrixSettings>();
        settings->LogsIsEnabled = true;
        settings->Cohorts = ThreeCohorts();
        return settings;
    }

    // The boot object of the loader scene, created with `settings` (its boot runs at once).
    ServicesInitializer& Boot(std::shared_ptr<OmbrixSettings> settings) {
        platform::GameObject& object = scene().CreateGameObject("ServicesInitializer");
        object.SetActive(false);
        auto& boot = object.AddComponent<ServicesInitializer>();
        boot._settings = platform::AssetRef<OmbrixSettings>(std::move(settings));
        object.SetActive(true);
        return boot;
    }

    std::filesystem::path dataDir;
    std::unique_ptr<platform::Engine> engine;
    platform::LogCapture log;
};
