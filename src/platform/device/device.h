// Device and app information, and the few system calls the game makes: the device language
// (system_language.h), the app's identifier and product name, the target frame rate, and
// opening a link in the system browser (through SDL's own call, never a shell).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/device/system_language.h"

namespace platform {

class Device {
public:
    static const std::string& identifier();
    static const std::string& productName();
    static void SetApplicationInfo(std::string identifier, std::string productName);

    // The system locale's language (read once per process), or the override while one is set.
    static SystemLanguage systemLanguage();
    static void OverrideSystemLanguage(std::optional<SystemLanguage> language);

    static int targetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);

    // Opens the link with the system's handler; false (and an error) for a link that is not
    // http(s) or when no handler could take it. Headless runs record the link instead.
    static bool OpenURL(std::string_view url);
    static const std::string& lastOpenedURL();
    static void SetHeadless(bool headless);
};

}  // namespace platform
