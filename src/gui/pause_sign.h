// PauseSign: the sign shown over everything while the game is paused because its window lost
// focus. It shows its Sign object while paused and hides it when the game goes on; the label then
// reads the localised "paused" text (the template's own text where there is none). The window run makes
// it from prefabs/pause_sign; main thread only.
#pragma once

#include "platform/object/component.h"
#include "platform/object/game_object.h"
#include "platform/object/object.h"
#include "platform/ui/graphic.h"

class PauseSign : public platform::Component {
public:
    static constexpr const char* TEMPLATE_PATH = "prefabs/pause_sign";

    platform::Ref<platform::GameObject> Sign;
    platform::Ref<platform::Text> Label;

    void Awake() override;
    void OnApplicationPause(bool paused) override;
};
