/*
 * Checks three ways of keeping a single instance: a component that registers itself when it is
 * added to a scene, a component found or created on demand that outlives scene changes, and a
 * plain class built on first use. A last test covers the logger and its on/off switch. The probes
 * count hook calls and the services count constructor runs, so results are judged by counters,
 * pointer equality and captured log lines. Component tests run on the engine fixture, where a
 * frame must pass before a deferred destruction or a start hook shows. The plain services keep
 * static state, which their fixture resets before each test.
 */
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/generic_mb_singletone.h"
#include "core/persistent_singleton.h"
#include "core/sdk_logger.h"
#include "core/simple_singletone.h"
#include "platform/log/debug.h"
#include "platform/object/scene_manager.h"
#include "platform/reflect/registry.h"
#include "support/engine_fixture.h"

using platform::LogCapture;
using platform::LogLevel;

class SceneSingletonProbe : public GenericMBSingletone<SceneSingletonProbe> {
public:
    int awakeCalls = 0;
    // Static because the count is read after the instance is gone. No test resets it, so a reader
    // has to compare against a value taken earlier.
    static inline int destroyedTotal = 0;

protected:
    void OnAwake() override { ++awakeCalls; }
    void OnDestroyed() override { ++destroyedTotal; }
};
VANTOR_REGISTER_COMPONENT(SceneSingletonProbe) {}

class PersistentProbe : public PersistentSingleton<PersistentProbe> {
public:
    int awakeCalls = 0;
    int startCalls = 0;

protected:
    void OnAwake() override { ++awakeCalls; }
    void OnStart() override { ++startCalls; }
};
VANTOR_REGISTER_COMPONENT(PersistentProbe) {}

struct PlainService {
    PlainService() { ++constructed; }
    static inline std::atomic<int> constructed{0};
};

