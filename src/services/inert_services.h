// The wrappers of the outside services the game starts or reports to but that reach no service:
// DevToDev, AppsFlyer and Adjust. Each accepts its calls and does nothing, so the boot and the
// analytics fan-out keep their shape. Main thread only.
#pragma once

#include <string>
#include <string_view>

class DevToDevWrapper {
public:
    static constexpr const char* COHORT_ANALYTICS_KEY = "cohort";

    static void Initialize(std::string_view key, std::string_view secret, bool debugLogsEnabled,
                           std::string_view userId);
    static void StartLevel(int level);
    static void EndLevel(int level, bool success);
    static void SendPlayerCohortToAnalytics(const std::string& cohort);
    static void StartLevel_Device(int level);
    static void EndLevel_Device(int level, bool success);
    static void SendPlayerCohortToAnalytics_Device(const std::string& cohort);
};

class AppsFlyerService {
public:
    // Nothing sets the debug flag.
    static constexpr bool IsDebug = false;

    static void InitializeService(std::string_view devKey, std::string_view androidPackageName,
                                  std::string_view iosAppId);
};

class AdjustService {
public:
    static void InitializeService(std::string_view adjustAppToken);
};
