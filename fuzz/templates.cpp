// A template (an object tree: prefabs, level templates with their arenas, scene descriptions) as
// the game loads and builds it: every component it names is created, its fields read and its
// references resolved, the level checks run over it, then the tree is destroyed again.
#include "core/level_checks.h"
#include "platform/object/game_object.h"
#include "platform/object/scene_manager.h"
#include "platform/reflect/template.h"
#include "support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Start();
    fuzz::NewRun();
    std::optional<nlohmann::json> json = fuzz::ParseJson(fuzz::Text(data, size));
    if (!json) return 0;
    platform::Scene& scene = platform::SceneManager::CreateScene("fuzz");
    if (json->is_object() && json->contains("objects")) {
        platform::InstantiateScene(*json, "fuzz input", scene);
    } else {
        const platform::Template loaded("prefabs/fuzz_input", std::move(*json));
        int readErrors = 0;
        // A level is built and then checked before it is played; other templates pass or fail the
        // same checks harmlessly.
        if (platform::GameObject* root = platform::Instantiate(&loaded, nullptr, readErrors)) {
            std::string problem;
            level_checks::Run(*root, problem);
        }
    }
    fuzz::NewRun();
    return 0;
}
