/*
 * Keeps two tables from name to type description, one for components and one for records, and
 * searches a description's fields and methods by name. Add picks the table by isRecord, and the
 * finders return the stored pointer or null.
 */
#include "platform/object/type_info.h"

#include <map>
#include <string>

namespace platform {
namespace {

struct RegistryState {
    std::map<std::string, TypeInfo*, std::less<>> components;
    std::map<std::string, TypeInfo*, std::less<>> records;
};

// Constructed on the first call, so even a caller running during static initialisation finds the
// maps ready.
RegistryState& State() {
    static RegistryState state;
    return state;
}

}  // namespace

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    // The search starts at the derived type, so its field hides a base's field of the same name.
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
    // Stores the address, so info must outlive its entry; a repeated name replaces the earlier
    // one.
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

}  // namespace platform
