/*
 * Turns resource names into files under one root folder and hands back their text or parsed JSON.
 * LoadJson sits on LoadText, which sits on Resolve, so a file read for the first time passes the
 * same confinement checks whichever loader is used. The root and the JSON cache live in one
 * process-wide state; changing the root also drops the cache. Failures are logged where they are
 * detected and reach the caller as an empty optional or a null pointer.
 */
#include "platform/resources/resources.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>

#include <nlohmann/json.hpp>

#include "platform/log/debug.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// The process's resource root and a cache of the files parsed under it (read-only data): both
// outlive engines, since programs and tests choose the root before an engine starts.
struct ResourceState {
    // Unset means not looked up yet; set but empty means the lookup found nothing, so the search
    // and its error message are not repeated.
    std::optional<fs::path> root;  // canonical, set on first use
    // Map nodes do not move on insertion, so pointers LoadJson has handed out survive later loads.
    std::map<std::string, nlohmann::json, std::less<>> json;
};

ResourceState& State() {
    static ResourceState state;
    return state;
}

// Symbolic links are resolved so that the confinement check compares real locations.
fs::path CanonicalRoot(const fs::path& root) {
    std::error_code error;
    fs::path canonical = fs::weakly_canonical(fs::absolute(root, error), error);
    if (error) canonical = root.lexically_normal();
    // A trailing slash leaves an empty last component: "/data/res/" becomes "/data/res", the form
    // the confinement check compares against.
    if (!canonical.has_filename() && canonical.has_parent_path()) canonical = canonical.parent_path();
    return canonical;
}

// Compares whole components, not characters: against root "/a/res", "/a/res/x" gives "x" and
// passes, while "/a/res2" gives "../res2" and fails. The root itself gives "." and counts as
// inside.
bool IsInside(const fs::path& path, const fs::path& root) {
    fs::path relative = path.lexically_relative(root);
    return !relative.empty() && *relative.begin() != "..";
}

std::string Quoted(std::string_view path) {
    return "'" + std::string(path) + "'";
}

std::string JsonPath(std::string_view path) {
    // An empty path stays empty, so Resolve refuses it as such instead of looking for a file
    // called ".json".
    if (path.empty() || path.ends_with(".json")) return std::string(path);
    return std::string(path) + ".json";
}

// nlohmann reports the 1-based offset of the last byte it read; editors want a line and a column.
std::string Position(const std::string& text, std::size_t byte) {
    std::size_t index = byte > 0 ? byte - 1 : 0;
    std::size_t end = std::min(index, text.size());
    std::size_t line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(index - lineStart + 1);
}

// The parser's own words without its position prefix, which Position replaces.
std::string_view ParseReason(std::string_view what) {
    std::size_t column = what.find("column ");
    std::size_t colon = column == std::string_view::npos ? column : what.find(": ", column);
    return colon == std::string_view::npos ? what : what.substr(colon + 2);
}

}  // namespace

void Resources::SetRoot(fs::path root) {
    State().root = root.empty() ? fs::path() : CanonicalRoot(root);
    // Cache keys are relative to the root, so old entries would otherwise be served as files of
    // the new one.
    ClearCache();
}

ResourceRootChoice Resources::FindRoot(const fs::path& requested) {
    std::error_code error;
    // A folder named explicitly is final: if it is missing, the search stops with a problem
    // instead of falling back to the next source.
    auto named = [&](const fs::path& folder, const std::string& source) {
        if (fs::is_directory(folder, error)) return ResourceRootChoice{folder, ""};
        return ResourceRootChoice{
            {}, "the resource folder '" + folder.string() + "' (" + source + ") does not exist"};
    };
    if (!requested.empty()) return named(requested, "from --resources");
    if (const char* fromEnvironment = std::getenv("VANTOR_RESOURCES"); fromEnvironment && *fromEnvironment) {
        return named(fromEnvironment, "from VANTOR_RESOURCES");
    }
    const fs::path executableDir = fs::read_symlink("/proc/self/exe", error).parent_path();
    // Never a path relative to the working folder.
    if (error || !executableDir.is_absolute())
        return {{}, "the executable's own folder is unknown (" + error.message() + ")"};
    const fs::path beside = executableDir / "resources";
    const fs::path above = executableDir.parent_path() / "resources";
    // The installed layout: <prefix>/bin/vantor and <prefix>/share/vantor/resources.
    const fs::path installed = executableDir.parent_path() / "share" / "vantor" / "resources";
    // For an executable in /opt/app/bin this tries /opt/app/bin/resources, /opt/app/resources,
    // then /opt/app/share/vantor/resources.
    for (const fs::path& candidate : {beside, above, installed}) {
        if (fs::is_directory(candidate, error)) return {candidate, ""};
    }
    return {{},
            "no resources found beside the executable ('" + beside.string() + "', '" + above.string() +
                "' or '" + installed.string() + "'); name them with --resources DIR or VANTOR_RESOURCES"};
}

