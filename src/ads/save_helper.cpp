/*
 * Backs the no-ads flag with PlayerPrefs and keeps no copy, so each query reads the store again.
 */
#include "ads/save_helper.h"

#include "platform/store/player_prefs.h"

using platform::PlayerPrefs;

bool SaveHelper::isNoAdsPurchased() {
    return PlayerPrefs::HasKey(NO_ADS_SAVE) && PlayerPrefs::GetInt(NO_ADS_SAVE) == 1;
}

void SaveHelper::SaveNoAds() {
    PlayerPrefs::SetInt(NO_ADS_SAVE, 1);
}
