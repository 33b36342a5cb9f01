// Controllers written inline and a receiver that records the animation events it is sent.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/reflect/json_codec.h"
#include "support/engine_fixture.h"

inline platform::AssetRef<platform::AnimatorController> ControllerFrom(const char* json) {
    auto asset = std::make_shared<platform::AnimatorController>();
    platform::ReadContext context("test/controller");
    platform::ReadRecord(platform::TypeInfoOf<platform::AnimatorController>(), asset.get(),
                         platform::Json::parse(json), context);
    return platform::AssetRef<platform::AnimatorController>(asset, "test/controller");
}

// Bound methods named after the events the test controllers send.
class EventRecorder : public platform::Component {
public:
    std::vector<std::string> heard;
    // Called from the "Jump" event: plays `jumpTo` on the animator beside it.
    std::string jumpTo;

    void A0() { heard.push_back("A0"); }
    void AEnd() { heard.push_back("AEnd"); }
    void B() { heard.push_back("B"); }
    void C0() { heard.push_back("C0"); }
    void Late() { heard.push_back("Late"); }
    void Jump() {
        heard.push_back("Jump");
        GetComponent<platform::Animator>()->Play(jumpTo);
    }
    void Shown_AnimAction() { heard.push_back("Shown"); }
    void Hidden_AnimAction() { heard.push_back("Hidden"); }
    void Beat_AnimAction() { heard.push_back("Beat"); }
};

class AnimTest : public EngineTest {
protected:
    // An object with an animator of `json` and an event recorder.
    platform::Animator& MakeAnimated(const char* json, const std::string& name = "Animated") {
        platform::GameObject& object = scene().CreateGameObject(name);
        recorder = &object.AddComponent<EventRecorder>();
        auto& animator = object.AddComponent<platform::Animator>();
        animator.controller = ControllerFrom(json);
        return animator;
    }

    EventRecorder* recorder = nullptr;
};
