/*
 * Stores a baked tile on disk and decides, when reading it back, whether it still belongs to the
 * level. GeometryHash condenses the build input and settings into one number, which the caller
 * puts in the contents to write and passes again as the expected value when reading.
 * WriteNavMeshFile lays out the header, level name and tile in the order in which ReadNavMeshFile
 * takes them apart, so the two must change together. Every rejection goes through Fail, which
 * explains the problem and empties the contents, so no partial tile is handed out.
 */
#include "platform/nav/nav_mesh_file.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

namespace platform {
namespace {

constexpr std::array<char, 4> kMagic{'V', 'N', 'A', 'V'};
// A level name longer than this is not a level name: the header is damaged.
constexpr std::uint32_t kMaxLevelName = 4096;
// magic, version, hash, name length, tile length, checksum.
constexpr std::size_t kFixedHeader = 4 + 4 + 8 + 4 + 4 + 8;

// 64-bit FNV-1a, fed piece by piece. The result depends on the order of the bytes, so reordering
// the calls in GeometryHash changes every hash.
class Fnv1a {
public:
    void Bytes(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            _hash ^= bytes[i];
            _hash *= 0x100000001b3ULL;
        }
    }
    // Feeds eight bytes, lowest first, whatever the machine's byte order, so a file baked on one
    // platform matches on another. Negative values are sign-extended: -1 gives eight 0xFF bytes.
    void Int(std::int64_t value) {
        unsigned char bytes[8];
        for (int i = 0; i < 8; ++i)
            bytes[i] = static_cast<unsigned char>(static_cast<std::uint64_t>(value) >> (8 * i));
        Bytes(bytes, sizeof bytes);
    }
    // Rounded to `steps` per unit, so float noise below the step does not change the hash.
    void Real(float value, float steps) {
        // With 1000 steps, 1.2341 and 1.2344 both become 1234, while 1.2346 becomes 1235.
        // Multiplying in double adds no float rounding of its own.
        Int(static_cast<std::int64_t>(std::llround(double(value) * steps)));
    }
    void Vector(glm::vec3 v, float steps) {
        Real(v.x, steps);
        Real(v.y, steps);
        Real(v.z, steps);
    }
    std::uint64_t value() const { return _hash; }

private:
    std::uint64_t _hash = 0xcbf29ce484222325ULL;
};

std::uint64_t Checksum(const std::vector<unsigned char>& bytes) {
    Fnv1a hash;
    hash.Bytes(bytes.data(), bytes.size());
    return hash.value();
}

// Lowest byte first, matching Reader::Uint: 258 is written as 02 01 00 00.
void PutU32(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
}
void PutU64(std::string& out, std::uint64_t value) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
}

// Reads little-endian fields from a byte buffer, remembering whether it ran past the end.
class Reader {
public:
    // Keeps a reference, so the buffer must outlive the reader.
    explicit Reader(const std::string& bytes) : _bytes(bytes) {}
    // Uint and Text advance without checking, so callers ask here first. That also keeps _at
    // within the buffer, without which this unsigned subtraction would wrap.
    bool Has(std::size_t count) const { return _bytes.size() - _at >= count; }
    std::uint64_t Uint(int size) {
        std::uint64_t value = 0;
        for (int i = 0; i < size; ++i)
            value |= std::uint64_t(static_cast<unsigned char>(_bytes[_at + i])) << (8 * i);
        _at += static_cast<std::size_t>(size);
        return value;
    }
    std::string Text(std::size_t size) {
        std::string text = _bytes.substr(_at, size);
        _at += size;
        return text;
    }
    std::size_t at() const { return _at; }

private:
    const std::string& _bytes;
    std::size_t _at = 0;
};

// Clearing the contents matters for the checks made after the tile has been copied in, such as the
// checksum and the geometry hash.
NavMeshFileStatus Fail(NavMeshFileStatus status, std::string text, std::string& problem,
                       NavMeshFileContents& contents) {
    problem = std::move(text);
    contents = {};
    return status;
}

// Sixteen digits and the terminator fill the buffer exactly; zero padding gives both hashes in a
// message the same width.
std::string Hex(std::uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

}  // namespace

// Anything that influences the bake has to be hashed here; a setting left out could change without
// making old files stale. Each list is preceded by its length, so values cannot slide from one
// list into the next and give the same bytes.
std::uint64_t GeometryHash(const NavMeshBuildInput& input, const NavMeshBuildSettings& settings) {
    constexpr float kMillimetres = 1000.0f;
    Fnv1a hash;
    hash.Int(kNavMeshFileVersion);
    hash.Int(static_cast<std::int64_t>(input.vertices.size()));
    for (const glm::vec3& vertex : input.vertices) hash.Vector(vertex, kMillimetres);
    hash.Int(static_cast<std::int64_t>(input.indices.size()));
    for (const int index : input.indices) hash.Int(index);
    hash.Int(static_cast<std::int64_t>(input.obstacles.size()));
    for (const NavObstacle& obstacle : input.obstacles) {
        hash.Vector(obstacle.centre, kMillimetres);
        hash.Vector(obstacle.halfExtents, kMillimetres);
        // A quaternion's sign is free: hash the one with w >= 0.
        const glm::quat q = obstacle.rotation.w < 0 ? -obstacle.rotation : obstacle.rotation;
        // Quaternion components lie between -1 and 1, so they get a finer step than the millimetre
        // used for positions.
        hash.Vector({q.x, q.y, q.z}, 1e4f);
        hash.Real(q.w, 1e4f);
    }
    for (const float value :
         {settings.agentRadius, settings.agentHeight, settings.agentMaxClimb, settings.agentMaxSlope,
          settings.cellSize, settings.cellHeight, settings.edgeMaxLen, settings.edgeMaxError,
          settings.detailSampleDist, settings.detailSampleMaxError}) {
        hash.Real(value, kMillimetres);
    }
    // These are whole numbers and are hashed exactly, without rounding.
    hash.Int(settings.regionMinSize);
    hash.Int(settings.regionMergeSize);
    hash.Int(settings.vertsPerPoly);
    return hash.value();
}

