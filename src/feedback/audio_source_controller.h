// AudioSourceController: lets a sound-emitting object follow the player's sound switch. Before its
// first frame it takes its object's AudioSource and listens to AudioManager.SoundEffects; each
// broadcast mutes the source exactly when GameManager's SoundsMuted is set. Main thread only.
#pragma once

#include "platform/event/event.h"
#include "platform/object/component.h"
#include "platform/object/object.h"

namespace platform {
class AudioSource;
}

class AudioSourceController : public platform::Component {
public:
    platform::Ref<platform::AudioSource> Source;

    void Start() override;
    void UpdateAudioSource();
    void OnDestroy() override;

private:
    platform::ListenerToken _listener = 0;
    bool _listening = false;
};
