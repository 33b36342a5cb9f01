/*
 * Registers the ad types and placements by name and number, and turns each value back into its
 * text for analytics. Each name stands twice, in the registration and in a switch, and the two
 * have to stay alike.
 */
#include "core/ads_types.h"

#include "platform/reflect/registry.h"

VANTOR_REGISTER_ENUM(AdsType, {"Rewarded", 0}, {"Interstitial", 1}, {"Banner", 2});
VANTOR_REGISTER_ENUM(AdsPlacement, {"none", 0}, {"after_level", 1}, {"skip_or_revive", 2}, {"coins", 3},
                     {"add_coins", 4}, {"color", 5}, {"keys", 6}, {"ads_chests", 7}, {"skin", 8});

std::string_view AdsTypeName(AdsType type) {
    // Without a default case, compilers that check switches can warn about a value added without a
    // name; a number outside the enumeration drops through to "Unknown".
    switch (type) {
        case AdsType::Rewarded:
            return "Rewarded";
        case AdsType::Interstitial:
            return "Interstitial";
        case AdsType::Banner:
            return "Banner";
    }
    return "Unknown";
}

std::string_view AdsPlacementName(AdsPlacement placement) {
    switch (placement) {
        case AdsPlacement::none:
            return "none";
        case AdsPlacement::after_level:
            return "after_level";
        case AdsPlacement::skip_or_revive:
            return "skip_or_revive";
        case AdsPlacement::coins:
            return "coins";
        case AdsPlacement::add_coins:
            return "add_coins";
        case AdsPlacement::color:
            return "color";
        case AdsPlacement::keys:
            return "keys";
        case AdsPlacement::ads_chests:
            return "ads_chests";
        case AdsPlacement::skin:
            return "skin";
    }
    return "Unknown";
}
