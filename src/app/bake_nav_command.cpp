/*
 * Starts an engine so that level templates can be instantiated, and bakes them one after another.
 * BakeLevel reduces each level to an Outcome, and RunBakeNavCommand turns the tally into the exit
 * code. Naming levels makes the check stricter: a named level without a usable surface fails,
 * while one found by the folder scan is skipped.
 */
#include "app/bake_nav_command.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/app/engine.h"
#include "platform/log/debug.h"
#include "platform/object/game_object.h"
#include "platform/physics/nav_mesh_surface.h"
#include "platform/reflect/template.h"
#include "platform/resources/resources.h"

namespace {

// Every levels/*.json, as resource paths without the extension, in name order.
std::vector<std::string> AllLevelTemplates() {
    std::vector<std::string> levels;
    std::error_code code;
    const std::filesystem::path folder = platform::Resources::Root() / "levels";
    // With the error code a missing folder gives an empty list instead of an exception, and the
    // command then reports that it found no level.
    for (const auto& entry : std::filesystem::directory_iterator(folder, code)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            levels.push_back("levels/" + entry.path().stem().string());
    }
    std::sort(levels.begin(), levels.end());
    return levels;
}

// Skipped counts neither as a failure nor as handled.
enum class Outcome { Skipped, Current, Baked, Failed };

Outcome BakeLevel(const std::string& level, bool named, std::ostream& out) {
    std::shared_ptr<const platform::Template> source = platform::Template::Load(level);
    if (!source) {
        platform::Debug::LogError("bake-nav: " + level + " cannot be loaded");
        return Outcome::Failed;
    }
    platform::GameObject* root = platform::Instantiate(source.get());
    // Only the root object is searched; a surface on a child does not count.
    auto* surface = root ? root->GetComponent<platform::NavMeshSurface>() : nullptr;
    Outcome outcome = Outcome::Skipped;
    std::string problem;
    if (!surface || surface->bakedFile.empty()) {
        if (named) {
            platform::Debug::LogError("bake-nav: " + level + " has no NavMeshSurface naming a baked file");
            outcome = Outcome::Failed;
        }
    } else if (surface->BakedFileIsCurrent(problem)) {
        // BakedFileIsCurrent also fills in problem, the reason quoted in the message when a bake
        // follows.
        out << level << ": " << surface->bakedFile << " is current\n";
        outcome = Outcome::Current;
    } else if (std::string error; surface->BakeToFile(error)) {
        out << level << ": baked " << surface->bakedFile << " (it " << problem << ")\n";
        outcome = Outcome::Baked;
    } else {
        platform::Debug::LogError("bake-nav: " + level + ": " + error);
        outcome = Outcome::Failed;
    }
    // Removed at once, so the next level is not instantiated beside this one.
    if (root) platform::DestroyImmediate(root);
    return outcome;
}

}  // namespace

int RunBakeNavCommand(const std::vector<std::string>& levels, std::ostream& out) {
    platform::EngineOptions options;
    options.resources = platform::Resources::Root();
    platform::Engine engine(options);
    const bool named = !levels.empty();
    int failures = 0;
    int handled = 0;
    for (const std::string& level : named ? levels : AllLevelTemplates()) {
        const Outcome outcome = BakeLevel(level, named, out);
        // A failure does not stop the loop: with one level failed and two baked, all three are
        // tried and the result is 1.
        if (outcome == Outcome::Failed) ++failures;
        if (outcome == Outcome::Current || outcome == Outcome::Baked) ++handled;
    }
    // Without names, a scan that only skipped levels has 0 failures, yet it must not pass as a
    // success.
    if (!named && handled == 0) {
        platform::Debug::LogError("bake-nav: no level under levels/ names a baked nav file");
        return 1;
    }
    return failures == 0 ? 0 : 1;
}
