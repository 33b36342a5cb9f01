// The nav mesh baked ahead into a file beside the level: loaded when it matches the level's
// geometry, refused with a warning naming the file and the fault (and baked at load) otherwise.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "../store/temp_dir.h"
#include "physics_scene.h"
#include "platform/log/debug.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_mesh_file.h"
#include "platform/physics/nav_mesh_surface.h"
#include "platform/resources/resources.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

// Reads in binary mode, so no newline translation alters the bytes and they can be cut, edited and
// written back exactly. A file that cannot be opened gives an empty string.
std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary that is destroyed at the end of the statement, which flushes and
// closes the file before anyone reads it. Truncation matters when the new content is shorter than
// the old, as no old tail may remain.
void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Every test starts with the arena loaded and its mesh already baked to arena.nav in a temporary
// directory. The tests call BuildNavMesh themselves, so they decide when that file is read and can
// spoil it first.
class NavBakedFileTest : public EngineTest {
protected:
    void SetUp() override {
        arena = physicstest::LoadArena();
        ASSERT_NE(arena, nullptr);
        surface = arena->GetComponent<NavMeshSurface>();
        ASSERT_NE(surface, nullptr);
        surface->buildOnStart = false;
        surface->settings.clear();  // the default agent, not a resource of the bundle
        surface->bakedFile = "arena.nav";
        // The root is global state that outlives the fixture, so it is saved before the switch and
        // put back in TearDown.
        _previousRoot = Resources::Root();
        // bakedFile holds a bare name, so the root must point at the temporary directory before
        // BakeToFile runs. The file then lands where the tests look for it.
        Resources::SetRoot(dir.Path());
        file = dir.Path() / "arena.nav";
        std::string error;
        ASSERT_TRUE(surface->BakeToFile(error)) << error;
    }
    void TearDown() override { Resources::SetRoot(_previousRoot); }

    TempDir dir;
    GameObject* arena = nullptr;
    NavMeshSurface* surface = nullptr;
    std::filesystem::path file;

private:
    std::filesystem::path _previousRoot;
};

TEST_F(NavBakedFileTest, ACurrentFileIsLoadedAndPlansTheSamePathsAsABake) {
    LogCapture capture;
    ASSERT_TRUE(surface->BuildNavMesh());
    EXPECT_TRUE(surface->loadedFromFile());
    EXPECT_EQ(capture.Count(LogLevel::Warning, ""), 0u);
    std::string problem;
    EXPECT_TRUE(surface->BakedFileIsCurrent(problem)) << problem;

    NavMeshPath loaded;
    ASSERT_TRUE(NavMesh::CalculatePath({-10, 0, -10}, {35, 2, 36}, NavMesh::AllAreas, loaded));
    // Bakes the same geometry again in memory, without the file, as the reference the loaded mesh
    // is compared with. The layer masks and the default settings have to match those of the
    // surface, or the paths could differ for reasons other than the file.
    NavMeshData baked;
    NavMeshBuildInput input;
    NavMeshSurface::GatherBuildInput(scene(), nullptr, LayerMask::GetMask("Map", "Ramps"),
                                     LayerMask::GetMask("Default"), input);
    ASSERT_TRUE(baked.Build(input, {}));
    NavMeshPath fresh;
    ASSERT_TRUE(baked.CalculatePath({-10, 0, -10}, {35, 2, 36}, NavMesh::AllAreas, fresh));
    // The loop below indexes both lists by the length of one, so equal sizes are asserted first.
    ASSERT_EQ(loaded.corners().size(), fresh.corners().size());
    for (std::size_t i = 0; i < fresh.corners().size(); ++i)
        EXPECT_LT(glm::length(loaded.corners()[i] - fresh.corners()[i]), 1e-4f);
}

// One way to make the baked file unusable. spoil runs on a freshly restored file and arena, status
// is what the reader must return, and says is the text that must directly follow "arena.nav " in
// the warning.
struct BadFileCase {
    const char* what;
    std::function<void()> spoil;
    NavMeshFileStatus status;
    const char* says;
};

