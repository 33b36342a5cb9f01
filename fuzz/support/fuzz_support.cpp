/*
 * Gives the fuzz programs one engine per process, running on a scratch copy of the shipped
 * resources, and helpers that put an input where the loaders look. The first Start builds
 * everything; later calls return the same engine. Start must come before WriteResource and
 * WriteDataFile, since the shared paths are empty until then. NewRun resets only the scene
 * manager, so files written for one input are still there for the next. Failed setup and failed
 * writes end in Fail, which aborts the process.
 */
#include "support/fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>

#include "platform/app/engine.h"
#include "platform/log/debug.h"
#include "platform/object/scene_manager.h"
#include "platform/reflect/json_codec.h"
#include "platform/resources/resources.h"

namespace fuzz {
namespace {

namespace fs = std::filesystem;

// The engine is null until Start has made it, and dataFolder stays empty unless the first Start
// asked for one; WriteDataFile relies on that to detect a missing folder.
struct Process {
    fs::path scratch;
    fs::path resources;
    fs::path dataFolder;
    std::unique_ptr<platform::Engine> engine;
};

// Never destroyed: the engine would outlive the statics it resets. Only the scratch folder goes
// at exit.
Process& State() {
    static Process* process = new Process;
    return *process;
}

void RemoveScratchFolder() {
    // The error_code overload reports trouble without throwing, as an exception leaving an atexit
    // handler would terminate the process.
    std::error_code error;
    if (!State().scratch.empty()) fs::remove_all(State().scratch, error);
}

// In memory where the system has a tmpfs: the programs that write their input as a file run
// several times faster there.
fs::path MakeScratchFolder() {
    std::error_code error;
    const fs::path base =
        fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "vantor-fuzz-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and
    // afterwards pattern holds the real folder name.
    if (!mkdtemp(pattern.data())) Fail("cannot create a scratch folder");
    return pattern;
}

void WriteFile(const fs::path& file, std::string_view text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out) Fail("cannot write " + file.string());
}

}  // namespace

platform::Engine& Start(StartOptions options) {
    Process& process = State();
    // The options count only on the first call; a later call with others gets the existing engine
    // unchanged.
    if (process.engine) return *process.engine;
    const char* keepLog = std::getenv("VANTOR_FUZZ_LOG");
    if (!keepLog || std::string_view(keepLog) != "1") platform::Debug::SetStderrEnabled(false);
    // The resources beside the program (a build tree links them in), copied so inputs can be
    // written where the loaders look without touching the checkout.
    platform::ResourceRootChoice shipped = platform::Resources::FindRoot();
    if (shipped.root.empty()) Fail("no resources: " + shipped.problem);
    process.scratch = MakeScratchFolder();
    std::atexit(RemoveScratchFolder);
    process.resources = process.scratch / "resources";
    std::error_code error;
    // canonical resolves a linked root to the real directory before the recursive copy.
    fs::copy(fs::canonical(shipped.root), process.resources, fs::copy_options::recursive, error);
    if (error) Fail("cannot copy the resources: " + error.message());
    platform::EngineOptions engineOptions;
    engineOptions.resources = process.resources;
    if (options.dataFolder) {
        process.dataFolder = process.scratch / "data";
        fs::create_directories(process.dataFolder);
        engineOptions.dataDir = process.dataFolder;
    }
    process.engine = std::make_unique<platform::Engine>(engineOptions);
    if (!process.engine->startError().empty())
        Fail("the engine did not start: " + process.engine->startError());
    return *process.engine;
}

const fs::path& ResourceRoot() {
    return State().resources;
}

const fs::path& DataFolder() {
    return State().dataFolder;
}

void NewRun() {
    platform::SceneManager::Reset();
}

void WriteResource(std::string_view path, std::string_view text) {
    // The path must be relative: joining an absolute one with / would discard the scratch root.
    const fs::path file = State().resources / path;
    fs::create_directories(file.parent_path());
    WriteFile(file, text);
}

void WriteDataFile(std::string_view name, std::string_view text) {
    if (State().dataFolder.empty()) Fail("the engine has no data folder");
    WriteFile(State().dataFolder / name, text);
}

// Malformed text raises parse_error, while a number too large for a double, such as 1e999, raises
// out_of_range. Both mean that there is no document.
std::optional<nlohmann::json> ParseJson(std::string_view text) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error&) {
        return std::nullopt;
    } catch (const nlohmann::json::out_of_range&) {
        return std::nullopt;
    }
}

void Fail(std::string_view message) {
    // A string_view need not end in a null character, so the length is passed along with the
    // pointer.
    std::fprintf(stderr, "fuzz property broken: %.*s\n", static_cast<int>(message.size()), message.data());
    std::abort();
}

}  // namespace fuzz
