// Material slots of an object: an object's materials are its mesh renderers in the order they were
// added (material 0 is its first renderer), so a body and a face drawn over it are materials 0 and
// 1 of one object. Each renderer's colour and texture offset are its own copy.
#pragma once

namespace platform {
class GameObject;
class MeshRenderer;
}  // namespace platform

// The object's material number `index`, or null when it has none of that number.
platform::MeshRenderer* RendererMaterial(const platform::GameObject& object, int index);