TEST_F(NavBakedFileTest, ABadFileIsNamedWithItsFaultAndTheMeshIsBakedAtLoad) {
    // Taken once, before any case runs. Each damaged file is made from these bytes, so faults do
    // not add up from case to case.
    const std::string good = ReadBytes(file);
    const BadFileCase cases[] = {
        {"missing", [&] { std::filesystem::remove(file); }, NavMeshFileStatus::Missing, "is missing"},
        {"not a nav file", [&] { WriteBytes(file, "solid arena\n"); }, NavMeshFileStatus::NotANavFile,
         "is not a nav mesh file"},
        {"another format version",
         [&] {
             std::string bytes = good;
             // The reader is expected to take the version from here: a 9 stored in this byte must
             // come back as "has format version 9".
             bytes[4] = 9;
             WriteBytes(file, bytes);
         },
         NavMeshFileStatus::WrongVersion, "has format version 9"},
        {"cut inside the header", [&] { WriteBytes(file, good.substr(0, 10)); }, NavMeshFileStatus::Truncated,
         "is truncated inside its header"},
        {"cut inside the tile", [&] { WriteBytes(file, good.substr(0, good.size() / 2)); },
         NavMeshFileStatus::Truncated, "is truncated: "},
        {"bytes past its end", [&] { WriteBytes(file, good + "xyz"); }, NavMeshFileStatus::Damaged,
         "is damaged: 3 bytes past its end"},
        {"a flipped tile byte",
         [&] {
             std::string bytes = good;
             // An exclusive or with a nonzero value always changes the byte, and the length stays
             // the same. Only the checksum can then tell that the tile data is wrong.
             bytes[bytes.size() - 7] ^= 0x5a;
             WriteBytes(file, bytes);
         },
         NavMeshFileStatus::Damaged, "is damaged: its checksum does not match"},
        {"baked for another level",
         [&] {
             WriteBytes(file, good);
             arena->name = "OtherArena";
         },
         NavMeshFileStatus::OtherLevel, "was baked for level 'TestArena', not 'OtherArena'"},
        {"older than the geometry",
         [&] {
             WriteBytes(file, good);
             // The file stays intact here. The crate moves 10 units along x, so the hash of the
             // gathered geometry no longer equals the one stored at the bake.
             arena->transform().Find("Crate")->SetPosition({-20, 1, 30});
         },
         NavMeshFileStatus::Stale, "is older than its level's geometry"},
    };
    for (const BadFileCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The last two cases change the arena and not the file, so the name, the crate and the
        // bytes are all reset before each case. Rewriting the file also brings it back after the
        // "missing" case removed it.
        arena->name = "TestArena";
        arena->transform().Find("Crate")->SetPosition({-30, 1, 30});
        WriteBytes(file, good);
        c.spoil();

        NavMeshFileContents contents;
        std::string problem;
        NavMeshBuildInput input;
        // Gathered after spoil has run, so the hash covers the arena as it is now, including a
        // moved crate.
        NavMeshSurface::GatherBuildInput(scene(), nullptr, LayerMask::GetMask("Map", "Ramps"),
                                         LayerMask::GetMask("Default"), input);
        EXPECT_EQ(ReadNavMeshFile(file, arena->name, GeometryHash(input, {}), contents, problem), c.status);
        // A refused file must hand over no tile data, whichever check it failed.
        EXPECT_TRUE(contents.tile.empty());

        // Starts after the direct read above, so each count of 1 belongs to BuildNavMesh alone.
        LogCapture capture;
        // A bad file is no failure for the caller: the build still returns true, but from a new
        // bake, which loadedFromFile tells apart.
        ASSERT_TRUE(surface->BuildNavMesh());
        EXPECT_FALSE(surface->loadedFromFile());
        EXPECT_EQ(capture.Count(LogLevel::Warning, "arena.nav " + std::string(c.says)), 1u);
        EXPECT_EQ(capture.Count(LogLevel::Warning, "baking the nav mesh at load"), 1u);
        NavMeshPath path;
        EXPECT_TRUE(NavMesh::CalculatePath({-10, 0, -10}, {10, 0, 20}, NavMesh::AllAreas, path));
    }
}

}  // namespace