struct RacedService {
    RacedService() {
        ++constructed;
        // Keeps construction open long enough for other threads to arrive in the middle of it, so
        // that a lack of locking would show as more than one constructor run.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Atomic because, if the locking under test failed, several threads would increment it at
    // once.
    static inline std::atomic<int> constructed{0};
};

struct FlakyService {
    FlakyService() {
        // With failuresLeft at 1, the first construction tests 1 > 0, leaves 0 and throws; the
        // second tests 0 > 0, leaves -1 and succeeds. The decrement also happens on success, so
        // the counter has to be set again before each use.
        if (failuresLeft-- > 0) throw std::runtime_error("not yet");
    }
    static inline int failuresLeft = 1;
};

namespace {

using SingletonTest = EngineTest;

TEST_F(SingletonTest, SceneSingletonRegistersOnCreation) {
    EXPECT_FALSE(SceneSingletonProbe::InstanceExist());
    // Asking for a scene singleton never creates one here: without a registered component the
    // answer is null.
    EXPECT_EQ(SceneSingletonProbe::Instance(), nullptr);
    LogCapture capture;
    auto& first = scene().CreateGameObject("Managers").AddComponent<SceneSingletonProbe>();
    EXPECT_TRUE(SceneSingletonProbe::InstanceExist());
    EXPECT_EQ(SceneSingletonProbe::Instance(), &first);
    EXPECT_EQ(first.awakeCalls, 1);
    EXPECT_EQ(
        capture.Count(LogLevel::Info, "GenericMBSingletone: new instance created. type=SceneSingletonProbe"),
        1u);
}

TEST_F(SingletonTest, DuplicateSceneSingletonIsLoggedAndDestroyedAtTheEndOfTheFrame) {
    auto& first = scene().CreateGameObject("Managers").AddComponent<SceneSingletonProbe>();
    LogCapture capture;
    // Held through a Ref, which reads false once the object is destroyed; a plain reference could
    // not be asked that question after the frame.
    platform::Ref<platform::GameObject> duplicateObject = &scene().CreateGameObject("Extra");
    auto& duplicate = duplicateObject->AddComponent<SceneSingletonProbe>();
    EXPECT_EQ(capture.Count(
                  LogLevel::Error,
                  "Dublicated singleton was automatically destroyed. You should have only one singleton of "
                  "each type on the scene. Destroyed singleton: SceneSingletonProbe on object Extra"),
              1u);
    // The duplicate's hook runs once before its object goes.
    EXPECT_EQ(duplicate.awakeCalls, 1);
    EXPECT_EQ(SceneSingletonProbe::Instance(), &first);
    // The duplicate is only marked at this point and lives until the frame ends, which is why its
    // counter could still be read above.
    EXPECT_TRUE(duplicateObject);
    engine.Frame();
    EXPECT_FALSE(duplicateObject);
    EXPECT_EQ(SceneSingletonProbe::Instance(), &first);
}

TEST_F(SingletonTest, SceneSingletonReadsNullOnceDestroyedAndTheNextSceneRegistersItsOwn) {
    auto& first = scene().CreateGameObject("Managers").AddComponent<SceneSingletonProbe>();
    platform::Ref<SceneSingletonProbe> held = &first;
    // Changing scenes destroys the old scene's objects at once: no frame runs between this call
    // and the checks that the instance is gone.
    platform::SceneManager::CreateScene("next");
    EXPECT_FALSE(held);
    EXPECT_FALSE(SceneSingletonProbe::InstanceExist());
    EXPECT_EQ(SceneSingletonProbe::Instance(), nullptr);
    auto& second = scene().CreateGameObject("Managers").AddComponent<SceneSingletonProbe>();
    EXPECT_EQ(SceneSingletonProbe::Instance(), &second);
}

TEST_F(SingletonTest, SceneSingletonDestructionHookRunsWhenDestroyed) {
    auto& object = scene().CreateGameObject("Managers");
    object.AddComponent<SceneSingletonProbe>();
    // Earlier tests in the same process may already have raised the total, so only the difference
    // counts.
    const int before = SceneSingletonProbe::destroyedTotal;
    platform::Destroy(&object);
    EXPECT_EQ(SceneSingletonProbe::destroyedTotal, before);
    engine.Frame();
    EXPECT_EQ(SceneSingletonProbe::destroyedTotal, before + 1);
    EXPECT_FALSE(SceneSingletonProbe::InstanceExist());
}

TEST_F(SingletonTest, PersistentInstanceIsCreatedOnceOnFirstUse) {
    LogCapture capture;
    EXPECT_FALSE(PersistentProbe::InstanceExist());
    PersistentProbe* created = PersistentProbe::Instance();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->gameObject().name, "PersistentProbe");
    EXPECT_EQ(created->awakeCalls, 1);
    EXPECT_EQ(capture.Count(LogLevel::Info,
                            "[Ombrix] PersistentSingleton: new instance created. type=PersistentProbe"),
              1u);
    EXPECT_EQ(PersistentProbe::Instance(), created);
    // Matches the shorter text on purpose: a second creation line for whatever type would raise
    // the count above 1.
    EXPECT_EQ(capture.Count(LogLevel::Info, "new instance created"), 1u);
    std::vector<PersistentProbe*> all;
    platform::FindObjectsOfType(all);
    EXPECT_EQ(all.size(), 1u);
    // The start hook waits for a frame, unlike the awake hook, which has already run when
    // Instance() returns. The second frame below shows that it is not repeated.
    engine.Frame();
    EXPECT_EQ(created->startCalls, 1);
    engine.Frame();
    EXPECT_EQ(created->startCalls, 1);
}

TEST_F(SingletonTest, PersistentInstanceSurvivesSceneChanges) {
    // Added by hand rather than through Instance(), yet it still has to end up in the persistent
    // scene. The object itself moves, so the address taken here stays the one to compare with.
    auto& probe = scene().CreateGameObject("Services").AddComponent<PersistentProbe>();
    platform::SceneManager::CreateScene("main_scene");
    EXPECT_EQ(PersistentProbe::Instance(), &probe);
    EXPECT_EQ(&probe.gameObject().scene(), &platform::SceneManager::PersistentScene());
}

TEST_F(SingletonTest, LaterPersistentComponentIsDestroyedWithoutItsHook) {
    auto& first = scene().CreateGameObject("Services").AddComponent<PersistentProbe>();
    platform::SceneManager::CreateScene("preloader");  // the loader scene entered again
    platform::Ref<platform::GameObject> laterObject = &scene().CreateGameObject("Services");
    auto& later = laterObject->AddComponent<PersistentProbe>();
    // Differs from the scene singleton, whose duplicate does get its awake call before it is
    // destroyed.
    EXPECT_EQ(later.awakeCalls, 0);
    EXPECT_EQ(PersistentProbe::Instance(), &first);
    engine.Frame();
    EXPECT_FALSE(laterObject);
    EXPECT_EQ(first.awakeCalls, 1);
}

TEST_F(SingletonTest, PersistentInstanceFindsAnExistingComponent) {
    LogCapture capture;
    auto& existing = scene().CreateGameObject("Services").AddComponent<PersistentProbe>();
    EXPECT_EQ(PersistentProbe::Instance(), &existing);
    EXPECT_FALSE(capture.Contains("new instance created. type=PersistentProbe"));
}

class SimpleSingletoneTest : public ::testing::Test {
protected:
    // The test framework builds a new fixture object for each test, so this runs before every one.
    // Forget() makes the next Instance() construct again, and the counters return to the values
    // the tests count from.
    SimpleSingletoneTest() {
        SimpleSingletone<PlainService>::Forget();
        SimpleSingletone<RacedService>::Forget();
        SimpleSingletone<FlakyService>::Forget();
        PlainService::constructed = 0;
        RacedService::constructed = 0;
        FlakyService::failuresLeft = 1;
    }
};

TEST_F(SimpleSingletoneTest, CreatesTheInstanceOnFirstUseWithOneLogLine) {
    LogCapture capture;
    EXPECT_FALSE(SimpleSingletone<PlainService>::InstanceExist());
    PlainService* first = SimpleSingletone<PlainService>::Instance();
    EXPECT_TRUE(SimpleSingletone<PlainService>::InstanceExist());
    EXPECT_EQ(SimpleSingletone<PlainService>::Instance(), first);
    EXPECT_EQ(PlainService::constructed.load(), 1);
    EXPECT_EQ(
        capture.Count(LogLevel::Info, "[Ombrix] SimpleSingletone: new instance created. type=PlainService"),
        1u);
}

TEST_F(SimpleSingletoneTest, RacingThreadsShareOneInstance) {
    SdkLogger::EnabledLogs() = false;  // the engine log belongs to the main thread
    std::vector<std::thread> threads;
    // Sized before the threads start, so each thread writes its own element and the vector never
    // reallocates under them. It is read only after all threads have been joined.
    std::vector<RacedService*> seen(8);
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&, i] { seen[i] = SimpleSingletone<RacedService>::Instance(); });
    for (auto& thread : threads) thread.join();
    SdkLogger::EnabledLogs() = true;
    EXPECT_EQ(RacedService::constructed.load(), 1);
    for (RacedService* instance : seen) EXPECT_EQ(instance, seen[0]);
}

