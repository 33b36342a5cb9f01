// What the game manager asks of the other parts of the game scene, as small interfaces. Each is
// implemented by the component that owns the behaviour, named above it:
//     class GuiController : public platform::Component, public GuiLink { ... };
// The game manager finds the implementer among the loaded scene objects when it needs it and
// skips the call when there is none, so it runs in scenes without a GUI or feedback controllers
// (tests, tools). SceneLink<I> holds an implementer across frames and reads null once the
// implementing component has been destroyed. Main thread only.
#pragma once

#include <vector>

#include "core/audio_clips_enum.h"
#include "core/game_state.h"
#include "platform/object/component.h"
#include "platform/object/object.h"
#include "platform/object/scene_manager.h"

namespace platform {
class GameObject;
class Template;
class Transform;
}  // namespace platform
class CommonGameConfig;
struct AudioConfig;
struct VibrationConfig;
struct ParticleConfig;
struct DailyRewardEntity;

template <class I>
class SceneLink {
public:
    SceneLink() = default;
    // Binds to an implementer (a component), or unbinds with null.
    void Bind(I* implementer) {
        _link = implementer;
        _owner = dynamic_cast<platform::Component*>(implementer);
    }
    // The first implementer among the loaded scene objects, when none is bound (or it was destroyed).
    I* Find() {
        if (!get()) Bind(platform::FindObjectOfType<I>());
        return get();
    }
    I* get() const { return _owner ? _link : nullptr; }
    I* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    // The implementing component, e.g. for its transform.
    platform::Component* component() const { return _owner.get(); }
    // The implementer as its concrete class (null if it is another class).
    template <class T>
    T* As() const {
        return dynamic_cast<T*>(get());
    }

private:
    platform::Ref<platform::Component> _owner;
    I* _link = nullptr;
};

// GuiController: the screen controller (the game manager's Gui), with the score panel and the
// daily-rewards window behind it.
class GuiLink {
public:
    virtual ~GuiLink() = default;
    virtual void InitializeGui(const CommonGameConfig& activeConfig, int progressionPoints) = 0;
    // Starts the result screens of a finished level.
    virtual void GameOver(bool failed) = 0;
    virtual void UpdateCoins(bool updateCustomizeBuyButton) = 0;
    virtual void UpdateKeys() = 0;
    // Coins fly from the node's position into the counter.
    virtual void PlayCoinsEffect(platform::Transform& from) = 0;
    virtual void ShowCoinsForced(bool show, bool hideKeys) = 0;
    virtual void ShowHideRateApp(bool show) = 0;
    virtual void ShowHideDailies(bool show) = 0;
    virtual void ActionsAfterComplete() = 0;
    virtual void ShowPrizeMachineOrDone() = 0;
    // Forwarded to the score panel.
    virtual void UpdateScore() = 0;
    virtual void UpdateProgress() = 0;
    virtual void ResetScoreController(int waypointsCount) = 0;
    // The coin-flight effect's timing, in seconds.
    virtual float SummaryDelayForIncreaseCoins() const = 0;
    virtual float DelayBeforeIncreaseCoins() const = 0;
    // The daily-rewards window takes the rewards (LocalRewards) and rebuilds (ReinitilizeWindow).
    virtual void InitializeDailies(const std::vector<DailyRewardEntity>& rewards) = 0;
};

// SkinsController: places the worn car and answers catalogue queries.
class SkinsLink {
public:
    virtual ~SkinsLink() = default;
    virtual void ChangeSkin(int skinIndex, bool needShowPreview) = 0;
    // Indexes of the catalogue's Common skins, in catalogue order.
    virtual std::vector<int> GetCommonSkinIndexes() const = 0;
    // The worn skin's template, or with getSecondarySkin the accumulated one; null when none.
    virtual const platform::Template* GetPlayerSkinPrefab(bool getSecondarySkin) = 0;
    // The garage the preview car stands in (parent of the skin-unlocked effect); may be null.
    virtual platform::GameObject* GetGarageRoot() const = 0;
};

// AudioManager.
class AudioLink {
public:
    virtual ~AudioLink() = default;
    // Keeps the mapping by reference, then applies the music switch (MuteMusic).
    virtual void InitializeAudio(const AudioConfig& audioConfig) = 0;
    virtual void MuteMusic() = 0;
    // Raises SoundEffects: listeners re-read the sound switch.
    virtual void MuteSounds() = 0;
    // One effect on the shared effects channel.
    virtual void PlaySound(AudioClipsEnum soundType) = 0;
};

// VibrationController.
class VibrationLink {
public:
    virtual ~VibrationLink() = default;
    virtual void Initialize(const VibrationConfig& vibrationConfig) = 0;
    virtual void VibrateCollect() = 0;
    virtual void VibrateFailure() = 0;
};

// ParticleController.
class ParticlesLink {
public:
    virtual ~ParticlesLink() = default;
    virtual void Initialize(const ParticleConfig& particleConfig) = 0;
    virtual void PlayCoinsCollectedOnPlayer(bool bigCoin) = 0;
    virtual void PlayKeysCollectedOnPlayer() = 0;
    virtual void PlaySkinUnlocked() = 0;
};

// PrizeMachineController: the keys video granted its keys.
class PrizeMachineLink {
public:
    virtual ~PrizeMachineLink() = default;
    virtual void OnRewardedSuccess() = 0;
};

// AdsChestsController: the ads-chests video was watched.
class AdsChestsLink {
public:
    virtual ~AdsChestsLink() = default;
    virtual void OnRewardedSuccess() = 0;
    // Whether the table still holds a prize to grant (an entry that is not an owned skin).
    virtual bool HasRewardLeft() const = 0;
};

// LevelController, on every level template's root.
class LevelLink {
public:
    virtual ~LevelLink() = default;
    // Progression points that complete the level (NeededProgression).
    virtual int GetMaxProgressionPoints() const = 0;
};

// PlayerController, on every car template's root.
class PlayerLink {
public:
    virtual ~PlayerLink() = default;
    // Back to its root, still, progression 0, cameras re-aimed.
    virtual void ResetPlayer() = 0;
    // The game manager's one run-time state listener.
    virtual void OnStartGameHandler(GameState gameState) = 0;
};
