#include "platform/sdk/install_identity.h"

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

#include "platform/app/engine.h"
#include "platform/log/debug.h"
#include "platform/sdk/run_state.h"

namespace platform {
namespace {

constexpr const char* kFileName = "install_id";
constexpr std::size_t kDigits = 32;

struct IdentityState {
    std::string identity;
};

bool IsIdentity(const std::string& text) {
    if (text.size() != kDigits) return false;
    for (char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

// Drawn from the device's entropy, so installs differ; a seeded run draws it from its seed, so
// replaying the seed on a fresh data folder makes the same install (and the same cohort).
std::string NewIdentity() {
    const Engine* engine = Engine::Current();
    std::random_device device;
    std::mt19937_64 draws(engine && engine->options().seeded ? engine->options().seed ^ 0x1d5eedULL
                                                             : (std::uint64_t{device()} << 32) ^ device());
    std::uniform_int_distribution<int> digit(0, 15);
    std::string identity;
    for (std::size_t i = 0; i < kDigits; ++i) identity += "0123456789abcdef"[digit(draws)];
    return identity;
}

std::filesystem::path IdentityFile() {
    const Engine* engine = Engine::Current();
    if (!engine || engine->options().dataDir.empty()) return {};
    return engine->options().dataDir / kFileName;
}

std::string ReadStored(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::exists(file, error)) return {};
    std::ifstream in(file);
    std::string text;
    std::getline(in, text);
    if (IsIdentity(text)) return text;
    Debug::LogWarning("The install identity in " + file.string() + " is not valid; a new one replaces it");
    return {};
}

// Written beside the file and renamed over it, so the file holds a whole identity or none.
void Store(const std::filesystem::path& file, const std::string& identity) {
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << identity << '\n';
        if (!out.flush()) {
            Debug::LogError("Could not write the install identity to " + temporary.string() +
                            "; this run uses one of its own");
            return;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, file, error);
    if (error)
        Debug::LogError("Could not keep the install identity in " + file.string() + ": " + error.message());
}

}  // namespace

const std::string& InstallIdentity() {
    IdentityState& state = RunState<IdentityState>();
    if (!state.identity.empty()) return state.identity;
    const std::filesystem::path file = IdentityFile();
    if (!file.empty()) state.identity = ReadStored(file);
    if (state.identity.empty()) {
        state.identity = NewIdentity();
        if (!file.empty()) Store(file, state.identity);
    }
    return state.identity;
}

double InstallDraw(const std::string& identity, std::string_view salt) {
    // FNV-1a over the identity and the salt, then the top 53 bits as a fraction.
    std::uint64_t hash = 1469598103934665603ull;
    auto mix = [&hash](std::string_view text) {
        for (char c : text) {
            hash ^= static_cast<unsigned char>(c);
            hash *= 1099511628211ull;
        }
    };
    mix(identity);
    mix(":");
    mix(salt);
    // FNV's low bits mix poorly for short inputs: fold the high half in first.
    hash ^= hash >> 29;
    hash *= 0xbf58476d1ce4e5b9ull;
    hash ^= hash >> 32;
    return static_cast<double>(hash >> 11) * 0x1.0p-53;
}

}  // namespace platform
