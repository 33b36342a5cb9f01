// ServicesInitializer: the boot, a persistent component of the loader scene "preloader" that
// refers to the settings asset. When it is created it switches logging, sets the frame rate,
// loads the localised texts and, once consent is current (or the consent flow is off), starts
// the outside services in a fixed order (purchasing, AppsFlyer, Adjust, Tenjin, Facebook,
// IronSource, DevToDev, GameAnalytics), selects the cohort and loads "main_scene" behind the
// loading overlay. With A/B testing on, the cohort waits for the remote configuration, at most
// RemoteConfigTimeoutSeconds of real time. Each step runs at most once per run; a second
// ServicesInitializer destroys itself without booting. Main thread only.
#pragma once

#include "core/persistent_singleton.h"
#include "platform/reflect/template_ref.h"
#include "platform/routine/routine.h"
#include "services/ombrix_settings.h"

class ServicesInitializer : public PersistentSingleton<ServicesInitializer> {
public:
    // Name of the loading overlay's template object, and the template's resource path.
    static constexpr const char* SCENE_LOADER_CANVAS_TEMPLATE = "SceneLoaderCanvas";
    static constexpr const char* SCENE_LOADER_CANVAS_TEMPLATE_PATH = "prefabs/scene_loader_canvas";
    static constexpr const char* LOADING_SCENE = "preloader";
    // The consent version of this release.
    static constexpr int GDPR_VERSION_FOR_BUILD = 1;

    // Set in the loader scene; without it the boot logs an error and uses a new asset's defaults.
    platform::AssetRef<OmbrixSettings> _settings;

    void InitializeServices();
    void InitializeGDPR();
    // The consent window's OK: starts the services unless they have started.
    void GDPRAccepted();
    void InitializeCohort();
    void OnRemoteConfigsUpdatedEvent();
    void LoadingMainSceneAndShowCanvas();
    void SetupTargetFrameRate();
    bool ServicesIsInitialized() const { return _servicesIsInitialized; }

    // The active scene is the loader scene.
    static bool IsLoaderScene();

protected:
    void OnAwake() override;

private:
    const OmbrixSettings& Settings() const;
    void InitializeAppsFlyer();
    void InitializeAdjust();
    void InitializeTenjin();
    void InitializeFacebook();
    void InitializeIronSource();
    void InitializeDevToDev();
    void InitializeGameAnalyticsAndCohort();
    platform::Routine SelectCohortAfterTimeout(float seconds);

    bool _servicesIsInitialized = false;
};
