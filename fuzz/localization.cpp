// A localisation file (text/localization_<language>.json) as the boot loads it, then looked up.
#include "platform/app/engine.h"
#include "services/ombrix_localization.h"
#include "support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Start();
    fuzz::NewRun();
    // The path follows the current system language, so the input takes the place of any file of
    // that name in the scratch copy of the resources. It has to be written before Initialize for
    // the boot to see it.
    const std::string path =
        "text/" + OmbrixLocalization::GetPathToLocalization(OmbrixLocalization::GetCurrentSystemLang()) +
        ".json";
    fuzz::WriteResource(path, fuzz::Text(data, size));
    OmbrixLocalization::Initialize([](const std::string&) {});
    for (const char* key : {LocalizationKeys::LEVEL, LocalizationKeys::GDPR_TITLE_FORMAT, ""})
        OmbrixLocalization::GetLocalizationText(key);
    return 0;
}
