/*
 * Answers questions about the app and device from two stores with different owners. State() is a
 * static kept for the whole process and holds the names, the headless flag and the language; Run()
 * comes from EngineOwned and holds what the game asked for. OpenURL uses both, recording the link
 * in the one and reading the headless flag from the other.
 */
#include "platform/device/device.h"

#include <SDL.h>

#include "platform/log/debug.h"
#include "platform/run/engine_owned.h"

namespace platform {
namespace {

struct DeviceState {
    std::string identifier = "com.quilbo.vantor";
    std::string productName = "Vantor";
    bool headless = true;
    // Empty until systemLanguage first needs it. The override is kept apart, so clearing it brings
    // this value back.
    std::optional<SystemLanguage> localeLanguage;
    std::optional<SystemLanguage> languageOverride;
};

// The device as the process finds it and as the launch sets it up (before any engine starts).
DeviceState& State() {
    static DeviceState state;
    return state;
}

// What the game asked of the device in this run.
struct DeviceRun {
    int targetFrameRate = 60;
    std::string lastOpenedURL;
};

DeviceRun& Run() {
    return EngineOwned<DeviceRun>();
}

// The environment's locale (LC_ALL over LC_MESSAGES over LANG), else the first preferred locale
// the system reports ("de" + "DE"); Unknown when there is none.
SystemLanguage ReadLocaleLanguage() {
    // Any non-empty variable settles the answer, even when it maps to nothing: LANG=C alone gives
    // Unknown without asking SDL.
    if (std::string locale = LocaleFromEnvironment(); !locale.empty())
        return SystemLanguageFromLocale(locale);
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return SystemLanguage::Unknown;
    SystemLanguage language = SystemLanguage::Unknown;
    // SDL ends the list with an entry whose language is null, so this also covers an empty list.
    if (locales[0].language) {
        std::string locale = locales[0].language;
        // The country may be null; "pt" with "BR" becomes "pt_BR".
        if (locales[0].country) locale += std::string("_") + locales[0].country;
        language = SystemLanguageFromLocale(locale);
    }
    SDL_free(locales);
    return language;
}

bool IsWebLink(std::string_view url) {
    return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
}

}  // namespace

const std::string& Device::identifier() {
    return State().identifier;
}
const std::string& Device::productName() {
    return State().productName;
}

void Device::SetApplicationInfo(std::string identifier, std::string productName) {
    State().identifier = std::move(identifier);
    State().productName = std::move(productName);
}

SystemLanguage Device::systemLanguage() {
    DeviceState& state = State();
    if (state.languageOverride) return *state.languageOverride;
    // Unknown is stored like any other result, so a failed lookup is not repeated.
    if (!state.localeLanguage) state.localeLanguage = ReadLocaleLanguage();
    return *state.localeLanguage;
}

void Device::OverrideSystemLanguage(std::optional<SystemLanguage> language) {
    State().languageOverride = language;
}

int Device::targetFrameRate() {
    return Run().targetFrameRate;
}
void Device::SetTargetFrameRate(int framesPerSecond) {
    Run().targetFrameRate = framesPerSecond;
}

bool Device::OpenURL(std::string_view url) {
    if (!IsWebLink(url)) {
        Debug::LogError("Refusing to open a link that is not http(s): " + std::string(url));
        return false;
    }
    // Recorded before the attempt, so a link that fails to open is still remembered, while a
    // refused one leaves the previous link in place. The copy also gives SDL a null-terminated
    // string.
    Run().lastOpenedURL = std::string(url);
    if (State().headless) {
        Debug::Log("Headless: link not opened: " + std::string(url));
        return true;
    }
    if (SDL_OpenURL(Run().lastOpenedURL.c_str()) != 0) {
        Debug::LogError(std::string("Could not open the link: ") + SDL_GetError());
        return false;
    }
    return true;
}

const std::string& Device::lastOpenedURL() {
    return Run().lastOpenedURL;
}
void Device::SetHeadless(bool headless) {
    State().headless = headless;
}

}  // namespace platform
