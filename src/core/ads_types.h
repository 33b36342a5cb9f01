// The advertising vocabulary shared by the ads manager, its providers and analytics. The value
// names of AdsType and AdsPlacement are sent to analytics as text, so they are part of the
// analytics vocabulary and must not be renamed.
#pragma once

#include <functional>
#include <string_view>

enum class AdsType { Rewarded = 0, Interstitial = 1, Banner = 2 };

enum class AdsPlacement {
    none = 0,
    after_level = 1,
    skip_or_revive = 2,
    coins = 3,
    add_coins = 4,
    color = 5,
    keys = 6,
    ads_chests = 7,
    skin = 8,
};

// Declared for provider adapters; no operation returns it.
enum class AdsStatus { Complete = 0, NotAvailable = 1 };

// A callback without arguments, run on the main thread when an ad has been shown and closed.
using AdsCallback = std::function<void()>;

// "Rewarded", "Interstitial", "Banner"; "Unknown" for a value outside the enumeration.
std::string_view AdsTypeName(AdsType type);
// "none", "after_level", ... "skin"; "Unknown" for a value outside the enumeration.
std::string_view AdsPlacementName(AdsPlacement placement);
