// PrizeComponent: one chest of the prize machine. Its button asks the machine to open it with a
// key; the machine then shows the coins or the skin inside and plays the chest's unlock.
#pragma once

#include <string>

#include "platform/anim/animator.h"
#include "platform/object/component.h"
#include "platform/object/game_object.h"
#include "platform/object/object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

class PrizeComponent : public platform::Component {
public:
    platform::Ref<platform::Image> SkinIcon;
    platform::Ref<platform::GameObject> SkinIconObject;
    platform::Ref<platform::GameObject> Coins;
    platform::Ref<platform::Text> CoinsCountText;
    platform::Ref<platform::Button> Button;
    platform::Ref<platform::Animator> Animator;

    void ClickToPrize_GUIAction();
    void SetupAsDefault();
    void GoldRewarding(int goldRewardCount);
    void SkinRewarding(const std::string& icon);
};
