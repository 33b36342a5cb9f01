// The advertising provider the ads manager dispatches to; chosen by the main preset.
// NoAds also removes the rewarded offers of the result windows and the banner backdrop.
#pragma once

enum class AdsProvider { NoAds = 0, IronSource = 1, MoPub = 2, Pellam = 3 };
