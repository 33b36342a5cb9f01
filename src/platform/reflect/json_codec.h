// Reading C++ values from JSON data: numbers, texts, vectors, colours, enumerations (by number
// or by registered name), lists, records of registered fields, object references ("@Path"),
// template and asset references, and scene-bound event listeners. A value of the wrong shape
// logs an error naming the source and field and leaves the field at its C++ default.
#pragma once

#include <cmath>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/event/event.h"
#include "platform/object/game_object.h"
#include "platform/object/math.h"
#include "platform/object/type_info.h"
#include "platform/reflect/json_codec_fwd.h"
#include "platform/reflect/read_context.h"
#include "platform/reflect/template_ref.h"

namespace platform {

// Reads every member of `value` into the registered fields of `type`; unknown members are errors.
void ReadRecord(const TypeInfo& type, void* object, const Json& value, ReadContext& context,
                std::initializer_list<std::string_view> skipMembers = {});

// The static inside a template gives one list for each enumeration type. It starts empty, so until
// names are added only numbers can be read for that type.
template <class E>
std::vector<std::pair<std::string, int>>& EnumNamesOf() {
    static std::vector<std::pair<std::string, int>> names;
    return names;
}

// Loads (cached) and reads a configuration asset of type T; null and an error when it fails.
std::shared_ptr<void> LoadAssetErased(std::string_view path, const TypeInfo& type,
                                      std::shared_ptr<void> (*create)(), ReadContext* context);

// The lambda captures nothing, so it converts to the plain function pointer that LoadAssetErased
// takes. It creates a T, which is what makes the cast back from the erased pointer valid. After a
// failed load the reference holds a null object together with the requested path.
template <class T>
AssetRef<T> LoadAsset(std::string_view path, ReadContext* context = nullptr) {
    auto created = LoadAssetErased(
        path, TypeInfoOf<T>(), []() -> std::shared_ptr<void> { return std::make_shared<T>(); }, context);
    return AssetRef<T>(std::static_pointer_cast<T>(created), std::string(path));
}

// Fallback for types without a reader of their own: enumerations, and classes whose fields are
// registered.
template <class T, class Enable>
struct JsonCodec {
    static void Read(const Json& value, T& out, ReadContext& context) {
        if constexpr (std::is_enum_v<T>) {
            if (value.is_number_integer()) {
                // A number is cast as it stands, whether or not a name is registered for it.
                out = static_cast<T>(value.get<int>());
                return;
            }
            if (value.is_string()) {
                // Names are compared exactly, and the first match wins if a name was added twice.
                for (const auto& [name, number] : EnumNamesOf<T>()) {
                    if (name == value.get_ref<const std::string&>()) {
                        out = static_cast<T>(number);
                        return;
                    }
                }
                context.Error("unknown enumeration name '" + value.get<std::string>() + "'");
                return;
            }
            context.Error("expected an enumeration number or name");
        } else {
            // Stops the build for types such as raw pointers, which would otherwise fail less
            // clearly inside ReadRecord.
            static_assert(std::is_class_v<T>, "no JSON reader for this field type");
            ReadRecord(TypeInfoOf<T>(), &out, value, context);
        }
    }
};

// Whole numbers count as well: 0 is false and any other value true. 1.0 is rejected because JSON
// stores it as a floating-point number.
template <>
struct JsonCodec<bool> {
    static void Read(const Json& value, bool& out, ReadContext& context) {
        if (value.is_boolean())
            out = value.get<bool>();
        else if (value.is_number_integer())
            out = value.get<int>() != 0;
        else
            context.Error("expected true or false");
    }
};

// The enable_if yields void, matching the default second parameter of JsonCodec, and that is how
// JsonCodec<int> or JsonCodec<float> selects this reader.
template <class N>
struct JsonCodec<N, std::enable_if_t<std::is_arithmetic_v<N> && !std::is_same_v<N, bool>>> {
    static void Read(const Json& value, N& out, ReadContext& context) {
        if (!value.is_number()) {
            context.Error("expected a number");
            return;
        }
        if constexpr (std::is_integral_v<N>) {
            // A whole-number field refuses 2.5, and 2.0 as well, rather than cutting off the
            // fraction. A floating-point field accepts 2.
            if (!value.is_number_integer()) {
                context.Error("expected a whole number");
                return;
            }
            out = value.get<N>();
        } else {
            out = value.get<N>();
        }
    }
};

// Null empties the text. Numbers are not converted to text but reported.
template <>
struct JsonCodec<std::string> {
    static void Read(const Json& value, std::string& out, ReadContext& context) {
        if (value.is_string())
            out = value.get<std::string>();
        else if (value.is_null())
            out.clear();
        else
            context.Error("expected a text");
    }
};

namespace detail {
// Reads N floats from a list of exactly N numbers or from an object with x, y, z, w members. The
// object form changes only the members it finds as numbers: with out holding 1, 5, 3, the data
// {"y": 2} gives 1, 2, 3. On false, out may already hold the first few list values, so callers
// pass a local copy and store it only on true.
template <int N>
bool ReadFloats(const Json& value, float (&out)[N], ReadContext& context) {
    // Four names limit the object form to N of at most 4.
    static const char* const kNames[] = {"x", "y", "z", "w"};
    if (value.is_array() && value.size() == N) {
        for (int i = 0; i < N; ++i) {
            // Leaves the loop for the shared error at the end.
            if (!value[i].is_number()) break;
            out[i] = value[i].get<float>();
            if (i == N - 1) return true;
        }
    } else if (value.is_object()) {
        for (int i = 0; i < N; ++i) {
            auto it = value.find(kNames[i]);
            if (it != value.end() && it->is_number()) out[i] = it->get<float>();
        }
        return true;
    }
    context.Error("expected " + std::to_string(N) + " numbers");
    return false;
}
}  // namespace detail

template <>
struct JsonCodec<Vector2> {
    static void Read(const Json& value, Vector2& out, ReadContext& context) {
        // Starts from the current value so that components missing from an object keep it.
        float v[2] = {out.x, out.y};
        if (detail::ReadFloats<2>(value, v, context)) out = {v[0], v[1]};
    }
};

template <>
struct JsonCodec<Vector3> {
    static void Read(const Json& value, Vector3& out, ReadContext& context) {
        float v[3] = {out.x, out.y, out.z};
        if (detail::ReadFloats<3>(value, v, context)) out = {v[0], v[1], v[2]};
    }
};

template <>
struct JsonCodec<Vector4> {
    static void Read(const Json& value, Vector4& out, ReadContext& context) {
        float v[4] = {out.x, out.y, out.z, out.w};
        if (detail::ReadFloats<4>(value, v, context)) out = {v[0], v[1], v[2], v[3]};
    }
};

// Rotations are written as Euler angles in degrees, [x, y, z].
template <>
struct JsonCodec<Quaternion> {
    static void Read(const Json& value, Quaternion& out, ReadContext& context) {
        // Starts from zero angles, not from the current rotation: {"y": 90} means 0, 90, 0 and
        // replaces the old rotation entirely.
        float v[3] = {0, 0, 0};
        if (detail::ReadFloats<3>(value, v, context)) out = math::Euler(v[0], v[1], v[2]);
    }
};

// Colours: [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct JsonCodec<Color> {
    static void Read(const Json& value, Color& out, ReadContext& context);
};

