/*
 * Fills C++ objects from JSON where the field types are known only at run time, and parses
 * colours, template references, object references and event listeners. ReadRecord drives the work
 * by handing each JSON member to the read function of the registered field with that name.
 * Problems are reported to the ReadContext and reading goes on with the next member, so one load
 * can report several errors. Object references are only cut down to a path here; finding the
 * object is a later step. Configuration assets go through an engine-owned cache, so repeated loads
 * share one object.
 */
#include "platform/reflect/json_codec.h"

#include <map>

#include "platform/log/debug.h"
#include "platform/reflect/template.h"
#include "platform/resources/resources.h"
#include "platform/run/engine_owned.h"

namespace platform {

// The object must be an instance of what type describes, because the field readers receive it
// untyped. Names in skipMembers are passed over silently instead of being reported as unknown.
void ReadRecord(const TypeInfo& type, void* object, const Json& value, ReadContext& context,
                std::initializer_list<std::string_view> skipMembers) {
    if (!value.is_object()) {
        context.Error("expected an object of fields for '" + type.name + "'");
        return;
    }
    // The loop follows the data, not the registered fields, so a field the data does not mention
    // keeps its present value.
    for (const auto& [name, member] : value.items()) {
        bool skipped = false;
        for (std::string_view skip : skipMembers) skipped = skipped || name == skip;
        if (skipped) continue;
        const FieldInfo* field = type.FindField(name);
        if (!field) {
            context.Error("'" + (type.name.empty() ? std::string("record") : type.name) + "' has no field '" +
                          name + "'");
            continue;
        }
        FieldScope scope(context, name);
        field->read(object, member, context);
    }
}

namespace {

// Writes out only once every digit has parsed, so a bad text leaves the colour as it was.
// "#FF8000" gives 1, 128/255 (about 0.502), 0 and the preset alpha of 1.
bool ParseHexColor(std::string_view text, Color& out) {
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    float channels[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        unsigned value = 0;
        // Pair i occupies characters 1 + 2i and 2 + 2i, just after the '#'.
        for (std::size_t digit = 1 + i * 2; digit < 3 + i * 2; ++digit) {
            char c = text[digit];
            unsigned nibble;
            if (c >= '0' && c <= '9')
                nibble = static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f')
                nibble = static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                nibble = static_cast<unsigned>(c - 'A' + 10);
            else
                return false;
            value = value * 16 + nibble;
        }
        channels[i] = static_cast<float>(value) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

}  // namespace

void JsonCodec<Color>::Read(const Json& value, Color& out, ReadContext& context) {
    if (value.is_string()) {
        if (!ParseHexColor(value.get_ref<const std::string&>(), out))
            context.Error("expected a colour \"#RRGGBB\"");
        return;
    }
    if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
        // Alpha starts at 1 for the three-channel form. Channels are collected here first so that
        // a non-number later in the list cannot leave out half changed. Values are not clamped.
        float channels[4] = {1, 1, 1, 1};
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (!value[i].is_number()) {
                context.Error("expected colour channels as numbers");
                return;
            }
            channels[i] = value[i].get<float>();
        }
        out = {channels[0], channels[1], channels[2], channels[3]};
        return;
    }
    context.Error("expected a colour [r, g, b, a] or \"#RRGGBB\"");
}

void JsonCodec<TemplateRef>::Read(const Json& value, TemplateRef& out, ReadContext& context) {
    if (value.is_null()) {
        out = TemplateRef();
        return;
    }
    if (!value.is_string()) {
        context.Error("expected \"template:path\"");
        return;
    }
    std::string path = value.get<std::string>();
    // The prefix is optional; its length is 9 characters.
    if (path.rfind("template:", 0) == 0) path = path.substr(9);
    if (path.empty()) {
        out = TemplateRef();
        return;
    }
    auto loaded = Template::Load(path);
    if (!loaded) {
        context.Error("template '" + path + "' could not be loaded");
        // After a failed load the reference is still built from the path, unlike the null and
        // empty cases, which give a default one.
        out = TemplateRef(path);
        return;
    }
    out = TemplateRef(loaded);
}

namespace detail {

bool ParseReference(const Json& value, std::string& path, ReadContext& context) {
    // Null is a valid way to write "no object", so it returns false without an error.
    if (value.is_null()) return false;
    if (!value.is_string() || value.get_ref<const std::string&>().rfind('@', 0) != 0) {
        context.Error("expected an object reference \"@Path\"");
        return false;
    }
    path = value.get<std::string>().substr(1);
    return true;
}

void ReportMissingReference(ReadContext& context, const std::string& path, std::string_view what) {
    context.Error("reference '@" + path + "' names no " + std::string(what));
}

// Accepts "Open" or "Door.Open", split at the first dot. Both outputs are written only on success.
bool FindBoundMethod(GameObject& object, std::string_view method, Component*& target,
                     const MethodInfo*& info) {
    std::string_view typeName;
    std::size_t dot = method.find('.');
    if (dot != std::string_view::npos) {
        typeName = method.substr(0, dot);
        method = method.substr(dot + 1);
    }
    for (const auto& component : object.components()) {
        if (!component->Type() || !component->IsAlive()) continue;
        // With a type name, only the component that GetComponent returns for it can match. Without
        // one, the first live component in list order that has the method wins.
        if (!typeName.empty() && object.GetComponent(typeName) != component.get()) continue;
        if (const MethodInfo* found = component->Type()->FindMethod(method)) {
            target = component.get();
            info = found;
            return true;
        }
    }
    return false;
}

bool ParseListener(const Json& entry, std::string& targetPath, std::string& method, MethodArgument& argument,
                   ReadContext& context) {
    if (!entry.is_object()) {
        context.Error("expected a listener {\"target\": \"@Path\", \"method\": \"Name\"}");
        return false;
    }
    auto target = entry.find("target");
    auto name = entry.find("method");
    // The checks run left to right, so the iterators are dereferenced only after both members are
    // known to exist.
    if (target == entry.end() || name == entry.end() || !name->is_string() ||
        !ParseReference(*target, targetPath, context)) {
        context.Error("a listener needs \"target\": \"@Path\" and \"method\"");
        return false;
    }
    method = name->get<std::string>();
    auto value = entry.find("argument");
    // Leaving argument untouched tells the caller that the data fixed no value.
    if (value == entry.end()) return true;
    // Whole numbers are tested before numbers in general, because is_number also accepts them: 3
    // arrives as an int, 3.5 as a float.
    if (value->is_boolean())
        argument = value->get<bool>();
    else if (value->is_number_integer())
        argument = value->get<int>();
    else if (value->is_number())
        argument = value->get<float>();
    else if (value->is_string())
        argument = value->get<std::string>();
    else
        context.Error("a listener argument must be a number, a text or true/false");
    return true;
}

}  // namespace detail

namespace {
// The type is part of the key, so one path read as two types gives two separate objects. Types are
// told apart by the address of their TypeInfo.
struct AssetCacheKey {
    std::string path;
    const TypeInfo* type;
    bool operator<(const AssetCacheKey& other) const {
        return path != other.path ? path < other.path : type < other.type;
    }
};

using AssetCacheMap = std::map<AssetCacheKey, std::shared_ptr<void>>;

AssetCacheMap& AssetCache() {
    return EngineOwned<AssetCacheMap>();
}
}  // namespace

// The object is created through a function pointer because its type is erased here. Without a
// context, a failed load returns null and reports nothing from this function.
std::shared_ptr<void> LoadAssetErased(std::string_view path, const TypeInfo& type,
                                      std::shared_ptr<void> (*create)(), ReadContext* context) {
    AssetCacheKey key{std::string(path), &type};
    auto& cache = AssetCache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    const Json* json = Resources::LoadJson(path);
    // A failure is not cached, so the next request tries the load again.
    if (!json) {
        if (context) context->Error("asset '" + std::string(path) + "' could not be loaded");
        return nullptr;
    }
    std::shared_ptr<void> asset = create();
    // A context of its own makes errors inside the asset name the asset's path rather than the
    // data that refers to it.
    ReadContext assetContext{std::string(path)};
    ReadRecord(type, asset.get(), *json, assetContext);
    cache[key] = asset;
    return asset;
}

}  // namespace platform
