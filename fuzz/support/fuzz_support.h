// What the fuzz programs share: a quiet log, one headless engine over a private copy of the
// resources (so a program can put its input where a loader reads it), and the input read as a
// resource loader reads a JSON file. One engine per process, started on first use and kept for
// every input; the shipped files the input refers to stay cached across inputs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/reflect/json_codec.h"

namespace platform {
class Engine;
}

namespace fuzz {

struct StartOptions {
    // The engine gets a private data folder (a real store and the data folder's settings file).
    bool dataFolder = false;
};

// Once per process: silences the log (VANTOR_FUZZ_LOG=1 keeps it, for replaying a finding),
// copies the resources to a temporary folder and starts a headless engine over it.
platform::Engine& Start(StartOptions options = {});
const std::filesystem::path& ResourceRoot();
// Empty unless started with a data folder.
const std::filesystem::path& DataFolder();

// Writes `text` over `path` of the private resources (or over a file of the data folder), for
// loaders that read the file anew each time.
void WriteResource(std::string_view path, std::string_view text);
void WriteDataFile(std::string_view name, std::string_view text);
// A fresh run for the next input: the scenes and the services' run state start anew (the
// engine, its store and the resource root stay).
void NewRun();

// The input as Resources::LoadJson parses a file: null when it is not JSON (a syntax error or a
// number out of range).
std::optional<nlohmann::json> ParseJson(std::string_view text);

// The input read as a configuration asset of type T, as LoadAsset reads its file (field faults
// are logged and leave the defaults); null when it is not JSON.
template <class T>
std::shared_ptr<T> ReadAsset(const nlohmann::json& json) {
    auto asset = std::make_shared<T>();
    platform::ReadContext context("fuzz input");
    platform::ReadRecord(platform::TypeInfoOf<T>(), asset.get(), json, context);
    return asset;
}
template <class T>
std::shared_ptr<T> ReadAsset(std::string_view text) {
    std::optional<nlohmann::json> json = ParseJson(text);
    return json ? ReadAsset<T>(*json) : nullptr;
}

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Aborts with the message: a broken property counts as a finding.
[[noreturn]] void Fail(std::string_view message);
inline void Check(bool holds, std::string_view message) {
    if (!holds) Fail(message);
}

}  // namespace fuzz
