// Every test program checks once, before its first test, that it found the game's resources (see
// Resources::FindRoot); without them it stops with the reason instead of failing test by test.
#include <gtest/gtest.h>

#include "platform/resources/resources.h"

namespace {

class ResourceRootCheck : public ::testing::Environment {
public:
    void SetUp() override {
        platform::ResourceRootChoice choice = platform::Resources::FindRoot();
        ASSERT_TRUE(choice.problem.empty()) << "No resources for the tests: " << choice.problem;
        ASSERT_TRUE(std::filesystem::exists(choice.root / "settings" / "layers.json"))
            << "'" << choice.root.string() << "' holds no game resources";
    }
};

const ::testing::Environment* const kResourceRootCheck =
    ::testing::AddGlobalTestEnvironment(new ResourceRootCheck);

}  // namespace
