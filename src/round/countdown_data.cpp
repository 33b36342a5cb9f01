/*
 * Switches the parts of a countdown marker on and off for the zone controller. Showing, the
 * critical stage and the two zone listeners all go through ShowEffects, which turns one effect on
 * and the other off; HideCountdown turns off both. The stages share no stored state beside the
 * referenced objects, so what a call leaves active stays so until the next one. A reference that
 * gives null has its step skipped.
 */
#include "round/countdown_data.h"

#include <vector>

#include "core/game_manager.h"
#include "platform/anim/animator.h"
#include "platform/object/game_object.h"
#include "platform/reflect/registry.h"
#include "platform/render/particle_system.h"
#include "platform/ui/text_mesh_3d.h"

using platform::GameObject;

VANTOR_REGISTER_COMPONENT(CountdownData) {
    type.Field("FailFX", &CountdownData::FailFX);
    type.Field("OkFX", &CountdownData::OkFX);
    type.Field("CountdownAnimator", &CountdownData::CountdownAnimator);
    type.Field("TextCountdown", &CountdownData::TextCountdown);
    type.Field("Proxy", &CountdownData::Proxy);
    type.Method("ShowCountdown", &CountdownData::ShowCountdown);
    type.Method("CriticalCountdown", &CountdownData::CriticalCountdown);
    type.Method("HideCountdown", &CountdownData::HideCountdown);
    type.Method("SafeZoneEnter", &CountdownData::SafeZoneEnter);
    type.Method("SafeZoneExit", &CountdownData::SafeZoneExit);
}

namespace {
void SetActive(const platform::Ref<GameObject>& object, bool active) {
    if (GameObject* target = object.get()) target->SetActive(active);
}
}  // namespace

void CountdownData::Awake() {
    std::vector<platform::ParticleSystem*> systems;
    for (const platform::Ref<GameObject>* effect : {&FailFX, &OkFX})
        if (GameObject* object = effect->get()) object->GetComponentsInChildren(systems, true);
    for (platform::ParticleSystem* system : systems) system->Emit(0);  // sizes its pool
}

void CountdownData::ShowCountdown(bool fail) {
    SetActive(Proxy, true);
    ShowEffects(fail);
    if (platform::Animator* animator = CountdownAnimator.get()) {
        // From the initial state, so the countdown starts at its beginning.
        animator->Rebind();
        // HideCountdown leaves the animator disabled, so a marker that is shown again has to
        // switch it back on.
        animator->SetEnabled(true);
    }
}

void CountdownData::CriticalCountdown(bool fail) {
    ShowEffects(fail);
    // Nothing here enables the animator, so this relies on ShowCountdown having run since the last
    // HideCountdown.
    if (platform::Animator* animator = CountdownAnimator.get()) animator->Play(CRITICAL_STATE);
}

void CountdownData::HideCountdown() {
    SetActive(Proxy, false);
    SetActive(FailFX, false);
    SetActive(OkFX, false);
    if (platform::Animator* animator = CountdownAnimator.get()) animator->SetEnabled(false);
}

void CountdownData::SafeZoneEnter() {
    ShowEffects(false);
}

void CountdownData::SafeZoneExit() {
    ShowEffects(true);
}

void CountdownData::SetText(const std::string& text) {
    if (platform::TextMesh3D* label = TextCountdown.get()) label->text = text;
}

void CountdownData::LateUpdate() {
    platform::TextMesh3D* label = TextCountdown.get();
    const GameManager* game = GameManager::Instance();
    // Bare scenes without a game manager show it.
    const bool playing = !game || !game->GameOver;
    // Calls SetEnabled only on a change. It switches the label component, not its object, so the
    // active state that Proxy carries is left alone.
    if (label && label->enabled() != playing) label->SetEnabled(playing);
}

void CountdownData::UpdateLookAt(const platform::Transform& target) {
    platform::Transform& own = transform();
    // Only the target's direction counts, not its place: a marker at (0, 5, 0) with a target
    // forward of (0, 0, 1) looks at (0, 5, 1) wherever the camera stands.
    own.LookAt(own.position() + target.forward(), target.up());
}

void CountdownData::ShowEffects(bool fail) {
    SetActive(FailFX, fail);
    SetActive(OkFX, !fail);
}
