/*
 * Places effect copies along two routes. Pick-up, score and skin effects go through SpawnUnder or
 * SpawnAt, which make a new copy on each call and keep no record of it. Arena effects go through
 * SpawnKept, which first asks ReuseFinished for an idle copy of the same template and otherwise
 * has MakeKept create and record one in `_kept`. KeepArenaEffects fills that list ahead of play.
 * `_systems` is a scratch list shared by MakeKept and ReuseFinished, refilled by each before use,
 * so its contents mean nothing between calls.
 */
#include "feedback/particle_controller.h"

#include <string>

#include "platform/object/game_object.h"
#include "platform/object/scene_manager.h"
#include "platform/reflect/registry.h"
#include "platform/reflect/template.h"
#include "platform/render/particle_system.h"
#include "platform/ui/text_mesh_3d.h"

using platform::GameObject;
using platform::TemplateRef;
using platform::Transform;
using platform::Vector3;

VANTOR_REGISTER_COMPONENT(ParticleController) {
    type.Field("_explosionPref", &ParticleController::_explosionPref);
    type.Field("_explosionWaterPref", &ParticleController::_explosionWaterPref);
    type.Field("_respawnPref", &ParticleController::_respawnPref);
    type.Field("_particleConfig", &ParticleController::_particleConfig);
    type.Field("FloorY", &ParticleController::FloorY);
    type.Method("PlayCoinsCollectedOnPlayer", &ParticleController::PlayCoinsCollectedOnPlayer);
    type.Method("PlayKeysCollectedOnPlayer", &ParticleController::PlayKeysCollectedOnPlayer);
    type.Method("PlaySkinUnlocked", &ParticleController::PlaySkinUnlocked);
}

void ParticleController::Initialize(const ParticleConfig& particleConfig) {
    _particleConfig = particleConfig;
}

void ParticleController::PlayCoinsCollectedOnPlayer(bool bigCoin) {
    const TemplateRef& effect =
        bigCoin ? _particleConfig.CoinsParticleBigPrefab : _particleConfig.CoinsParticleSmallPrefab;
    // Tested before the tag search, so an unset slot costs no scene lookup.
    if (effect.empty()) return;
    if (GameObject* player = GameObject::FindWithTag(PLAYER_TAG)) SpawnUnder(effect, &player->transform());
}

void ParticleController::PlayKeysCollectedOnPlayer() {
    if (_particleConfig.KeysPrefab.empty()) return;
    if (GameObject* player = GameObject::FindWithTag(PLAYER_TAG))
        SpawnUnder(_particleConfig.KeysPrefab, &player->transform());
}

void ParticleController::PlaySkinUnlocked() {
    if (_particleConfig.SkinUnlockedPrefab.empty()) return;
    SkinsLink* skins = platform::FindObjectOfType<SkinsLink>();
    GameObject* garage = skins ? skins->GetGarageRoot() : nullptr;
    if (garage) SpawnUnder(_particleConfig.SkinUnlockedPrefab, &garage->transform());
}

void ParticleController::PlayScoreIncrease(GameObject& collectible, int scoreValue) {
    GameObject* effect =
        SpawnAt(_particleConfig.SimpleCollectibleScore, collectible.transform().position(), nullptr);
    if (!effect) return;
    // A template without a floating label still spawns its effect, only without the number.
    if (auto* label = effect->GetComponentInChildren<platform::TextMesh3D>(true))
        label->text = "+" + std::to_string(scoreValue);
}

void ParticleController::SpawnExplosion(const Vector3& position, Transform* parent) {
    SpawnKept(_explosionPref, position, parent);
}

void ParticleController::SpawnWaterExplosion(const Vector3& position, Transform* parent) {
    SpawnKept(_explosionWaterPref, Vector3(position.x, FloorY, position.z), parent);
}

void ParticleController::SpawnRespawnFX(const Vector3& position, Transform* parent) {
    SpawnKept(_respawnPref, position, parent);
}

void ParticleController::KeepArenaEffects(Transform& parent, int copies) {
    GameObject& holder = parent.gameObject().scene().CreateGameObject("Kept Effects", &parent);
    // Switched off before the copies are made, so they are never active in the scene and do not
    // start playing under the holder.
    holder.SetActive(false);
    // `_kept` may already hold copies from earlier calls, so the room needed is the growth from
    // here. Three usable templates with 4 copies each give 12; a template that is missing adds
    // nothing.
    const std::size_t before = _kept.size();
    for (const TemplateRef* effect : {&_explosionPref, &_explosionWaterPref, &_respawnPref}) {
        const platform::Template* source = effect->empty() ? nullptr : effect->get();
        if (!source) continue;
        for (int i = 0; i < copies; ++i)
            MakeKept(*source, holder.transform().position(), &holder.transform(), true);
    }
    // Effects are placed under the level or an object directly under it (its floor, its zone
    // controller): room in those children lists keeps their first placements off the heap too.
    const std::size_t room = _kept.size() - before;
    // Room is added on top of the present children: a parent with 5 children, the holder included,
    // and 12 new copies reserves 17.
    parent.ReserveChildren(parent.children().size() + room);
    for (Transform* child : parent.children()) child->ReserveChildren(child->children().size() + room);
}

