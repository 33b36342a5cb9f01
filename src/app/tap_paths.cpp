/*
 * Decides whether a slash-separated object path can be found in the bundle's JSON without building
 * any object. The path is cut into names, each JSON file under the two folders offers its root
 * nodes, and a depth-first walk matches one name per level. Templates are read from disk as the
 * walk meets them and kept until the check ends, because the walk holds pointers into them.
 */
#include "app/tap_paths.h"

#include <deque>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// Bounds the walk, so templates that name each other in a circle end it instead of recursing for
// ever.
constexpr int kMostNesting = 64;

// Parsing without exceptions gives a discarded value for a missing or malformed file; callers
// notice because is_object() is then false.
json ReadJson(const std::filesystem::path& file) {
    std::ifstream stream(file);
    return json::parse(stream, nullptr, false);
}

// Keeps empty parts: "Gui/Canvas" gives "Gui" and "Canvas", and an empty path gives one empty
// part, so parts[0] exists. The views point into `path`, which must outlive them.
std::vector<std::string_view> Split(std::string_view path) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0; start <= path.size();) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) slash = path.size();
        parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

// Walks template nodes as they are built: an instance node ("template") is its template's root
// under the node's own name, with the template's children and its own.
class TreeWalk {
public:
    explicit TreeWalk(std::filesystem::path resources) : _resources(std::move(resources)) {}

    // Tries each child of a matching node, so a dead end under one sibling does not hide a match
    // under another of the same name.
    bool Reaches(const json& node, const std::vector<std::string_view>& parts, std::size_t at, int depth) {
        if (depth > kMostNesting || NameOf(node, depth) != parts[at]) return false;
        if (at + 1 == parts.size()) return true;
        for (const json* children : ChildLists(node, depth)) {
            for (const json& child : *children) {
                if (Reaches(child, parts, at + 1, depth + 1)) return true;
            }
        }
        return false;
    }

private:
    const json* TemplateOf(const json& node) {
        if (!node.contains("template") || !node["template"].is_string()) return nullptr;
        _read.push_back(ReadJson(_resources / (node["template"].get<std::string>() + ".json")));
        return _read.back().is_object() ? &_read.back() : nullptr;
    }

    // The node's own name wins; its template is read only when it has none.
    std::string NameOf(const json& node, int depth) {
        if (!node.is_object()) return {};
        if (node.contains("name") && node["name"].is_string()) return node["name"];
        const json* source = depth < kMostNesting ? TemplateOf(node) : nullptr;
        return source ? NameOf(*source, depth + 1) : std::string();
    }

    std::vector<const json*> ChildLists(const json& node, int depth) {
        std::vector<const json*> lists;
        if (node.contains("children") && node["children"].is_array()) lists.push_back(&node["children"]);
        if (const json* source = depth < kMostNesting ? TemplateOf(node) : nullptr) {
            for (const json* list : ChildLists(*source, depth + 1)) lists.push_back(list);
        }
        return lists;
    }

    std::filesystem::path _resources;
    // Templates read on the way; a deque keeps the walk's pointers into them valid.
    std::deque<json> _read;
};

}  // namespace

bool TapPathNamesAnObject(const std::filesystem::path& resources, std::string_view path) {
    const std::vector<std::string_view> parts = Split(path);
    TreeWalk walk(resources);
    for (const char* folder : {"scenes", "prefabs"}) {
        std::error_code error;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(resources / folder, error)) {
            if (entry.path().extension() != ".json") continue;
            const json file = ReadJson(entry.path());
            if (!file.is_object()) continue;
            const bool scene = file.contains("objects") && file["objects"].is_array();
            // A scene offers each of its objects as a root; any other file is one root, wrapped in
            // an array so the same loop serves both.
            for (const json& root : scene ? file["objects"] : json::array({file})) {
                if (walk.Reaches(root, parts, 0, 0)) return true;
            }
        }
    }
    return false;
}