// Replaces the whole list, but only when the value is a list; otherwise the old elements stay. An
// element that fails to read stays in place with its default value, so indices still match the
// data.
template <class T>
struct JsonCodec<std::vector<T>> {
    static void Read(const Json& value, std::vector<T>& out, ReadContext& context) {
        if (!value.is_array()) {
            context.Error("expected a list");
            return;
        }
        // Clearing first makes resize build every element anew, so no old value shows through
        // where the data leaves a field out.
        out.clear();
        // The full size is set before any element is read because element readers may defer fixups
        // that hold the address of out[i]. Growing the list during the loop would move the
        // elements and leave those addresses dangling.
        out.resize(value.size());
        for (std::size_t i = 0; i < value.size(); ++i) {
            FieldScope scope(context, "[" + std::to_string(i) + "]");
            JsonCodec<T>::Read(value[i], out[i], context);
        }
    }
};

namespace detail {
// Gives the text after '@' in path. False means null, which is silent, or a malformed value, which
// has been reported.
bool ParseReference(const Json& value, std::string& path, ReadContext& context);
void ReportMissingReference(ReadContext& context, const std::string& path, std::string_view what);
}  // namespace detail

// Reads in two phases. The path is parsed now, while the lookup is deferred, so a field may name
// an object that does not exist yet.
template <class T>
struct JsonCodec<Ref<T>> {
    static void Read(const Json& value, Ref<T>& out, ReadContext& context) {
        std::string path;
        if (!detail::ParseReference(value, path, context)) {
            out = nullptr;
            return;
        }
        // The path is copied, but the field is captured by reference: it must stay alive at the
        // same address until the deferred fixups have run.
        context.Defer([&out, path](const ReferenceResolver& resolver, ReadContext& fixupContext) {
            GameObject* object = resolver.Find(path);
            // When no object is found, the field keeps the value it had before.
            if (!object) {
                detail::ReportMissingReference(fixupContext, path, "object");
                return;
            }
            // An object and its transform are taken directly; other types are looked up among the
            // object's components.
            if constexpr (std::is_same_v<T, GameObject>) {
                out = object;
            } else if constexpr (std::is_same_v<T, Transform>) {
                out = &object->transform();
            } else {
                T* component = object->GetComponent<T>();
                if (!component)
                    detail::ReportMissingReference(fixupContext, path, "component of the field's type");
                // A missing component is reported and the field becomes null.
                out = component;
            }
        });
    }
};

