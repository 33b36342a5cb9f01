/*
 * Checks how navigation mesh build settings are read from JSON: the fields given replace defaults,
 * and bad input is logged as an error while the defaults stay. Expected values come from a
 * default-constructed NavMeshBuildSettings rather than from literals, so the tests follow a
 * changed default. The log is captured from before FromJson runs, because its messages are part of
 * what is checked. The last test ties the settings file in the resources to the defaults in code.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/log/debug.h"
#include "platform/nav/nav_mesh_settings.h"
#include "platform/resources/resources.h"

namespace {

using platform::NavMeshBuildSettings;

TEST(NavMeshSettings, JsonOverridesOnlyTheFieldsItLists) {
    platform::LogCapture capture;
    // The 20 is written as an integer on purpose or not, but it must be accepted for a field
    // compared as a float.
    const auto settings = NavMeshBuildSettings::FromJson(nlohmann::json::parse(
        R"({"agentRadius": 0.8, "cellSize": 0.25, "vertsPerPoly": 4, "edgeMaxLen": 20})"));
    EXPECT_FLOAT_EQ(settings.agentRadius, 0.8f);
    EXPECT_FLOAT_EQ(settings.cellSize, 0.25f);
    EXPECT_EQ(settings.vertsPerPoly, 4);
    EXPECT_FLOAT_EQ(settings.edgeMaxLen, 20.0f);
    const NavMeshBuildSettings defaults;
    EXPECT_FLOAT_EQ(settings.agentHeight, defaults.agentHeight);
    EXPECT_FLOAT_EQ(settings.cellHeight, defaults.cellHeight);
    EXPECT_EQ(settings.regionMinSize, defaults.regionMinSize);
    EXPECT_TRUE(capture.Entries().empty());
}

TEST(NavMeshSettings, BadFieldsAreLoggedByNameAndKeepTheirDefaults) {
    struct Case {
        const char* json;
        const char* error;
    };
    // The cases cover an unknown name, a wrong type, a value out of range and a root that is not
    // an object. 5.5 is a number yet fails for vertsPerPoly, which takes whole numbers. The range
    // cases stop at "is", leaving the rest of the message free to change.
    const Case cases[] = {
        {R"({"agentRadious": 1.0})", "unknown field 'agentRadious'"},
        {R"({"cellSize": "0.5"})", "field 'cellSize' must be a number"},
        {R"({"agentMaxSlope": true})", "field 'agentMaxSlope' must be a number"},
        {R"({"vertsPerPoly": 5.5})", "field 'vertsPerPoly' must be an integer"},
        {R"({"cellSize": 0})", "field 'cellSize' is"},
        {R"({"vertsPerPoly": 9})", "field 'vertsPerPoly' is"},
        {R"({"agentMaxSlope": 90})", "field 'agentMaxSlope' is"},
        {R"({"regionMinSize": -3})", "field 'regionMinSize' is"},
        {R"([1, 2])", "expected an object"},
    };
    const NavMeshBuildSettings defaults;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // A new capture for each case keeps one case's errors out of the next one's count.
        platform::LogCapture capture;
        const auto settings = NavMeshBuildSettings::FromJson(nlohmann::json::parse(c.json));
        EXPECT_EQ(capture.Count(platform::LogLevel::Error, c.error), 1u);
        EXPECT_FLOAT_EQ(settings.cellSize, defaults.cellSize);
        EXPECT_FLOAT_EQ(settings.agentRadius, defaults.agentRadius);
        EXPECT_FLOAT_EQ(settings.agentMaxSlope, defaults.agentMaxSlope);
        EXPECT_EQ(settings.vertsPerPoly, defaults.vertsPerPoly);
        EXPECT_EQ(settings.regionMinSize, defaults.regionMinSize);
        // A rejected value must not linger: what comes back has to pass validation as a whole.
        EXPECT_TRUE(settings.Validate());
    }
}

// One bad field must not discard the whole object: cellSize is refused, agentHeight still becomes
// 3.
TEST(NavMeshSettings, GoodFieldsStillApplyBesideABadOne) {
    platform::LogCapture capture;
    const auto settings =
        NavMeshBuildSettings::FromJson(nlohmann::json::parse(R"({"cellSize": "x", "agentHeight": 3})"));
    EXPECT_FLOAT_EQ(settings.agentHeight, 3.0f);
    EXPECT_EQ(capture.Count(platform::LogLevel::Error, "cellSize"), 1u);
}

TEST(NavMeshSettings, ShippedAssetIsCleanAndMatchesTheDefaults) {
    const auto path = platform::Resources::Resolve("settings/navmesh.json");
    // Stops the test here if the asset is not found, since the path is dereferenced next.
    ASSERT_TRUE(path);
    std::ifstream file(*path);
    ASSERT_TRUE(file.good()) << path->string();
    platform::LogCapture capture;
    const auto settings = NavMeshBuildSettings::FromJson(nlohmann::json::parse(file));
    // Entries of every level count here, so even a warning about the file fails the test.
    EXPECT_TRUE(capture.Entries().empty());
    const NavMeshBuildSettings defaults;
    // A default compared here has to be changed together with the file.
    EXPECT_FLOAT_EQ(settings.agentRadius, defaults.agentRadius);
    EXPECT_FLOAT_EQ(settings.agentMaxClimb, defaults.agentMaxClimb);
    EXPECT_FLOAT_EQ(settings.edgeMaxError, defaults.edgeMaxError);
    EXPECT_FLOAT_EQ(settings.detailSampleMaxError, defaults.detailSampleMaxError);
}

}  // namespace
