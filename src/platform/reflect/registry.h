// Registration of component and record types, used once per type in its own .cpp:
//
//   VANTOR_REGISTER_COMPONENT(GameManager) {
//       type.Field("CurrentLevel", &GameManager::CurrentLevel);
//       type.Method("StartGame", &GameManager::StartGame);
//   }
//
// Records (configuration assets and the structs they hold) use VANTOR_REGISTER_RECORD, and
// enumerations VANTOR_REGISTER_ENUM(Type, {"Name", 0}, ...) so data may name their values.
#pragma once

#include <string_view>
#include <type_traits>

#include "platform/reflect/json_codec.h"

namespace platform {

namespace detail {
// The result is a view into `name`, so it stays valid only as long as the characters passed in.
std::string_view UnqualifiedName(std::string_view name);

// Converts by the kind the argument holds, then by the target type. The inner tests are `if
// constexpr` because a conversion that does not exist for D must not be compiled at all. On false,
// `out` is left untouched.
template <class A>
bool ConvertArgument(const MethodArgument& argument, A& out) {
    using D = std::decay_t<A>;
    // An int is the one kind that can fill an enumeration. For a bool, anything but zero is true,
    // so 2 gives true.
    if (const int* i = std::get_if<int>(&argument)) {
        if constexpr (std::is_same_v<D, bool>)
            out = *i != 0;
        else if constexpr (std::is_arithmetic_v<D> || std::is_enum_v<D>)
            out = static_cast<D>(*i);
        else
            return false;
        return true;
    }
    // Converting to an integer type drops the fraction: 2.9f arrives as 2.
    if (const float* f = std::get_if<float>(&argument)) {
        if constexpr (std::is_arithmetic_v<D>)
            out = static_cast<D>(*f);
        else
            return false;
        return true;
    }
    if (const bool* b = std::get_if<bool>(&argument)) {
        if constexpr (std::is_arithmetic_v<D>)
            out = static_cast<D>(*b);
        else
            return false;
        return true;
    }
    // Any type constructible from std::string is accepted, not just std::string itself.
    if (const std::string* s = std::get_if<std::string>(&argument)) {
        if constexpr (std::is_constructible_v<D, std::string>)
            out = D(*s);
        else
            return false;
        return true;
    }
    return false;
}
void ReportBadArgument(std::string_view method);
}  // namespace detail

// Collects the fields and methods of T into its TypeInfo as type-erased callables. It holds only a
// reference, so the builder itself can be discarded after the describe function returns.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : _info(info) {}

    // The stored reader casts the void pointer straight back to T, so callers must hand it the
    // address of a T object; no check is possible there.
    template <class F>
    TypeBuilder& Field(const char* name, F T::*member) {
        _info.fields.push_back({name, [member](void* object, const Json& value, ReadContext& context) {
                                    JsonCodec<F>::Read(value, static_cast<T*>(object)->*member, context);
                                }});
        return *this;
    }

    TypeBuilder& Method(const char* name, void (T::*method)()) {
        _info.methods.push_back({name, false, [method](Component& target, const MethodArgument&) {
                                     (static_cast<T&>(target).*method)();
                                 }});
        return *this;
    }

    // Used for methods with one parameter; the `true` stored beside the name marks that, where the
    // overload without parameters stores `false`.
    template <class A>
    TypeBuilder& Method(const char* name, void (T::*method)(A)) {
        // The closure keeps its own copy of the name, because it can run long after the
        // registration call has returned.
        std::string methodName = name;
        _info.methods.push_back(
            {name, true, [method, methodName](Component& target, const MethodArgument& arg) {
                 // The value is held decayed, so a method taking `const std::string&` gets a local
                 // string that lives for the call. An argument that cannot be converted is logged
                 // and the method is not called.
                 std::decay_t<A> value{};
                 if (!detail::ConvertArgument(arg, value)) {
                     detail::ReportBadArgument(methodName);
                     return;
                 }
                 (static_cast<T&>(target).*method)(value);
             }});
        return *this;
    }

    // Inherits the fields and methods registered for B.
    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>);
        // The base is stored as a function and looked up when needed, so B may be registered after
        // T, in whichever order the .cpp files are initialised.
        _info.base = []() -> const TypeInfo* { return &TypeInfoOf<B>(); };
        return *this;
    }

private:
    TypeInfo& _info;
};

template <class T>
bool RegisterComponent(std::string_view name, void (*describe)(TypeBuilder<T>&)) {
    TypeInfo& info = TypeInfoOf<T>();
    info.name = detail::UnqualifiedName(name);
    // Abstract types and those without a default constructor get no `addTo`. They can still be
    // looked up and described, but template loading refuses to add them.
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        info.addTo = [](GameObject& object) -> Component* { return &object.AddComponent<T>(); };
    }
    TypeBuilder<T> builder(info);
    describe(builder);
    Registry::Add(info);
    return true;
}

template <class T>
bool RegisterRecord(std::string_view name, void (*describe)(TypeBuilder<T>&)) {
    TypeInfo& info = TypeInfoOf<T>();
    info.name = detail::UnqualifiedName(name);
    info.isRecord = true;
    TypeBuilder<T> builder(info);
    describe(builder);
    Registry::Add(info);
    return true;
}

// Replaces the whole name list of E, so a second registration of the same enumeration overrides
// the first.
template <class E>
bool RegisterEnum(std::initializer_list<std::pair<std::string, int>> names) {
    EnumNamesOf<E>().assign(names.begin(), names.end());
    return true;
}

}  // namespace platform

// Two steps are needed: operands of ## are not expanded, so pasting directly would produce a name
// ending in the text __LINE__ rather than the number.
#define VANTOR_REFLECT_CONCAT_INNER(a, b) a##b
#define VANTOR_REFLECT_CONCAT(a, b) VANTOR_REFLECT_CONCAT_INNER(a, b)

#define VANTOR_REGISTER_TYPE_WITH(Registrar, Type, Id)                                            \
    static void VANTOR_REFLECT_CONCAT(VantorDescribe_, Id)(::platform::TypeBuilder<Type> & type); \
    [[maybe_unused]] static const bool VANTOR_REFLECT_CONCAT(vantorRegistered_, Id) =             \
        ::platform::Registrar<Type>(#Type, &VANTOR_REFLECT_CONCAT(VantorDescribe_, Id));          \
    static void VANTOR_REFLECT_CONCAT(VantorDescribe_,                                            \
                                      Id)([[maybe_unused]] ::platform::TypeBuilder<Type> & type)

#define VANTOR_REGISTER_COMPONENT(Type) VANTOR_REGISTER_TYPE_WITH(RegisterComponent, Type, __LINE__)
#define VANTOR_REGISTER_RECORD(Type) VANTOR_REGISTER_TYPE_WITH(RegisterRecord, Type, __LINE__)
// Variadic because the preprocessor splits arguments at commas inside braces, as in {"Name", 0}.
#define VANTOR_REGISTER_ENUM(Type, ...)                                                         \
    [[maybe_unused]] static const bool VANTOR_REFLECT_CONCAT(vantorEnumRegistered_, __LINE__) = \
        ::platform::RegisterEnum<Type>({__VA_ARGS__})
