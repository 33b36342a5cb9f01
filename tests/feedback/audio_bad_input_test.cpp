// Sound that cannot be had: a device that does not open leaves the game silent but on time, and a
// sound file that is missing or broken, or a sound description that cannot be read, is reported
// once while the game goes on.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/log/debug.h"
#include "platform/resources/resources.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// One way for the device to fail. The text in line must appear in exactly one warning, and what
// only labels the failure output.
struct DeviceCase {
    const char* what;
    const char* driver;
    const char* file;  // the disk driver's output, or null
    const char* line;
};

TEST(AudioBadInputTest, ADeviceThatCannotOpenSaysSoOnceAndVoicesStillKeepTime) {
    const DeviceCase cases[] = {
        {"no such audio driver", "no-such-driver", nullptr, "No audio ("},
        {"a device that cannot open", "disk", "/nonexistent/folder/out.raw", "The audio device cannot open"},
    };
    for (const DeviceCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The audio library picks its driver from the environment, so the variable must be set
        // before Open(). The last argument replaces a value that is already there.
        setenv("SDL_AUDIODRIVER", c.driver, 1);
        if (c.file) setenv("SDL_DISKAUDIOFILE", c.file, 1);
        LogCapture log;
        EXPECT_FALSE(AudioMixer::Open());
        EXPECT_FALSE(AudioMixer::isOpen());
        EXPECT_EQ(log.Count(LogLevel::Warning, c.line), 1u);
        EXPECT_EQ(log.Count(LogLevel::Warning, "plays silently"), 1u);

        const AudioClip* tap = AudioClips::Synthesised("tap");
        // Voices are accepted although Open() failed. Half the clip's length leaves the voice
        // playing; a further full length brings it to 1.5 lengths, past its end, so it must have
        // stopped.
        VoiceHandle voice = AudioMixer::Play(tap, 1, false);
        EXPECT_TRUE(AudioMixer::IsPlaying(voice));
        AudioMixer::AdvanceSilent(tap->length() * 0.5);
        EXPECT_TRUE(AudioMixer::IsPlaying(voice));
        AudioMixer::AdvanceSilent(tap->length());
        EXPECT_FALSE(AudioMixer::IsPlaying(voice)) << "a silent voice ends when its sound would";
        AudioMixer::Close();
        // Environment variables belong to the process, so both are removed to keep this case from
        // steering the next one or later tests.
        unsetenv("SDL_DISKAUDIOFILE");
        unsetenv("SDL_AUDIODRIVER");
    }
}

TEST(AudioBadInputTest, MissingOrBrokenSoundFilesAreReportedOnceAndSynthesisedSoundsStandIn) {
    // The process id keeps test runs that happen side by side out of each other's folder;
    // leftovers under the same name are cleared first.
    const fs::path root = fs::temp_directory_path() / ("vantor-broken-sounds-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "broken");
    fs::create_directories(root / "audio");
    std::ofstream(root / "broken" / "tap.wav") << "not a wave file";
    // Only tap is a usable description. Each other entry has one fault of its own, and the table
    // further down pairs it with the reason expected in the log.
    std::ofstream(root / "audio" / "sounds.json") << R"({
        "tap": {"layers": [{"tone": {"length": 0.05, "from": 900, "volume": 0.3}}]},
        "chirp": {"layers": [{"chirp": {"length": 0.05}}]},
        "long": {"layers": [{"tone": {"length": "long", "from": 900, "volume": 0.3}}]},
        "hushed": {"layers": [{"tone": {"length": 0.05, "from": 900}}]},
        "empty": {"layers": []},
        "buzz": {"layers": [{"hum": {"period": 1, "periods": 3, "harmonics": [1], "volume": 0.1}}]}
    })";
    // The resource root is shared state, so the old one is kept and put back before the temporary
    // folder is deleted.
    const fs::path previous = Resources::Root();
    Resources::SetRoot(root);
    LogCapture log;

    EXPECT_EQ(AudioClips::Load("broken/no_such_sound"), nullptr);
    EXPECT_EQ(AudioClips::Load("broken/no_such_sound"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning, "'broken/no_such_sound'"), 1u) << "said once";

    // The file exists but is no wave file, so the clip comes from the description named by the
    // last part of the path: broken/tap falls back to tap.
    const AudioClip* tap = AudioClips::Load("broken/tap");
    EXPECT_NE(tap, nullptr) << "the game's own tap sound stands in";
    // The null check keeps a failed load from crashing here; that failure is already reported by
    // the line above.
    EXPECT_FALSE(tap && tap->samples.empty());
    AudioClips::Load("broken/tap");
    EXPECT_EQ(log.Count(LogLevel::Warning, "tap.wav cannot be read"), 1u);

    // Descriptions that cannot be read make no sound and say which and why, once.
    const std::pair<const char*, const char*> broken[] = {{"chirp", "unknown layer kind \"chirp\""},
                                                          {"long", "\"length\" is not a number"},
                                                          {"hushed", "no \"volume\""},
                                                          {"empty", "no \"layers\""},
                                                          {"buzz", "\"period\" is outside 2..44100"}};
    // None of these names has a file under broken, so each load falls through to its faulty
    // description and returns null. For buzz, the period of 1 lies just below the lowest value
    // allowed, 2.
    for (const auto& [name, why] : broken) {
        const std::string path = std::string("broken/") + name;
        EXPECT_EQ(AudioClips::Load(path), nullptr) << name;
        // Loaded a second time only to show that the warning count stays at 1.
        AudioClips::Load(path);
        EXPECT_EQ(log.Count(LogLevel::Warning, std::string("The sound '") + name +
                                                   "' in audio/sounds.json cannot be made: " + why),
                  1u)
            << name;
    }

    Resources::SetRoot(previous);
    fs::remove_all(root);
}

}  // namespace
