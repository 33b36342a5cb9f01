/*
 * Plays the states of an AnimatorController by moving one cursor per layer and letting the current
 * state's binding write to the objects. Public calls go through EnsureBound, or through Prepared
 * when they only query, so the asset is prepared before its states are looked up. Update leads to
 * Advance and StepLayer, which steps the cursor and follows next states through Enter, the same
 * door Play and the default states use. _bound records which asset _layers was built for; the
 * layer and state indices hold for that asset alone.
 */
#include "platform/anim/animator.h"

#include <string>
#include <utility>

#include "platform/log/debug.h"
#include "platform/object/game_object.h"
#include "platform/reflect/registry.h"
#include "platform/time/time.h"

namespace platform {

VANTOR_REGISTER_ENUM(AnimatorUpdateMode, {"Normal", 0}, {"UnscaledTime", 1});

VANTOR_REGISTER_ENUM(HumanBodyBones, {"Hips", 0}, {"LeftUpperLeg", 1}, {"RightUpperLeg", 2},
                     {"LeftLowerLeg", 3}, {"RightLowerLeg", 4}, {"LeftFoot", 5}, {"RightFoot", 6},
                     {"Spine", 7}, {"Chest", 8}, {"UpperChest", 9}, {"Neck", 10}, {"Head", 11},
                     {"LeftShoulder", 12}, {"RightShoulder", 13}, {"LeftUpperArm", 14}, {"RightUpperArm", 15},
                     {"LeftLowerArm", 16}, {"RightLowerArm", 17}, {"LeftHand", 18}, {"RightHand", 19},
                     {"LeftToes", 20}, {"RightToes", 21}, {"Jaw", 22});

VANTOR_REGISTER_RECORD(platform::HumanBone) {
    type.Field("bone", &HumanBone::bone);
    type.Field("node", &HumanBone::node);
}

VANTOR_REGISTER_COMPONENT(platform::Animator) {
    type.Field("controller", &Animator::controller);
    type.Field("speed", &Animator::speed);
    type.Field("updateMode", &Animator::updateMode);
    type.Field("keepStateOnDisable", &Animator::keepStateOnDisable);
    type.Field("humanBones", &Animator::humanBones);
    // Play is overloaded, so the cast picks the version that takes just a name.
    type.Method("Play", static_cast<void (Animator::*)(std::string_view)>(&Animator::Play));
    type.Method("Rebind", &Animator::Rebind);
}

namespace {
// Zero-length states that lead into each other stop here for the frame.
constexpr int kMaxStateChangesPerStep = 16;
}  // namespace

// Const for its callers, yet the first call changes the asset itself: Prepare moves top-level
// states into a layer and resolves names to indices. Without it a query could find no layers in a
// controller that has states.
const AnimatorController* Animator::Prepared() const {
    AnimatorController* asset = controller.get();
    // Only the first call prepares (and names the asset for its log lines): the later ones, every
    // state query of a running game, build no text.
    if (asset && !asset->prepared())
        asset->Prepare(controller.path().empty() ? "animator controller of '" + gameObject().name + "'"
                                                 : controller.path());
    return asset;
}

bool Animator::EnsureBound() {
    AnimatorController* asset = controller.get();
    if (!asset) return false;
    if (asset == _bound.get()) return true;
    // Has to run before the layers are counted, since Prepare may add the layer that holds the
    // states.
    Prepared();
    // Set before EnterDefaults because Enter reads states through _bound. It also ends a
    // recursion: if a default pose switches this object off and on, OnEnable comes back here and
    // finds the controller already bound.
    _bound = controller.shared();
    _layers.resize(asset->layers.size());
    for (std::size_t l = 0; l < _layers.size(); ++l) {
        const auto& states = asset->layers[l].states;
        _layers[l].bindings.resize(states.size());
        for (std::size_t s = 0; s < states.size(); ++s)
            _layers[l].bindings[s].Bind(states[s], transform(), gameObject().name);
    }
    EnterDefaults();
    return true;
}

void Animator::EnterDefaults() {
    for (std::size_t l = 0; l < _layers.size(); ++l) {
        const AnimatorLayer& layer = _bound->layers[l];
        // An empty layer still has defaultIndex 0, so it must be caught here before Enter indexes
        // its states.
        if (layer.states.empty())
            _layers[l].cursor = PlaybackCursor{};
        else
            Enter(static_cast<int>(l), layer.defaultIndex, 0);
    }
}

// Expects valid indices and a bound controller. The pose is written at once, so the object does
// not show the old state until the next step.
void Animator::Enter(int layer, int state, float normalizedTime) {
    Layer& entry = _layers[static_cast<std::size_t>(layer)];
    Seek(entry.cursor, state,
         _bound->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)],
         normalizedTime);
    // Changes with each state entered; StepLayer hands this counter to Step, whose events can call
    // Play and so come back here.
    ++_serial;
    // The former value is put back rather than false, because Enter can run inside a Step that is
    // itself writing; clearing the flag here would end the outer write's protection early.
    const bool outer = std::exchange(_writing, true);
    entry.bindings[static_cast<std::size_t>(state)].Apply(entry.cursor.time);
    _writing = outer;
}

// A negative layer searches them all in order; otherwise only that one is looked at, and a number
// past the end finds nothing. `state` is left at -1 when the layers searched do not have the name.
int Animator::FindLayer(int layer, std::string_view stateName, int& state) const {
    const auto& layers = _bound->layers;
    for (std::size_t l = 0; l < layers.size(); ++l) {
        if (layer >= 0 && static_cast<std::size_t>(layer) != l) continue;
        state = layers[l].FindState(stateName);
        if (state >= 0) return static_cast<int>(l);
    }
    return -1;
}

