/*
 * Passes the ads code's consent questions to OmbrixGDPR and its shown-ad reports to
 * OmbrixAnalytics, keeping no state of its own.
 */
#include "ads/ads_services.h"

#include "services/ombrix_analytics.h"
#include "services/ombrix_gdpr.h"

namespace ads_services {

bool ConsentFlowOn() {
    return OmbrixGDPR::GDPREnabled();
}

bool ConsentGiven() {
    return OmbrixGDPR::GetGDPRStatus();
}

void ReportAdShown(AdsType adsType, AdsPlacement placement, std::string_view adsSdk) {
    OmbrixAnalytics::AdShow(adsType, placement, adsSdk);
}

}  // namespace ads_services
