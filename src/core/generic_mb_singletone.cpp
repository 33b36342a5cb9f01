/*
 * Turns a type into readable text and writes the log lines with which the scene singletons report
 * a registration or a duplicate.
 */
#include "core/generic_mb_singletone.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "platform/log/debug.h"

namespace singleton_detail {

std::string Demangle(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its text with malloc, so the pointer releases it with free. If it
    // fails, the raw type name is returned instead.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

void LogSceneSingletonCreated(const std::string& typeName) {
    platform::Debug::Log("GenericMBSingletone: new instance created. type=" + typeName);
}

void LogSceneSingletonDuplicate(const std::string& typeName, const platform::GameObject& duplicate) {
    platform::Debug::LogError(
        "Dublicated singleton was automatically destroyed. You should have only one singleton of each type "
        "on "
        "the scene. Destroyed singleton: " +
        typeName + " on object " + duplicate.name);
}

}  // namespace singleton_detail
