#include "services/ombrix_analytics.h"

void OmbrixAnalytics::SendPlayerCohortToAnalytics() {}