// Makes a new copy only when no recorded copy of this template is idle, so the number of copies
// settles at the largest number that played at once. Returns null when the slot gives no template.
GameObject* ParticleController::SpawnKept(const TemplateRef& effect, const Vector3& position,
                                          Transform* parent) {
    const platform::Template* source = effect.empty() ? nullptr : effect.get();
    if (!source) return nullptr;
    if (GameObject* reused = ReuseFinished(*source, position, parent)) return reused;
    return MakeKept(*source, position, parent, false);
}

GameObject* ParticleController::MakeKept(const platform::Template& source, const Vector3& position,
                                         Transform* parent, bool unplayed) {
    const platform::Quaternion rotation = TemplateRotation(source);
    GameObject* copy = platform::Instantiate(&source, position, rotation, parent);
    if (!copy) return nullptr;
    _systems.clear();
    copy->GetComponentsInChildren(_systems, true);
    for (platform::ParticleSystem* system : _systems) {
        // With Destroy left in place a finished copy would be deleted and there would be nothing
        // to reuse. Disable deactivates the object instead, and that inactive state is what
        // ReuseFinished looks for.
        if (system->stopAction == platform::ParticleStopAction::Destroy)
            system->stopAction = platform::ParticleStopAction::Disable;
        // Sizes its particle pool now, not when the copy first plays in a round.
        if (unplayed) system->Emit(0);
    }
    // ReuseFinished tests the copy's own active flag, not the holder's. Without this line a copy
    // under the inactive holder would still count as playing and never be picked.
    if (unplayed) copy->SetActive(false);
    // The template's address serves as the key that matches copies to later requests, and the
    // rotation is stored so that reuse need not read the template's JSON again.
    _kept.push_back({&source, rotation, copy, unplayed});
    return copy;
}

// A kept copy of `source` that is not showing (unplayed, or finished: its systems deactivated it),
// placed as a new copy would be and played from the start; null when every copy is playing.
GameObject* ParticleController::ReuseFinished(const platform::Template& source, const Vector3& position,
                                              Transform* parent) {
    // Copies sit under parents chosen by the caller and can be destroyed with them. Their records
    // are dropped first because the loop below dereferences every remaining one.
    std::erase_if(_kept, [](const KeptCopy& kept) { return !kept.copy; });
    for (KeptCopy& kept : _kept) {
        GameObject& copy = *kept.copy;
        // A copy queued for destruction is still reachable here but will soon be gone, so it must
        // not be handed out.
        if (kept.source != &source || copy.activeSelf() || copy.IsDestroyQueued()) continue;
        // The parent changes before the pose is set, so the requested position and the template's
        // rotation have the last word.
        copy.transform().SetParent(parent, false);
        copy.transform().SetPositionAndRotation(position, kept.rotation);
        if (kept.unplayed) {
            // Its first activation wakes its systems, which play on awake.
            kept.unplayed = false;
            copy.SetActive(true);
            return &copy;
        }
        _systems.clear();
        copy.GetComponentsInChildren(_systems, true);
        // Each system's stop action deactivated that system's own object, which may be a child, so
        // activating the root alone would leave such children off. Clear removes particles left
        // from the previous run.
        for (platform::ParticleSystem* system : _systems) {
            system->Clear();
            system->gameObject().SetActive(true);
        }
        copy.SetActive(true);
        // Runs once the whole copy is active. Systems not marked to play on awake stay stopped,
        // just as they would in a new copy.
        for (platform::ParticleSystem* system : _systems) {
            if (system->playOnAwake) system->Play();
        }
        return &copy;
    }
    return nullptr;
}

// The copy is not entered in `_kept`, so its systems keep the stop action the template gave them.
GameObject* ParticleController::SpawnAt(const TemplateRef& effect, const Vector3& position,
                                        Transform* parent) {
    const platform::Template* source = effect.empty() ? nullptr : effect.get();
    if (!source) return nullptr;
    return platform::Instantiate(source, position, TemplateRotation(*source), parent);
}

platform::Quaternion ParticleController::TemplateRotation(const platform::Template& source) {
    platform::Quaternion rotation(1, 0, 0, 0);
    auto found = source.json().find("rotation");
    // A template whose JSON has no rotation entry gets the default set above.
    if (found == source.json().end()) return rotation;
    platform::ReadContext context(source.path());
    platform::JsonCodec<platform::Quaternion>::Read(*found, rotation, context);
    return rotation;
}

// Callers check that the slot is not empty before coming here; no position is passed, so the copy
// is placed relative to its parent.
GameObject* ParticleController::SpawnUnder(const TemplateRef& effect, Transform* parent) {
    return platform::Instantiate(effect.get(), parent);
}