const fs::path& Resources::Root() {
    ResourceState& state = State();
    if (state.root) return *state.root;
    ResourceRootChoice choice = FindRoot();
    // Without a root every load fails with an error and a null result, never a crash.
    if (!choice.problem.empty()) Debug::LogError("resources: " + choice.problem);
    state.root = choice.root.empty() ? fs::path() : CanonicalRoot(choice.root);
    return *state.root;
}

std::optional<fs::path> Resources::Resolve(std::string_view path) {
    auto refuse = [path](const std::string& reason) -> std::optional<fs::path> {
        Debug::LogError("resources: refused path " + Quoted(path) + ": " + reason);
        return std::nullopt;
    };
    if (path.empty()) return refuse("it is empty");
    if (Root().empty()) return refuse("no resource folder was found");
    // System calls end a path at the first NUL, so the file opened could differ from the path
    // checked.
    if (path.find('\0') != std::string_view::npos) return refuse("it contains a NUL byte");
    fs::path relative(path);
    // Joining an absolute path to the root with "/" would discard the root.
    if (relative.has_root_path()) return refuse("it is absolute");
    for (const fs::path& part : relative) {
        if (part == "..") return refuse("it has a '..' component");
    }
    std::error_code error;
    // Resolves links in the part that exists and keeps a missing tail, so a path to an absent file
    // still resolves.
    fs::path real = fs::weakly_canonical(Root() / relative, error);
    if (error) return refuse("it cannot be resolved (" + error.message() + ")");
    if (!IsInside(real, Root())) return refuse("a symbolic link leads out of the resource root");
    return real;
}

bool Resources::Exists(std::string_view path) {
    // A refused path logs an error here, whereas a file that is merely absent returns false
    // silently.
    auto resolved = Resolve(path);
    std::error_code error;
    return resolved && fs::exists(*resolved, error);
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    auto resolved = Resolve(path);
    if (!resolved) return std::nullopt;
    std::error_code error;
    if (!fs::is_regular_file(*resolved, error)) {
        const char* reason = fs::exists(*resolved, error) ? "not a regular file" : "missing file";
        Debug::LogError("resources: " + std::string(reason) + " " + Quoted(path) + " (in " + Root().string() +
                        ")");
        return std::nullopt;
    }
    std::ifstream in(*resolved, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) {
        Debug::LogError("resources: cannot read " + Quoted(path) + " (in " + Root().string() + ")");
        return std::nullopt;
    }
    return text;
}

const nlohmann::json* Resources::LoadJson(std::string_view path) {
    const std::string key = JsonPath(path);
    auto& cache = State().json;
    // A hit skips both the checks and the disk, so edits to a file show only after the cache is
    // cleared. Failed loads are not stored and are tried, and logged, again.
    if (auto cached = cache.find(key); cached != cache.end()) return &cached->second;
    auto text = LoadText(key);
    if (!text) return nullptr;
    try {
        // Parsing finishes before the insertion, so a malformed file leaves no entry behind.
        return &cache.emplace(key, nlohmann::json::parse(*text)).first->second;
    } catch (const nlohmann::json::parse_error& error) {
        Debug::LogError("resources: malformed JSON in " + Quoted(key) + " at " + Position(*text, error.byte) +
                        ": " + std::string(ParseReason(error.what())));
        return nullptr;
    } catch (const nlohmann::json::out_of_range& error) {
        // A number too large for a double stops the parser with this instead of a parse error.
        const std::string_view what = error.what();
        // Drops the library's bracketed exception id from the front of the message.
        const std::size_t id = what.find("] ");
        Debug::LogError("resources: malformed JSON in " + Quoted(key) + ": " +
                        std::string(id == std::string_view::npos ? what : what.substr(id + 2)));
        return nullptr;
    }
}

void Resources::ClearCache() {
    State().json.clear();
}

}  // namespace platform
