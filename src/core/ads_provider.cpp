/*
 * Registers the provider names, so data can name one by text.
 */
#include "core/ads_provider.h"

#include "platform/reflect/registry.h"

VANTOR_REGISTER_ENUM(AdsProvider, {"NoAds", 0}, {"IronSource", 1}, {"MoPub", 2}, {"Pellam", 3});
