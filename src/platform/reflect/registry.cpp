/*
 * Supplies the non-template helpers that registry.h's templates call to shorten names and report
 * bad arguments.
 */
#include "platform/reflect/registry.h"

#include <string>

#include "platform/log/debug.h"

namespace platform::detail {

// Cuts after the last "::": "game::ui::Panel" gives "Panel".
std::string_view UnqualifiedName(std::string_view name) {
    std::size_t colon = name.rfind("::");
    return colon == std::string_view::npos ? name : name.substr(colon + 2);
}

void ReportBadArgument(std::string_view method) {
    Debug::LogError("Bound method '" + std::string(method) + "' received an argument of the wrong kind");
}

}  // namespace platform::detail
