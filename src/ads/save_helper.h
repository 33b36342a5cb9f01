// SaveHelper: the one purchase the game acts on, the removal of ads, kept in the key-value store
// under "noads" (1 once owned; any other value, or no key, means not owned). The flag is written
// once and never cleared.
#pragma once

class SaveHelper {
public:
    static constexpr const char* NO_ADS_SAVE = "noads";

    static bool isNoAdsPurchased();
    static void SaveNoAds();
};
