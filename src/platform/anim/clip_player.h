// ClipPlayer: plays single clips, one at a time, from a controller asset whose first layer's
// states are the clips (animator_controller.h). Play() plays the default `clip` (else the first
// one), Play(name) another; a clip starts from its beginning whenever it is played, restarting one
// already playing, loops when its state loops, and otherwise stops at its end (a next state is not
// followed). Its events fire as an Animator's do. With playAutomatically the default clip plays
// when the component starts. Stop() leaves the targets at the pose they reached.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/anim/playback.h"
#include "platform/object/component.h"
#include "platform/reflect/template_ref.h"

namespace platform {

class ClipPlayer final : public Component {
public:
    AssetRef<AnimatorController> clips;
    std::string clip;
    bool playAutomatically = true;
    float speed = 1;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    // False (and a warning) when there is no such clip.
    bool Play();
    bool Play(std::string_view clipName);
    void Stop();
    bool isPlaying() const { return _playing; }
    bool IsPlaying(std::string_view clipName) const;

    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    bool EnsureBound();
    const AnimatorState* Current() const;

    std::shared_ptr<AnimatorController> _bound;
    std::vector<StateBinding> _bindings;
    PlaybackCursor _cursor;
    std::uint32_t _serial = 0;
    bool _playing = false;
};

}  // namespace platform
