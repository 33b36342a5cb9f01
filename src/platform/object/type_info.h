// Run-time descriptions of component and record types: their data fields (read from JSON
// templates and assets) and their bindable methods (called from scene-bound events, animation
// events and SendMessage). Each type describes itself once, in its own .cpp, with the
// VANTOR_REGISTER_* macros of reflect/registry.h.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace platform {

class Component;
class GameObject;
class ReadContext;

// The argument a bound method receives from data or from an event with one argument.
using MethodArgument = std::variant<std::monostate, int, float, bool, std::string>;

struct FieldInfo {
    std::string name;
    std::function<void(void* object, const nlohmann::json& value, ReadContext& context)> read;
};

struct MethodInfo {
    std::string name;
    bool takesArgument = false;
    std::function<void(Component& target, const MethodArgument& argument)> invoke;
};

struct TypeInfo {
    std::string name;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    const TypeInfo* (*base)() = nullptr;
    Component* (*addTo)(GameObject& object) = nullptr;
    // Creates a default record and reads it (assets); null for components.
    bool isRecord = false;

    // Own fields first, then the bases'.
    const FieldInfo* FindField(std::string_view fieldName) const;
    const MethodInfo* FindMethod(std::string_view methodName) const;
};

template <class T>
TypeInfo& TypeInfoOf() {
    static TypeInfo info;
    return info;
}

class Registry {
public:
    static void Add(TypeInfo& info);
    static const TypeInfo* FindComponent(std::string_view name);
    static const TypeInfo* FindRecord(std::string_view name);
    static std::vector<const TypeInfo*> Components();
};

}  // namespace platform
