// CountdownSeconds: the whole seconds left on the zone timer (rounded up: "3" until 2 s are left),
// written into the countdown marker's number labels while they are shown. It reads the game
// screen's zone timer and rewrites the labels only when the number changes, in place. Main thread
// only.
#pragma once

#include <vector>

#include "platform/object/component.h"
#include "platform/object/object.h"

namespace platform {
class TextMesh3D;
}

class CountdownSeconds : public platform::Component {
public:
    std::vector<platform::Ref<platform::TextMesh3D>> Labels;

    // The text for `remaining` seconds.
    static int ShownSeconds(float remaining);

    void LateUpdate() override;

private:
    int _shown = -1;
};