TEST_F(SimpleSingletoneTest, AThrowingConstructorReachesTheCallerAndReleasesTheLock) {
    LogCapture capture;
    EXPECT_THROW(SimpleSingletone<FlakyService>::Instance(), std::runtime_error);
    EXPECT_FALSE(SimpleSingletone<FlakyService>::InstanceExist());
    // The service throws only once, so this retry on the same thread succeeds only if the failed
    // attempt left neither a held lock nor a half-made instance behind.
    EXPECT_NE(SimpleSingletone<FlakyService>::Instance(), nullptr);
}

TEST(SdkLoggerTest, WritesPrefixedLinesOnlyWhenEnabled) {
    LogCapture capture;
    SdkLogger::Info("started");
    SdkLogger::Warning("no fill");
    // One call gives two entries: a prefixed warning with the context, and an exception entry with
    // the error's own text.
    SdkLogger::Exception("ShowRewarded failed", std::runtime_error("provider down"));
    EXPECT_EQ(capture.Count(LogLevel::Info, "[Ombrix] started"), 1u);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "[Ombrix] [ERROR] no fill"), 1u);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "[Ombrix] [ERROR] ShowRewarded failed"), 1u);
    EXPECT_EQ(capture.Count(LogLevel::Exception, "provider down"), 1u);

    capture.Clear();
    SdkLogger::EnabledLogs() = false;
    SdkLogger::Info("started");
    SdkLogger::Warning("no fill");
    SdkLogger::Exception("ShowRewarded failed", std::runtime_error("provider down"));
    // The switch is shared by the whole process, so it is turned back on before the check; later
    // tests count log lines and would otherwise find none.
    SdkLogger::EnabledLogs() = true;
    EXPECT_TRUE(capture.Entries().empty());
}

}  // namespace
