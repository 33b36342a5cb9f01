/*
 * Registers EventRecorder's methods under text names, so that an animation event which holds only
 * a string, such as "Shown_AnimAction", can call the matching member; each string must equal the
 * name used in the clip data.
 */
#include "platform/anim/anim_fixture.h"
#include "platform/reflect/registry.h"

VANTOR_REGISTER_COMPONENT(EventRecorder) {
    type.Method("A0", &EventRecorder::A0);
    type.Method("AEnd", &EventRecorder::AEnd);
    type.Method("B", &EventRecorder::B);
    type.Method("C0", &EventRecorder::C0);
    type.Method("Late", &EventRecorder::Late);
    type.Method("Jump", &EventRecorder::Jump);
    type.Method("Shown_AnimAction", &EventRecorder::Shown_AnimAction);
    type.Method("Hidden_AnimAction", &EventRecorder::Hidden_AnimAction);
    type.Method("Beat_AnimAction", &EventRecorder::Beat_AnimAction);
}
