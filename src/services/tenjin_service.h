// TenjinService: the attribution service's seam. The start logs and, when the player already has
// a stored cohort and one is active, logs the cohort; no connection is ever made, so Connect,
// SetConsent and OnApplicationResume have no effect. Main thread only.
#pragma once

#include <string_view>

class TenjinService {
public:
    static void InitializeService(std::string_view apiKey);
    static void Connect();
    static void SetConsent(bool value);
    static void OnApplicationResume();
    static bool IsInitialized();
};
