// What the ads ask of the services above them: whether the consent flow runs and what the player
// chose, and the report of a shown ad to analytics. Declared here so that ads name nothing of the
// services folder; the services implement these functions (services/ads_services.cpp) over
// OmbrixGDPR and OmbrixAnalytics. Main thread only.
#pragma once

#include <string_view>

#include "core/ads_types.h"

namespace ads_services {

// The consent flow is on (OmbrixGDPR::GDPREnabled).
bool ConsentFlowOn();
// The player's current consent (OmbrixGDPR::GetGDPRStatus).
bool ConsentGiven();
void ReportAdShown(AdsType adsType, AdsPlacement placement, std::string_view adsSdk);

}  // namespace ads_services
