/*
 * Keeps a session's pointer events, each stamped with its frame number, and plays them back on the
 * same frames. Recording goes from StartRecording through the input listener to Write; replay goes
 * from Read through StartReplay to one FeedFrame call per frame. Both modes take hold of global
 * input state, and the attached flag notes that this object must let go of it.
 */
#include "app/session_recording.h"

#include <cstdio>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/time/time.h"

namespace {

// Read refuses any other number, so a change to the event layout needs a new one.
constexpr int kRecordingVersion = 1;
// Room for a long session's events before the list grows (about 20 minutes of a held finger).
constexpr std::size_t kReservedEvents = 1 << 16;
// A replay plays on the recorded screen: a side longer than this is no screen's.
constexpr float kLargestScreen = 16384;

}  // namespace

// The input system holds the old object's address, so the attachment cannot move along: the source
// is detached and the new object starts unattached, with the events and the replay position.
SessionRecording::SessionRecording(SessionRecording&& other) noexcept
    : _options(std::move(other._options)),
      _events(std::move(other._events)),
      _screen(other._screen),
      _next(other._next) {
    other.Detach();
}

SessionRecording& SessionRecording::operator=(SessionRecording&& other) noexcept {
    Detach();
    other.Detach();
    _options = std::move(other._options);
    _events = std::move(other._events);
    _screen = other._screen;
    _next = other._next;
    return *this;
}

// Without this the listener would keep a pointer to a dead object.
SessionRecording::~SessionRecording() {
    Detach();
}

void SessionRecording::Detach() {
    // An object that never attached, such as the local one in Read, must not drop the listener or
    // the hold of another.
    if (!_attached) return;
    platform::Input::SetPointerListener(nullptr, nullptr);
    platform::Input::HoldPointerInjection(false);
    _attached = false;
}

void SessionRecording::StartRecording(std::vector<std::string> options) {
    _options = std::move(options);
    _screen = {static_cast<float>(platform::Screen::width()), static_cast<float>(platform::Screen::height())};
    _events.clear();
    _events.reserve(kReservedEvents);
    platform::Input::SetPointerListener(&SessionRecording::Heard, this);
    _attached = true;
}

void SessionRecording::Heard(void* context, platform::Input::PointerKind kind, platform::Vector2 position) {
    // The listener is a plain function, so the object comes back through the context pointer given
    // at registration.
    auto* recording = static_cast<SessionRecording*>(context);
    recording->_events.push_back({platform::Time::frameCount(), kind, position});
}

bool SessionRecording::Write(const std::filesystem::path& file, std::string& error) const {
    // Written as it goes rather than built as one JSON value: a long session holds hundreds of
    // thousands of events. Nine significant digits give every float back exactly.
    const nlohmann::json head = {
        {"recording", kRecordingVersion}, {"options", _options}, {"screen", {_screen.x, _screen.y}}};
    std::string text = head.dump();
    text.pop_back();  // the closing brace: the events follow
    std::ofstream out(file, std::ios::trunc);
    out << text << ",\"events\":[";
    // The longest event takes under 60 characters: two 11-character integers, two floats of at
    // most 15 and the punctuation. A typical one reads [12,1,640,360.5].
    char event[96];
    for (std::size_t index = 0; index < _events.size(); ++index) {
        const Event& each = _events[index];
        std::snprintf(event, sizeof event, "%s[%d,%d,%.9g,%.9g]", index ? "," : "", each.frame,
                      static_cast<int>(each.kind), static_cast<double>(each.position.x),
                      static_cast<double>(each.position.y));
        out << event;
    }
    out << "]}\n";
    // A failed open leaves the stream in its failed state, so this one check covers opening and
    // writing alike.
    if (!out.flush()) {
        error = "--record: cannot write '" + file.string() + "'";
        return false;
    }
    return true;
}

std::optional<SessionRecording> SessionRecording::Read(const std::filesystem::path& file,
                                                       std::string& error) {
    std::ifstream in(file);
    // Parsing without exceptions gives a discarded value for broken text, and a file that does not
    // open gives null; neither is an object, so both end in the error below.
    const nlohmann::json json = in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
    if (!json.is_object() || json.value("recording", 0) != kRecordingVersion || !json.contains("options") ||
        !json["options"].is_array() || !json.contains("events") || !json["events"].is_array()) {
        error = "--replay: '" + file.string() + "' is not a recording";
        return std::nullopt;
    }
    SessionRecording recording;
    const nlohmann::json screen = json.value("screen", nlohmann::json());
    if (!screen.is_array() || screen.size() != 2 || !screen[0].is_number() || !screen[1].is_number() ||
        screen[0].get<float>() < 1 || screen[1].get<float>() < 1 || screen[0].get<float>() > kLargestScreen ||
        screen[1].get<float>() > kLargestScreen) {
        error = "--replay: '" + file.string() + "' does not say its screen size";
        return std::nullopt;
    }
    recording._screen = {screen[0].get<float>(), screen[1].get<float>()};
    for (const auto& word : json["options"]) {
        if (!word.is_string()) {
            error = "--replay: '" + file.string() + "' holds an option that is not text";
            return std::nullopt;
        }
        recording._options.push_back(word.get<std::string>());
    }
    int lastFrame = 0;
    for (const auto& entry : json["events"]) {
        // The kind is checked before it is cast to the enum. Frames may repeat, as several events
        // can fall in one frame, but may not go back, because FeedFrame only walks forward;
        // starting from 0 also rules out negative frames.
        const bool valid = entry.is_array() && entry.size() == 4 && entry[0].is_number_integer() &&
                           entry[1].is_number_integer() && entry[2].is_number() && entry[3].is_number() &&
                           entry[1].get<int>() >= 0 && entry[1].get<int>() <= 2 &&
                           entry[0].get<int>() >= lastFrame;
        if (!valid) {
            error = "--replay: '" + file.string() + "' holds a damaged event";
            return std::nullopt;
        }
        lastFrame = entry[0].get<int>();
        recording._events.push_back({lastFrame,
                                     static_cast<platform::Input::PointerKind>(entry[1].get<int>()),
                                     {entry[2].get<float>(), entry[3].get<float>()}});
    }
    return recording;
}

// No listener is set here, so a replay does not add to its own events. Marking it attached lets
// Detach release the hold.
void SessionRecording::StartReplay() {
    _next = 0;
    platform::Input::HoldPointerInjection(true);
    _attached = true;
}

// Expects rising frame numbers on the count that stamped the events. With events at 3, 5, 5 and 9,
// a first call for frame 5 drops the one at 3, injects both at 5 in their recorded order and
// leaves 9 waiting.
void SessionRecording::FeedFrame(int frame) {
    while (_next < _events.size() && _events[_next].frame < frame) ++_next;  // a frame passed unheard
    while (_next < _events.size() && _events[_next].frame == frame) {
        platform::Input::InjectReplayedPointer(_events[_next].kind, _events[_next].position);
        ++_next;
    }
}