void Animator::Play(std::string_view stateName) {
    if (!EnsureBound()) {
        Debug::LogError("Animator on '" + gameObject().name + "' has no controller to play '" +
                        std::string(stateName) + "'");
        return;
    }
    int state = -1;
    int layer = FindLayer(-1, stateName, state);
    if (layer < 0) {
        Debug::LogWarning("Animator on '" + gameObject().name + "' has no state '" + std::string(stateName) +
                          "'");
        return;
    }
    // Compares the state index alone and not cursor.finished. To replay a state from its start,
    // use the overload with a layer, which has no such test.
    if (_layers[static_cast<std::size_t>(layer)].cursor.state == state) return;
    Enter(layer, state, 0);
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    if (!EnsureBound()) {
        Debug::LogError("Animator on '" + gameObject().name + "' has no controller to play '" +
                        std::string(stateName) + "'");
        return;
    }
    int state = -1;
    int found = FindLayer(layer, stateName, state);
    if (found < 0) {
        Debug::LogWarning("Animator on '" + gameObject().name + "' has no state '" + std::string(stateName) +
                          "' in layer " + std::to_string(layer));
        return;
    }
    Enter(found, state, normalizedTime);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    const AnimatorController* asset = Prepared();
    if (!asset) {
        Debug::LogError("Animator on '" + gameObject().name + "' has no controller");
        return {};
    }
    if (layer < 0 || static_cast<std::size_t>(layer) >= asset->layers.size()) {
        Debug::LogError("Animator on '" + gameObject().name + "' has no layer " + std::to_string(layer));
        return {};
    }
    const AnimatorLayer& entry = asset->layers[static_cast<std::size_t>(layer)];
    if (entry.states.empty()) return {};
    PlaybackCursor cursor;
    // _layers matches the asset only when it is the bound one. A controller that was just assigned
    // is reported as standing in its default state, without binding it from a const query.
    if (_bound.get() == asset)
        cursor = _layers[static_cast<std::size_t>(layer)].cursor;
    else
        cursor.state = entry.defaultIndex;
    if (cursor.state < 0) return {};
    const AnimatorState& state = entry.states[static_cast<std::size_t>(cursor.state)];
    return {state.name, cursor.NormalizedTime(state), state.length(), state.speed, state.loop};
}

bool Animator::HasState(int layer, std::string_view stateName) const {
    const AnimatorController* asset = Prepared();
    if (!asset || layer < 0 || static_cast<std::size_t>(layer) >= asset->layers.size()) return false;
    return asset->layers[static_cast<std::size_t>(layer)].FindState(stateName) >= 0;
}

int Animator::layerCount() const {
    const AnimatorController* asset = Prepared();
    return asset ? static_cast<int>(asset->layers.size()) : 0;
}

// The first entry for a bone wins when the map lists it twice.
Transform* Animator::GetBoneTransform(HumanBodyBones bone) const {
    for (const HumanBone& entry : humanBones) {
        if (entry.bone == bone) return entry.node.get();
    }
    return nullptr;
}

void Animator::Rebind() {
    if (!controller) {
        Debug::LogError("Animator on '" + gameObject().name + "' has no controller to rebind");
        return;
    }
    // Restoring comes first so that binding again picks up the original values and not the
    // animated ones. Clearing _bound then gets EnsureBound past its early return for an unchanged
    // controller.
    if (_bound) {
        for (const Layer& layer : _layers) {
            for (const StateBinding& binding : layer.bindings) binding.Restore();
        }
    }
    _bound.reset();
    EnsureBound();
}

void Animator::StepLayer(int layer, float seconds) {
    // Each pass plays one state and may enter the next. When the limit is reached, the time still
    // left is dropped and play goes on from the state last entered in the next frame.
    for (int changes = 0; changes < kMaxStateChangesPerStep; ++changes) {
        Layer& entry = _layers[static_cast<std::size_t>(layer)];
        PlaybackCursor& cursor = entry.cursor;
        if (cursor.state < 0 || cursor.finished) return;
        const AnimatorState& state =
            _bound->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(cursor.state)];
        // A frozen state stops the layer here, which also keeps the division by state.speed below
        // from meeting zero.
        if (state.speed <= 0) return;
        float leftover = 0;
        const bool outer = std::exchange(_writing, true);
        StepOutcome outcome = Step(cursor, state, entry.bindings[static_cast<std::size_t>(cursor.state)],
                                   seconds * state.speed, *this, _serial, leftover);
        _writing = outer;
        if (outcome != StepOutcome::Ended || state.nextIndex < 0) return;
        // The leftover is in the state's own time, so its speed is divided out before the next
        // state applies its own. With 0.5 s at speed 2 the state is stepped by 1.0; if 0.4 of that
        // is left, the next state gets 0.2 s.
        seconds = leftover / state.speed;
        Enter(layer, state.nextIndex, 0);
    }
}

void Animator::Advance(float seconds) {
    if (!isActiveAndEnabled() || !EnsureBound()) return;
    // A speed of zero or below stops every layer; there is no playing backwards.
    float scaled = seconds * speed;
    if (scaled <= 0) return;
    for (std::size_t l = 0; l < _layers.size(); ++l) StepLayer(static_cast<int>(l), scaled);
}

void Animator::Update() {
    Advance(updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void Animator::OnEnable() {
    // Worked out before EnsureBound, which may change _bound. With a different controller,
    // EnsureBound enters the defaults itself, and restarting as well would enter them twice.
    bool restart =
        _wasDisabled && !_writing && !keepStateOnDisable && _bound && _bound.get() == controller.get();
    _wasDisabled = false;
    // A controller that is new binds and enters its default states anyway.
    if (EnsureBound() && restart) EnterDefaults();
}

void Animator::OnDisable() {
    _wasDisabled = true;
}

}  // namespace platform
