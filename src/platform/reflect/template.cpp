/*
 * Turns JSON descriptions into object trees in a scene. Objects are created in a constructing
 * state, then given properties, components and children, while references to other objects are put
 * off in a ReadContext until the tree they point into exists. Only after those are resolved is the
 * tree activated, so component lifecycle code sees finished objects. Nested templates go through
 * the same builder with a context of their own. Faults are logged and the faulty part is skipped,
 * leaving the rest to be built. Parsed templates are shared through a cache keyed by resource
 * path.
 */
#include "platform/reflect/template.h"

#include <map>

#include "platform/log/debug.h"
#include "platform/object/layers.h"
#include "platform/object/scene_manager.h"
#include "platform/reflect/json_codec.h"
#include "platform/resources/resources.h"
#include "platform/run/engine_owned.h"

namespace platform {
namespace {

// Limits templates within templates, not the depth of children. A template that contains itself
// would otherwise recurse without end.
constexpr int kMaxNesting = 16;

using TemplateCacheMap = std::map<std::string, std::shared_ptr<const Template>, std::less<>>;

TemplateCacheMap& TemplateCache() {
    return EngineOwned<TemplateCacheMap>();
}

// Resolves references inside one template: paths start below the root, so the root's own name is
// not part of them.
class TreeResolver final : public ReferenceResolver {
public:
    explicit TreeResolver(GameObject& root) : _root(root) {}
    GameObject* Find(std::string_view path) const override {
        if (path.empty() || path == ".") return &_root;
        Transform* found = _root.transform().Find(path);
        return found ? &found->gameObject() : nullptr;
    }

private:
    GameObject& _root;
};

// Resolves references across a scene, where the first path segment picks a root object. It keeps a
// reference to the caller's list, which must outlive it.
class SceneResolver final : public ReferenceResolver {
public:
    explicit SceneResolver(const std::vector<GameObject*>& roots) : _roots(roots) {}
    GameObject* Find(std::string_view path) const override {
        // "Gui/MainPanel" splits into the root "Gui" and the path "MainPanel" below it. Without a
        // slash, `substr(0, npos)` takes the whole path as the root name.
        std::size_t slash = path.find('/');
        std::string_view rootName = path.substr(0, slash);
        for (GameObject* root : _roots) {
            if (root->name != rootName) continue;
            if (slash == std::string_view::npos) return root;
            // Roots may share a name: if the rest of the path is not found under this one, the
            // search goes on to the next.
            Transform* found = root->transform().Find(path.substr(slash + 1));
            if (found) return &found->gameObject();
        }
        return nullptr;
    }

private:
    const std::vector<GameObject*>& _roots;
};

// Builds nodes recursively into one scene. BuildNode and BuildInstance call each other for nested
// templates, and the nesting depth is kept in the builder so that it counts across all of them.
class TreeBuilder {
public:
    explicit TreeBuilder(Scene& scene) : _scene(scene) {}

    // Builds the tree and resolves its references; the lifecycle waits for ActivateConstructed.
    GameObject* BuildTree(const Json& node, Transform* parent, ReadContext& context) {
        GameObject* root = BuildNode(node, parent, context);
        if (root) context.ResolveDeferred(TreeResolver(*root));
        return root;
    }

    // Builds one node and everything below it, but leaves its references deferred in `context`, so
    // the caller decides which resolver they use. Returns null when the node is not an object or
    // its template fails; its children are then skipped as well.
    GameObject* BuildNode(const Json& node, Transform* parent, ReadContext& context) {
        if (!node.is_object()) {
            context.Error("an object description must be a JSON object");
            return nullptr;
        }
        GameObject* object = nullptr;
        bool isInstance = node.contains("template");
        if (isInstance) {
            // The nested tree is complete before the node's own data is applied, so this node's
            // properties override those of the template's root and its children are added to the
            // ones the template brought.
            object = BuildInstance(node, parent, context);
            if (!object) return nullptr;
        } else {
            // A name that is not a text is reported with the other properties.
            auto name = node.find("name");
            bool named = name != node.end() && name->is_string();
            object = &_scene.CreateConstructing(named ? name->get<std::string>() : std::string("GameObject"),
                                                parent);
        }
        ApplyProperties(node, *object, context);
        ApplyComponents(node, *object, isInstance, context);
        if (auto children = node.find("children"); children != node.end()) {
            if (!children->is_array()) {
                context.Error("\"children\" must be a list");
            } else {
                // A child that fails returns null and has already been reported, so its siblings
                // are still built.
                for (const Json& child : *children) BuildNode(child, &object->transform(), context);
            }
        }
        return object;
    }

private:
    GameObject* BuildInstance(const Json& node, Transform* parent, ReadContext& context) {
        const Json& reference = node["template"];
        std::string path = reference.is_string() ? reference.get<std::string>() : std::string();
        // An optional "template:" prefix, nine characters long, is dropped: "template:prefabs/bot"
        // loads "prefabs/bot".
        if (path.rfind("template:", 0) == 0) path = path.substr(9);
        // Sixteen levels may be open at once; the seventeenth is refused. Every way out must undo
        // the increment, or later sibling instances would start too deep.
        if (++_depth > kMaxNesting) {
            --_depth;
            context.Error("templates nest deeper than " + std::to_string(kMaxNesting) + " levels at '" +
                          path + "'");
            return nullptr;
        }
        // The shared pointer keeps the description alive while it is read, even if the cache is
        // cleared meanwhile.
        auto nested = Template::Load(path);
        GameObject* instance = nullptr;
        if (!nested) {
            context.Error("template '" + path + "' could not be loaded");
        } else {
            // A separate context makes errors name the nested template, and makes its "@"
            // references resolve against its own root instead of the outer tree.
            ReadContext nestedContext(nested->path());
            instance = BuildTree(nested->json(), parent, nestedContext);
        }
        --_depth;
        return instance;
    }

