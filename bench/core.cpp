// Platform core: template instantiation and destruction, per-component frame dispatch, and the
// headless start of the vantor executable to its first frame.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "platform/app/engine.h"
#include "platform/object/scene_manager.h"
#include "platform/reflect/registry.h"
#include "platform/reflect/template.h"
#include "platform/resources/resources.h"

// POSIX leaves this declaration to the program. It is handed to posix_spawn below so that the
// child gets this process's environment.
extern char** environ;

using namespace platform;

namespace {

// Gives the template something to fill in: a plain number and a reference to another object's
// transform. It overrides no frame method.
class Spin : public Component {
public:
    float speed = 1;
    Ref<Transform> target;
};

class EmptyUpdate : public Component {
public:
    // Passing this to DoNotOptimize keeps the body from being empty while adding almost nothing to
    // the cost of the call.
    void Update() override { benchmark::DoNotOptimize(this); }
};

// Ties the "type", "speed" and "target" keys of the JSON tree below to the class; the names must
// match those used there.
VANTOR_REGISTER_COMPONENT(Spin) {
    type.Field("speed", &Spin::speed);
    type.Field("target", &Spin::target);
}

nlohmann::json TwentyObjectTree() {
    // Targets are written as paths of object names below the root: "@C0/D0" is the first
    // grandchild of the first child. The children use the same form, so C1 names its own second
    // child as "@C1/D1", not "@D1". With the root and the five C objects, one instantiation has
    // six references to resolve.
    nlohmann::json root = {{"name", "Root"},
                           {"components", {{{"type", "Spin"}, {"speed", 2}, {"target", "@C0/D0"}}}}};
    nlohmann::json children = nlohmann::json::array();
    for (int i = 0; i < 5; ++i) {
        nlohmann::json grandchildren = nlohmann::json::array();
        for (int j = 0; j < 2; ++j)
            grandchildren.push_back({{"name", "D" + std::to_string(j)}, {"position", {j, 0, 1}}});
        children.push_back(
            {{"name", "C" + std::to_string(i)},
             {"position", {i, 0, 0}},
             {"components", {{{"type", "Spin"}, {"target", "@C" + std::to_string(i) + "/D1"}}}},
             {"children", grandchildren}});
    }
    // 1 root + 5 children + 10 grandchildren + 4 leaves = 20 objects.
    for (int i = 0; i < 4; ++i) children.push_back({{"name", "L" + std::to_string(i)}});
    root["children"] = children;
    return root;
}

void BM_InstantiateAndDestroy20ObjectTemplate(benchmark::State& state) {
    Engine engine;
    // Built once outside the loop, so the timing covers making and destroying objects and not
    // building the JSON.
    Template source("bench/tree", TwentyObjectTree());
    for (auto _ : state) {
        GameObject* root = Instantiate(&source);
        // Destroying at once keeps the cost inside the iteration and stops the scene from growing
        // from one iteration to the next.
        DestroyImmediate(root);
    }
}
BENCHMARK(BM_InstantiateAndDestroy20ObjectTemplate)->Unit(benchmark::kMicrosecond);

void BM_FrameDispatchPerComponent(benchmark::State& state) {
    Engine engine;
    const int count = static_cast<int>(state.range(0));
    Scene& scene = SceneManager::GetActiveScene();
    for (int i = 0; i < count; ++i) scene.CreateGameObject("U").AddComponent<EmptyUpdate>();
    // One untimed frame first, so that work done once for new components stays out of the loop.
    engine.Frame();
    for (auto _ : state) engine.Frame();
    // An inverted rate is elapsed time divided by the value, here iterations times components. A
    // frame of 50 microseconds over 10000 components gives 5 ns; the counter is in seconds and is
    // printed with an SI prefix.
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameDispatchPerComponent)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Start of the executable to its first frame (it exits after one frame), on a data folder of its
// own; a start that the game refuses (exit status other than 0) is an error, not a time.
void BM_HeadlessStartToFirstFrame(benchmark::State& state) {
    // The link leads to this benchmark's own executable (Linux only); vantor is expected in the
    // same folder.
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    std::string binary = (self.parent_path() / "vantor").string();
    std::string folder = (std::filesystem::temp_directory_path() / "vantor-bench-start-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so it needs the string's writable buffer,
    // and the folder's real name is known only afterwards.
    if (!::mkdtemp(folder.data())) {
        state.SkipWithError("could not make a private data folder");
        return;
    }
    const std::string dataDir = folder;
    std::string resources = platform::Resources::FindRoot().root.string();
    for (auto _ : state) {
        // The pointers borrow from strings that outlive the loop, and the closing null ends the
        // list as posix_spawn requires. argv[0] is a full path because posix_spawn does not search
        // PATH.
        const char* argv[] = {binary.c_str(),  "--headless",  "--frames",        "1",    "--data-dir",
                              dataDir.c_str(), "--resources", resources.c_str(), nullptr};
        pid_t pid = 0;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Sends the child's stderr to /dev/null so that its log does not mix with the benchmark's
        // report.
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        // Returns an error number instead of setting errno; pid is meaningful only when the result
        // is 0.
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            state.SkipWithError("could not start vantor");
            break;
        }
        int status = 0;
        // Waiting here keeps the child's whole run within the iteration and reaps it, so no
        // zombies pile up and no two starts overlap.
        if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            // A child ended by a signal has no exit status and is shown as -1.
            const std::string message = "vantor did not start cleanly (exit status " +
                                        std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")";
            state.SkipWithError(message.c_str());
            break;
        }
    }
    // Reached after a break as well, so the folder goes even when a start failed. With the
    // error_code overload a failed removal does not throw.
    std::error_code error;
    std::filesystem::remove_all(dataDir, error);
}
// The count is fixed at 20, as each iteration starts a whole process.
BENCHMARK(BM_HeadlessStartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
