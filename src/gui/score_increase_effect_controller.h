// ScoreIncreaseEffectController: one floating "+N" text of the score panel. The panel creates a
// copy of the effect's template and starts it; the copy shows the message, plays its floating
// animation and removes its own object LifeTime seconds (game time) later. Main thread only.
#pragma once

#include <string>

#include "platform/object/component.h"
#include "platform/object/object.h"
#include "platform/routine/routine.h"

namespace platform {
class Animator;
class Text;
}  // namespace platform

class ScoreIncreaseEffectController : public platform::Component {
public:
    static constexpr const char* FLOATING_STATE = "ScoreIncreaseFloating";

    float LifeTime = 0.4f;
    platform::Ref<platform::Text> EffectText;
    platform::Ref<platform::Animator> EffectAnim;

    void StartEffect(const std::string& message);

private:
    platform::Routine DestroyAfterLifeTime();
};
