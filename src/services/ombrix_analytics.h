// OmbrixAnalytics: fans the game's analytics calls out to the analytics services.
#pragma once

class OmbrixAnalytics {
public:
    static void SendPlayerCohortToAnalytics();
};
