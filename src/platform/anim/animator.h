// Animator: plays an AnimatorController (animator_controller.h) on its object. Each layer is in
// one state at a time; states advance every frame in Update by game time (updateMode Normal) or
// unscaled time, times `speed` and the state's own speed. A non-looping state that ends goes to its
// next state, carrying the time left over, or rests at its end. Events fire once each time play
// passes them (an event at a state's start fires when it is entered; a looping state's, every
// cycle) and call the bound method of that name on this object's components.
//
// Play(name) enters a state from its start, but does nothing when the layer is already in that
// state (playing on); Play(name, layer, normalizedTime) always jumps there, restarting a state
// that is already playing. Both write the state's pose at once; an unknown state is a warning and
// changes nothing. Layer -1 means the first layer that has the state.
//
// The animator binds its tracks and enters every layer's default state on enable, or on first use
// when the controller is given later (code-built objects). Disabling or deactivating it freezes
// it; enabling it again starts over from the default states unless keepStateOnDisable is set.
// Rebind() writes back the values the targets had when bound, binds again (picking up new children)
// and enters the default states. Once warm, a frame allocates nothing. Bound methods for data:
// "Play" (with the state name as argument) and "Rebind".
//
// A humanoid rig also carries its bone map (`humanBones`, from data): GetBoneTransform names the
// node that plays a bone, or null when the rig maps none (or the node is gone).
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/anim/animator_controller.h"
#include "platform/anim/human_bones.h"
#include "platform/anim/playback.h"
#include "platform/object/component.h"
#include "platform/reflect/template_ref.h"

namespace platform {

enum class AnimatorUpdateMode { Normal = 0, UnscaledTime = 1 };

struct AnimatorStateInfo {
    // Empty when the layer has no state (no controller, an empty layer). Points into the
    // controller asset: valid while the animator keeps that controller.
    std::string_view name;
    // Cycles of a looping state (1.5 = halfway through the second); 0 to 1 for the others.
    float normalizedTime = 0;
    // Duration in seconds at speed 1.
    float length = 0;
    float speed = 1;
    bool loop = false;

    bool IsName(std::string_view stateName) const { return !name.empty() && name == stateName; }
};

class Animator final : public Component {
public:
    AssetRef<AnimatorController> controller;
    float speed = 1;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    bool keepStateOnDisable = false;
    std::vector<HumanBone> humanBones;

    void Play(std::string_view stateName);
    void Play(std::string_view stateName, int layer, float normalizedTime = 0);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    bool HasState(int layer, std::string_view stateName) const;
    int layerCount() const;
    void Rebind();
    Transform* GetBoneTransform(HumanBodyBones bone) const;
    // Advances every layer by `seconds` (scaled by `speed`) now, as a frame would.
    void Advance(float seconds);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Layer {
        PlaybackCursor cursor;
        std::vector<StateBinding> bindings;
    };
    // Binds when the controller is new; false without a controller.
    bool EnsureBound();
    void EnterDefaults();
    void Enter(int layer, int state, float normalizedTime);
    void StepLayer(int layer, float seconds);
    // The layer holding the state (layer -1: the first that has it), or -1.
    int FindLayer(int layer, std::string_view stateName, int& state) const;
    const AnimatorController* Prepared() const;

    std::shared_ptr<AnimatorController> _bound;
    std::vector<Layer> _layers;
    std::uint32_t _serial = 0;
    bool _wasDisabled = false;
    // True while this animator's tracks write: a track that switches its own object off and on
    // re-enables it from within, which is no restart.
    bool _writing = false;
};

}  // namespace platform