    // Applies only the properties present in the node. On an instance, an absent property
    // therefore keeps the value the nested template gave it.
    void ApplyProperties(const Json& node, GameObject& object, ReadContext& context) {
        static const char* const kKnown[] = {"name",     "tag",   "layer",      "active",   "position",
                                             "rotation", "scale", "components", "children", "template"};
        // A misspelt key is reported here; the known keys that are handled elsewhere, such as
        // "components", must stay in the list too.
        for (const auto& [key, value] : node.items()) {
            bool known = false;
            for (const char* name : kKnown) known = known || key == name;
            if (!known) context.Error("unknown object property '" + key + "' on '" + object.name + "'");
        }
        if (auto name = node.find("name"); name != node.end()) {
            if (name->is_string())
                object.name = name->get<std::string>();
            else
                context.Error("\"name\" must be a text (the object keeps the name '" + object.name + "')");
        }
        if (auto tag = node.find("tag"); tag != node.end() && tag->is_string())
            object.tag = tag->get<std::string>();
        if (auto layer = node.find("layer"); layer != node.end()) ApplyLayer(*layer, object, context);
        Transform& transform = object.transform();
        if (auto position = node.find("position"); position != node.end()) {
            // The read starts from the current value, so components it does not write keep what
            // the object had.
            Vector3 value = transform.localPosition();
            JsonCodec<Vector3>::Read(*position, value, context);
            transform.SetLocalPosition(value);
        }
        if (auto rotation = node.find("rotation"); rotation != node.end()) {
            Quaternion value = transform.localRotation();
            JsonCodec<Quaternion>::Read(*rotation, value, context);
            transform.SetLocalRotation(value);
        }
        if (auto scale = node.find("scale"); scale != node.end()) {
            Vector3 value = transform.localScale();
            // A single number scales evenly: 2 becomes (2, 2, 2).
            if (scale->is_number())
                value = Vector3(scale->get<float>());
            else
                JsonCodec<Vector3>::Read(*scale, value, context);
            transform.SetLocalScale(value);
        }
        if (auto active = node.find("active"); active != node.end()) {
            if (active->is_boolean())
                object.SetActive(active->get<bool>());
            else
                context.Error("\"active\" must be true or false");
        }
    }

    // Takes a layer number from 0 to 31 or a layer name. Anything else ends as -1, is reported,
    // and leaves the object's layer as it was.
    static void ApplyLayer(const Json& layer, GameObject& object, ReadContext& context) {
        if (layer.is_number_integer() && layer.get<int>() >= 0 && layer.get<int>() < 32) {
            object.layer = layer.get<int>();
            return;
        }
        int number = layer.is_string() ? LayerMask::NameToLayer(layer.get<std::string>()) : -1;
        if (number < 0)
            context.Error("unknown layer " + layer.dump() + " on '" + object.name + "'");
        else
            object.layer = number;
    }

