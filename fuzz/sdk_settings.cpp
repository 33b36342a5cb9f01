// The outside-service stand-ins' settings: a data folder's sdk.json laid over the bundle's, read
// by the ad network, the app store, the analytics services and the remote configuration.
#include "platform/sdk/ad_network.h"
#include "platform/sdk/analytics_settings.h"
#include "platform/sdk/app_store.h"
#include "platform/sdk/remote_config.h"
#include "platform/sdk/sdk_config.h"
#include "platform/sdk/sdk_overrides.h"
#include "support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Start({.dataFolder = true});
    fuzz::NewRun();
    fuzz::WriteDataFile("sdk.json", fuzz::Text(data, size));
    platform::AdNetwork::Configure(platform::AdNetwork::LoadSettings());
    platform::AppStore::Configure(platform::AppStore::LoadSettings());
    for (const char* service : {"gameAnalytics", "appMetrica", "facebook"}) {
        platform::AnalyticsServiceSettings settings(service);
        settings.Flag("activated", true);
        settings.TextList("failingEvents");
    }
    platform::RemoteConfig remote;
    remote.Configure(platform::LoadSdkSection("remoteConfig"), platform::SdkOverrides{}, "fuzz-install");
    remote.StartFetch(0);
    remote.Poll(1e9);
    remote.GetValue("cohort", "");
    return 0;
}
