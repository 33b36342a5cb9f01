// CountdownData: the countdown marker above a car (root of the marker template, one instance per
// car, made by the zone controller). It shows the driver's nickname, an effect while the car is
// inside the zone (OkFX) and one while it is outside (FailFX), and a countdown animation whose
// controller has a state "critical" for the last seconds of a zone cycle. Proxy is the visible
// body, shown from the warning stage on. SafeZoneEnter/SafeZoneExit are the listeners the zone
// controller hangs on the car's agent events: they switch the effects whether or not the body is
// shown. Both effects size their particle pools when the marker wakes, so their first showing in
// play never reaches the heap. The labels are drawn only while a level is played. Main thread only.
#pragma once

#include <string>

#include "platform/object/component.h"
#include "platform/object/object.h"

namespace platform {
class Animator;
class GameObject;
class TextMesh3D;
class Transform;
}  // namespace platform

class CountdownData : public platform::Component {
public:
    static constexpr const char* CRITICAL_STATE = "critical";

    platform::Ref<platform::GameObject> FailFX;
    platform::Ref<platform::GameObject> OkFX;
    // Plays the countdown; has the state "critical".
    platform::Ref<platform::Animator> CountdownAnimator;
    // The car's nickname.
    platform::Ref<platform::TextMesh3D> TextCountdown;
    platform::Ref<platform::GameObject> Proxy;

    // Shows Proxy and the effect for `fail`; the animation starts over from its beginning.
    void Awake() override;
    void ShowCountdown(bool fail);
    // The effect for `fail` and the animation state "critical"; Proxy is left as it is.
    void CriticalCountdown(bool fail);
    // Hides Proxy and both effects; stops the animation.
    void HideCountdown();
    void SafeZoneEnter();
    void SafeZoneExit();
    void SetText(const std::string& text);
    // The nickname shows only while a level is played (not over the main screen or a result).
    void LateUpdate() override;
    // Faces like the target (the camera): looks at its own position plus the target's forward, with
    // the target's up as up, so the marker stays parallel to the camera image.
    void UpdateLookAt(const platform::Transform& target);

private:
    void ShowEffects(bool fail);
};
