/*
 * Breaks a prop apart on the first trigger contact, with the trigger's own enabled flag as the
 * record that it has happened. The one handler then takes one of two routes: it releases bodies
 * that already exist, or builds colliders and bodies for loose objects.
 */
#include "round/destructible_data.h"

#include "platform/object/game_object.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/reflect/registry.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/shape_hull.h"

VANTOR_REGISTER_COMPONENT(DestructibleData) {
    type.Field("Trigger", &DestructibleData::Trigger);
    type.Field("RBExist", &DestructibleData::RBExist);
    type.Field("RBParts", &DestructibleData::RBParts);
    type.Field("Parts", &DestructibleData::Parts);
    type.Field("PartMass", &DestructibleData::PartMass);
}

void DestructibleData::OnTriggerEnter(platform::Collider&) {
    platform::Collider* trigger = Trigger.get();
    // Several colliders may enter in one step: only the first sets the prop off.
    if (!trigger || !trigger->enabled()) return;
    // Disabled before any piece is touched, so a second contact stops at the check above and no
    // piece gets a second collider or body.
    trigger->SetEnabled(false);
    if (RBExist) {
        for (const auto& part : RBParts) {
            if (platform::RigidBody* body = part.get()) {
                body->isKinematic = false;
                body->WakeUp();
            }
        }
        return;
    }
    for (const auto& part : Parts) {
        platform::GameObject* piece = part.get();
        if (!piece) continue;
        auto& collider = piece->AddComponent<platform::MeshCollider>();
        collider.convex = true;
        // A piece shown by a procedural shape collides as that shape's hull.
        const auto* renderer = piece->GetComponent<platform::MeshRenderer>();
        // The hull is built only for a piece that has a renderer and no collision mesh source of
        // its own; otherwise sharedMesh stays as AddComponent left it.
        if (renderer && !piece->GetComponent<platform::CollisionMeshSource>())
            collider.sharedMesh = platform::AssetRef<platform::CollisionMesh>(platform::ShapeHull(*renderer));
        piece->AddComponent<platform::RigidBody>().mass = PartMass;
    }
}