    void ApplyComponents(const Json& node, GameObject& object, bool isInstance, ReadContext& context) {
        auto components = node.find("components");
        if (components == node.end()) return;
        if (!components->is_array()) {
            context.Error("\"components\" must be a list");
            return;
        }
        for (const Json& entry : *components) {
            // A non-object entry yields its end iterator, so the next test rejects both it and an
            // object without "type".
            auto type = entry.is_object() ? entry.find("type") : entry.end();
            if (type == entry.end() || !type->is_string()) {
                context.Error("a component entry needs a \"type\" on '" + object.name + "'");
                continue;
            }
            const std::string& typeName = type->get_ref<const std::string&>();
            const TypeInfo* info = Registry::FindComponent(typeName);
            if (!info) {
                context.Error("unknown component type '" + typeName + "' on '" + object.name + "'");
                continue;
            }
            // Only instances look for an existing component. On a plain node, two entries of the
            // same type add two components.
            Component* component = isInstance ? object.GetComponent(typeName) : nullptr;
            // `addTo` is empty for types that cannot be constructed by default; the null result is
            // reported just below.
            if (!component) component = info->addTo ? info->addTo(object) : nullptr;
            if (!component) {
                context.Error("component type '" + typeName + "' cannot be added from data");
                continue;
            }
            // Puts a segment such as "Car.RigidBody" on the path, so errors logged while the
            // fields are read say where they occurred. It is removed at the end of each iteration.
            FieldScope scope(context, object.name + "." + typeName);
            // The component's own runtime type is used together with `dynamic_cast<void*>`, which
            // yields the address of the most derived object. The type and the address must match,
            // because the field readers cast the void pointer back without a check.
            ReadRecord(*component->Type(), dynamic_cast<void*>(component), entry, context,
                       {"type", "enabled"});
            if (auto enabled = entry.find("enabled"); enabled != entry.end() && enabled->is_boolean())
                component->SetEnabled(enabled->get<bool>());
        }
    }

    Scene& _scene;
    int _depth = 0;
};

// A parent decides the scene; the active scene is used only for new roots.
Scene& SceneFor(Transform* parent) {
    return parent ? parent->gameObject().scene() : SceneManager::GetActiveScene();
}

// The tree of `source` built under `parent`, not yet activated; null without a template.
GameObject* BuildInactive(const Template* source, Transform* parent, int& readErrors) {
    if (!source) {
        Debug::LogError("Instantiate was given no template");
        return nullptr;
    }
    // The context may end with this function, since BuildTree has already resolved the references
    // deferred in it.
    ReadContext context(source->path());
    GameObject* root = TreeBuilder(SceneFor(parent)).BuildTree(source->json(), parent, context);
    readErrors = context.errorCount();
    return root;
}

}  // namespace

Template::Template(std::string path, nlohmann::json root)
    : _path(std::move(path)), _root(std::make_shared<const nlohmann::json>(std::move(root))) {}

// Strips a trailing ".json" so that "prefabs/car" and "prefabs/car.json" share one cache entry.
// Failures are not cached, so a later call tries again.
std::shared_ptr<const Template> Template::Load(std::string_view path) {
    std::string key(path);
    if (key.size() > 5 && key.compare(key.size() - 5, 5, ".json") == 0) key.resize(key.size() - 5);
    auto& cache = TemplateCache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    const Json* json = Resources::LoadJson(key);
    if (!json) return nullptr;
    // The template takes its own copy of the JSON and does not depend on the lifetime of the
    // pointer the resources returned.
    auto loaded = std::make_shared<const Template>(key, *json);
    cache[key] = loaded;
    return loaded;
}

// Templates still held through a shared pointer stay valid; the next Load of their path makes a
// new one.
void Template::ClearCache() {
    TemplateCache().clear();
}

GameObject* Instantiate(const Template* source, Transform* parent) {
    int readErrors = 0;
    return Instantiate(source, parent, readErrors);
}

GameObject* Instantiate(const Template* source, Transform* parent, int& readErrors) {
    // Set first because BuildInactive returns without writing it when there is no source.
    readErrors = 0;
    GameObject* root = BuildInactive(source, parent, readErrors);
    if (root) root->scene().ActivateConstructed(*root);
    return root;
}

GameObject* Instantiate(const Template* source, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    int readErrors = 0;
    GameObject* root = BuildInactive(source, parent, readErrors);
    if (!root) return nullptr;
    // Placed before activation, so Awake and OnEnable already see the requested position and
    // rotation instead of the template's.
    root->transform().SetPositionAndRotation(position, rotation);
    root->scene().ActivateConstructed(*root);
    return root;
}

// Roots are built with BuildNode and one shared context, so a reference may point to a root that
// comes later in the list.
void InstantiateScene(const nlohmann::json& description, std::string_view source, Scene& scene) {
    ReadContext context{std::string(source)};
    auto objects = description.find("objects");
    if (!description.is_object() || objects == description.end() || !objects->is_array()) {
        context.Error("a scene needs an \"objects\" list");
        return;
    }
    TreeBuilder builder(scene);
    std::vector<GameObject*> roots;
    for (const Json& node : *objects) {
        if (GameObject* root = builder.BuildNode(node, nullptr, context)) roots.push_back(root);
    }
    context.ResolveDeferred(SceneResolver(roots));
    // A separate loop: no root is activated until every root exists and all references have been
    // resolved.
    for (GameObject* root : roots) scene.ActivateConstructed(*root);
}

// Scenes loaded by name are built from their descriptions here.
[[maybe_unused]] static const bool kSceneBuilderSet = SceneManager::SetSceneBuilder(&InstantiateScene);

}  // namespace platform
