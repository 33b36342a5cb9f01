// The services settings asset (settings/ombrix_settings.json): read, checked as --check-settings
// does, and its cohort list used for the cohort choice (which loads the presets it names).
#include "services/ombrix_ab_test_manager.h"
#include "services/ombrix_settings.h"
#include "support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Start();
    fuzz::NewRun();
    std::shared_ptr<OmbrixSettings> settings = fuzz::ReadAsset<OmbrixSettings>(fuzz::Text(data, size));
    if (!settings) return 0;
    settings->CheckingSettings();
    OmbrixAbTestManager::InitializeCohorts_RemoteGenerating(settings->Cohorts);
    fuzz::Check(OmbrixAbTestManager::HasActiveCohort(), "no cohort was chosen");
    return 0;
}
