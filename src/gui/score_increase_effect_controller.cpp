/*
 * Runs one floating text from start to removal: StartEffect fills it, plays its animation and
 * starts the routine that ends it.
 */
#include "gui/score_increase_effect_controller.h"

#include "gui/window_rules.h"
#include "platform/anim/animator.h"
#include "platform/object/game_object.h"
#include "platform/reflect/registry.h"
#include "platform/ui/graphic.h"

VANTOR_REGISTER_COMPONENT(ScoreIncreaseEffectController) {
    type.Field("LifeTime", &ScoreIncreaseEffectController::LifeTime);
    type.Field("EffectText", &ScoreIncreaseEffectController::EffectText);
    type.Field("EffectAnim", &ScoreIncreaseEffectController::EffectAnim);
}

void ScoreIncreaseEffectController::StartEffect(const std::string& message) {
    if (EffectText) EffectText->text = message;
    window_rules::Play(EffectAnim, FLOATING_STATE);
    StartRoutine(DestroyAfterLifeTime());
}

platform::Routine ScoreIncreaseEffectController::DestroyAfterLifeTime() {
    co_await platform::WaitForSeconds{LifeTime};
    // Destroys the whole object, not just this component, so nothing of the copy stays behind
    // under its root.
    platform::Destroy(&gameObject());
}