bool WriteNavMeshFile(const std::filesystem::path& file, const NavMeshFileContents& contents,
                      std::string& error) {
    std::string bytes(kMagic.begin(), kMagic.end());
    PutU32(bytes, kNavMeshFileVersion);
    PutU64(bytes, contents.geometryHash);
    PutU32(bytes, static_cast<std::uint32_t>(contents.level.size()));
    bytes += contents.level;
    PutU32(bytes, static_cast<std::uint32_t>(contents.tile.size()));
    PutU64(bytes, Checksum(contents.tile));
    bytes.append(reinterpret_cast<const char*>(contents.tile.data()), contents.tile.size());

    // Written beside the target and renamed over it, so a write that fails halfway leaves an
    // earlier file untouched.
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Flushing brings out errors still held back by buffering. A stream that failed to open
        // also ends here. The enclosing block closes the file before the rename, which Windows may
        // refuse for an open file.
        if (!out.flush()) {
            error = "cannot write " + temporary.string();
            return false;
        }
    }
    std::error_code code;
    std::filesystem::rename(temporary, file, code);
    if (code) {
        error = "cannot rename " + temporary.string() + " to " + file.string() + ": " + code.message();
        // This call overwrites code, so the message above has to be built first.
        std::filesystem::remove(temporary, code);
        return false;
    }
    return true;
}

// The checks run from structure to meaning: header, size, level, checksum, then geometry hash.
// Stale is therefore reported only for an intact tile of the right level.
NavMeshFileStatus ReadNavMeshFile(const std::filesystem::path& file, const std::string& expectedLevel,
                                  std::uint64_t expectedHash, NavMeshFileContents& contents,
                                  std::string& problem) {
    // The error_code overload does not throw; a directory or a path that cannot be examined counts
    // as missing too.
    std::error_code code;
    if (!std::filesystem::is_regular_file(file, code))
        return Fail(NavMeshFileStatus::Missing, "is missing", problem, contents);
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof())
        return Fail(NavMeshFileStatus::Unreadable, "cannot be read", problem, contents);

    Reader reader(bytes);
    if (!reader.Has(kMagic.size()) || std::memcmp(bytes.data(), kMagic.data(), kMagic.size()) != 0)
        return Fail(NavMeshFileStatus::NotANavFile, "is not a nav mesh file", problem, contents);
    reader.Uint(4);
    // The 28 bytes after the magic are the fixed fields, with the name not yet counted.
    if (!reader.Has(kFixedHeader - 4))
        return Fail(NavMeshFileStatus::Truncated, "is truncated inside its header", problem, contents);
    // Checked before any later field is interpreted, since another version may arrange them
    // differently.
    const auto version = static_cast<std::uint32_t>(reader.Uint(4));
    if (version != kNavMeshFileVersion) {
        return Fail(NavMeshFileStatus::WrongVersion,
                    "has format version " + std::to_string(version) + ", expected " +
                        std::to_string(kNavMeshFileVersion),
                    problem, contents);
    }
    const std::uint64_t hash = reader.Uint(8);
    const auto nameLength = static_cast<std::uint32_t>(reader.Uint(4));
    if (nameLength > kMaxLevelName)
        return Fail(NavMeshFileStatus::Damaged, "has a damaged header", problem, contents);
    // Now the name's size is known: its bytes plus 12 for the tile length and checksum must be
    // present. The limit above keeps this 32-bit sum from wrapping.
    if (!reader.Has(nameLength + 12u))
        return Fail(NavMeshFileStatus::Truncated, "is truncated inside its header", problem, contents);
    std::string level = reader.Text(nameLength);
    const auto tileLength = static_cast<std::uint32_t>(reader.Uint(4));
    const std::uint64_t checksum = reader.Uint(8);
    // A 4-letter level name puts the tile at byte 36, so a 100-byte tile needs a file of exactly
    // 136. Fewer bytes mean truncated, more mean damaged.
    const std::size_t expectedSize = reader.at() + tileLength;
    if (bytes.size() < expectedSize) {
        return Fail(NavMeshFileStatus::Truncated,
                    "is truncated: " + std::to_string(bytes.size()) + " of " + std::to_string(expectedSize) +
                        " bytes",
                    problem, contents);
    }
    if (bytes.size() > expectedSize) {
        return Fail(NavMeshFileStatus::Damaged,
                    "is damaged: " + std::to_string(bytes.size() - expectedSize) + " bytes past its end",
                    problem, contents);
    }
    if (level != expectedLevel) {
        return Fail(NavMeshFileStatus::OtherLevel,
                    "was baked for level '" + level + "', not '" + expectedLevel + "'", problem, contents);
    }
    contents.tile.assign(bytes.begin() + static_cast<std::ptrdiff_t>(reader.at()), bytes.end());
    // The checksum covers the tile bytes alone, not the header.
    if (Checksum(contents.tile) != checksum)
        return Fail(NavMeshFileStatus::Damaged, "is damaged: its checksum does not match", problem, contents);
    if (hash != expectedHash) {
        return Fail(NavMeshFileStatus::Stale,
                    "is older than its level's geometry (baked from " + Hex(hash) + ", the level is " +
                        Hex(expectedHash) + ")",
                    problem, contents);
    }
    contents.level = std::move(level);
    contents.geometryHash = hash;
    problem.clear();
    return NavMeshFileStatus::Ok;
}

}  // namespace platform