template <>
struct JsonCodec<TemplateRef> {
    static void Read(const Json& value, TemplateRef& out, ReadContext& context);
};

// Null clears the reference, a text loads a shared cached asset, and an object is read in place as
// an asset belonging to this field.
template <class T>
struct JsonCodec<AssetRef<T>> {
    static void Read(const Json& value, AssetRef<T>& out, ReadContext& context) {
        if (value.is_null()) {
            out = {};
        } else if (value.is_string()) {
            std::string path = value.get<std::string>();
            // The prefix is optional; its length is 6 characters.
            if (path.rfind("asset:", 0) == 0) path = path.substr(6);
            out = LoadAsset<T>(path, &context);
        } else if (value.is_object()) {
            // An inline asset bypasses the cache and is given no path. Its errors go to the
            // enclosing context, so they name the outer source and field.
            auto asset = std::make_shared<T>();
            ReadRecord(TypeInfoOf<T>(), asset.get(), value, context);
            out = AssetRef<T>(asset);
        } else {
            context.Error("expected \"asset:path\" or an inline object");
        }
    }
};

namespace detail {
// Finds the bound method "Name" (or "Type.Name") on one of the object's components.
bool FindBoundMethod(GameObject& object, std::string_view method, Component*& target,
                     const MethodInfo*& info);
// On success targetPath and method are filled; argument changes only if the entry has one of a
// supported kind. On false the problem has been reported.
bool ParseListener(const Json& entry, std::string& targetPath, std::string& method, MethodArgument& argument,
                   ReadContext& context);

// An event without arguments passes on an empty value.
inline MethodArgument ToArgument() {
    return MethodArgument();
}

// Packs the arguments an event was raised with into the single value a bound method receives. Only
// one argument can be carried: with two or more the result is empty, as it is for a type that fits
// none of the cases.
template <class A, class... Rest>
MethodArgument ToArgument(A arg, Rest...) {
    using D = std::decay_t<A>;
    // The bool case must come before the integral one, since bool is an integral type too and
    // would turn into an int. Enumerations are passed as their number, and a double is narrowed to
    // float.
    if constexpr (sizeof...(Rest) > 0)
        return MethodArgument();
    else if constexpr (std::is_same_v<D, bool>)
        return MethodArgument(arg);
    else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>)
        return MethodArgument(static_cast<int>(arg));
    else if constexpr (std::is_floating_point_v<D>)
        return MethodArgument(static_cast<float>(arg));
    else if constexpr (std::is_convertible_v<D, std::string>)
        return MethodArgument(std::string(arg));
    else
        return MethodArgument();
}
}  // namespace detail

// A list of {"target": "@Path", "method": "Name", "argument": value}: scene-bound listeners.
template <class... Args>
struct JsonCodec<Event<Args...>> {
    // Adds to the listeners already in out instead of replacing them. An entry that cannot be
    // parsed is skipped and the others are still bound.
    static void Read(const Json& value, Event<Args...>& out, ReadContext& context) {
        if (!value.is_array()) {
            context.Error("expected a list of listeners");
            return;
        }
        for (std::size_t i = 0; i < value.size(); ++i) {
            FieldScope scope(context, "[" + std::to_string(i) + "]");
            std::string path, method;
            MethodArgument argument;
            if (!detail::ParseListener(value[i], path, method, argument, context)) continue;
            // Target and method are looked up once the objects can be resolved. Path, method and
            // argument are copied because the locals end with this loop pass, while out is
            // captured by reference and must stay at its address until then.
            context.Defer(
                [&out, path, method, argument](const ReferenceResolver& resolver, ReadContext& fixup) {
                    GameObject* object = resolver.Find(path);
                    Component* target = nullptr;
                    const MethodInfo* info = nullptr;
                    if (!object) {
                        detail::ReportMissingReference(fixup, path, "listener target");
                        return;
                    }
                    if (!detail::FindBoundMethod(*object, method, target, info)) {
                        fixup.Error("no component of '" + path + "' has a bound method '" + method + "'");
                        return;
                    }
                    // The listener holds a Ref instead of the raw pointer and asks it again at
                    // each call, so the event does nothing when the Ref yields no component.
                    Ref<Component> targetRef(target);
                    out.AddPersistentListener([targetRef, info, argument](Args... args) {
                        Component* receiver = targetRef.get();
                        if (!receiver) return;
                        // A value from the data takes precedence over what the event carries. With
                        // "argument": 2, raising the event with 5 passes 2; without it, 5 is
                        // passed.
                        bool fromData = !std::holds_alternative<std::monostate>(argument);
                        info->invoke(*receiver, fromData ? argument : detail::ToArgument(args...));
                    });
                });
        }
    }
};

}  // namespace platform
