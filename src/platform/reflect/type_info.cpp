/*
 * Looks up fields and methods by name along a type's base chain, and keeps the process-wide tables
 * that map names to component and record descriptions. Add files a description under one of two
 * tables by its isRecord flag, and the Find calls search the matching table.
 */
#include "platform/reflect/type_info.h"

#include <map>

#include "platform/log/debug.h"
#include "platform/reflect/registry.h"

namespace platform {
namespace {

struct RegistryState {
    std::map<std::string, TypeInfo*, std::less<>> components;
    std::map<std::string, TypeInfo*, std::less<>> records;
};

RegistryState& State() {
    // Built on first use, so Add works even when called from static initialisers in other source
    // files, whose order is unspecified.
    static RegistryState state;
    return state;
}

}  // namespace

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    // The search goes from derived to base, so a field in the nearer type hides one of the same
    // name further up.
    for (const TypeInfo* type = this; type; type = type->base ? type->base() : nullptr) {
        for (const auto& field : type->fields) {
            if (field.name == fieldName) return &field;
        }
    }
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view methodName) const {
    for (const TypeInfo* type = this; type; type = type->base ? type->base() : nullptr) {
        for (const auto& method : type->methods) {
            if (method.name == methodName) return &method;
        }
    }
    return nullptr;
}

void Registry::Add(TypeInfo& info) {
    auto& map = info.isRecord ? State().records : State().components;
    // Stores the address, so info must outlive the registry; a second type with the same name
    // replaces the first.
    map[info.name] = &info;
}

const TypeInfo* Registry::FindComponent(std::string_view name) {
    auto& map = State().components;
    auto it = map.find(name);
    return it == map.end() ? nullptr : it->second;
}

const TypeInfo* Registry::FindRecord(std::string_view name) {
    auto& map = State().records;
    auto it = map.find(name);
    return it == map.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> Registry::Components() {
    std::vector<const TypeInfo*> result;
    for (const auto& [name, info] : State().components) result.push_back(info);
    return result;
}

namespace detail {

std::string_view UnqualifiedName(std::string_view name) {
    // "game::ui::Panel" gives "Panel"; a name without "::" comes back whole.
    std::size_t colon = name.rfind("::");
    return colon == std::string_view::npos ? name : name.substr(colon + 2);
}

void ReportBadArgument(std::string_view method) {
    Debug::LogError("Bound method '" + std::string(method) + "' received an argument of the wrong kind");
}

}  // namespace detail
}  // namespace platform
