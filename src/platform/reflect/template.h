// Templates: JSON descriptions of object trees (names, tags, layers, transforms, components with
// their fields, children, nested templates) and their instantiation. A node:
//   { "name": "Car", "tag": "Player", "layer": "Default", "active": true,
//     "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//     "components": [ { "type": "RigidBody", "enabled": true, "mass": 1200 } ],
//     "children": [ ... ],
//     "template": "prefabs/bot_shell" }   // this node is an instance of another template
// On an instance node, a component entry whose type the instance root already has sets fields
// of that component instead of adding one. Field references "@Path" resolve within the tree being
// built; unknown types and fields are errors naming the template, and the rest still loads.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/object/math.h"
#include "platform/reflect/template_ref.h"

namespace platform {

class GameObject;
class Scene;
class Transform;

class Template {
public:
    Template(std::string path, nlohmann::json root);

    // Loads from the resources (cached); null and an error when missing or malformed.
    static std::shared_ptr<const Template> Load(std::string_view path);
    static void ClearCache();

    const std::string& path() const { return _path; }
    const nlohmann::json& json() const { return *_root; }

private:
    std::string _path;
    std::shared_ptr<const nlohmann::json> _root;  // never null
};

// Builds a fresh copy under parent (or as a root of the active scene), runs Awake/OnEnable of
// the new components, and returns its root (null when the template is null).
GameObject* Instantiate(const Template* source, Transform* parent = nullptr);
// The same, and `readErrors` receives how many faults the description had (unknown types or
// fields, wrong-typed values, broken references: each is logged, and the rest is built all the same).
GameObject* Instantiate(const Template* source, Transform* parent, int& readErrors);
GameObject* Instantiate(const Template* source, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
inline GameObject* Instantiate(const TemplateRef& source, Transform* parent = nullptr) {
    return Instantiate(source.get(), parent);
}
inline GameObject* Instantiate(const TemplateRef& source, const Vector3& position, const Quaternion& rotation,
                               Transform* parent = nullptr) {
    return Instantiate(source.get(), position, rotation, parent);
}
// Builds a whole scene description { "name": ..., "objects": [nodes] } into `scene`; references
// name roots first ("@Gui/MainPanel").
void InstantiateScene(const nlohmann::json& description, std::string_view source, Scene& scene);

}  // namespace platform
