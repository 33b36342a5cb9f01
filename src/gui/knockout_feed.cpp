/*
 * Announces destroyed bots on a timed line and shows how many bots are left. LateUpdate drives it:
 * NewlyDestroyed compares the bots of the SafeZonesController with the alive marks of the previous
 * pass, Fill puts the name or the number into the formats that Start loaded, and Show switches the
 * two displays. The marks in _alive serve both the comparison and the count, so the comparison has
 * to run first.
 */
#include "gui/knockout_feed.h"

#include <algorithm>
#include <charconv>

#include "core/game_manager.h"
#include "gui/text_format.h"
#include "platform/object/game_object.h"
#include "platform/object/scene_manager.h"
#include "platform/reflect/registry.h"
#include "platform/time/time.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text_mesh_3d.h"
#include "round/countdown_data.h"
#include "round/safe_zones_controller.h"
#include "vehicles/ai_car_controller.h"

VANTOR_REGISTER_COMPONENT(KnockoutFeed) {
    type.Field("Line", &KnockoutFeed::Line);
    type.Field("LineText", &KnockoutFeed::LineText);
    type.Field("BotsLeft", &KnockoutFeed::BotsLeft);
    type.Field("LineSeconds", &KnockoutFeed::LineSeconds);
}

namespace {
constexpr std::size_t kRoomForText = 96;
constexpr std::size_t kRoomForBots = 256;
}  // namespace

// A format without a slot is copied whole. In "BOTS LEFT {0}" the slot is at 10 and the rest
// starts at 13, past the mark's three characters. value must not be a view into out, which is
// cleared before value is read.
void KnockoutFeed::Fill(std::string& out, const std::string& format, std::string_view value) {
    const std::size_t slot = format.find("{0}");
    out.clear();
    if (slot == std::string::npos) {
        out.append(format);
        return;
    }
    out.append(format, 0, slot);
    out.append(value);
    out.append(format, slot + 3);
}

void KnockoutFeed::Start() {
    _lineFormat = LocalizedFormat("knocked_out", "KNOCKED OUT: {0}");
    _leftFormat = LocalizedFormat("bots_left", "BOTS LEFT {0}");
    _alive.reserve(kRoomForBots);
    if (platform::Text* text = LineText.get()) text->text.reserve(kRoomForText);
    if (platform::Text* text = BotsLeft.get()) text->text.reserve(kRoomForText);
}

int KnockoutFeed::NewlyDestroyed(const SafeZonesController& zones, std::string_view& name) {
    // Bots beyond 256 are not followed, which keeps _alive within the room Start reserved.
    const std::size_t count = std::min(zones.Bots.size(), kRoomForBots);
    // A new round (or more bots): every bot starts alive.
    if (_alive.size() != count) _alive.assign(count, 1);
    int destroyed = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const AICarController* bot = zones.Bots[i].get();
        const unsigned char alive = bot && !bot->IsDestroyed ? 1 : 0;
        if (_alive[i] && !alive) {
            const CountdownData* marker =
                i < zones._botsCountDowns.size() ? zones._botsCountDowns[i].get() : nullptr;
            // The first destroyed bot in list order gives the name, as a view into its marker's
            // text; LateUpdate copies it out in the same pass.
            if (destroyed == 0 && marker && marker->TextCountdown) name = marker->TextCountdown->text;
            ++destroyed;
        }
        _alive[i] = alive;
    }
    return destroyed;
}

void KnockoutFeed::LateUpdate() {
    const GameManager* game = GameManager::Instance();
    if (!_zones) _zones = platform::FindObjectOfType<SafeZonesController>();
    const SafeZonesController* zones = _zones.get();
    const bool playing = game && !game->GameOver;
    if (!zones || zones->Bots.empty()) {
        // Emptied so that the next bots found differ from it in count and start as alive.
        _alive.clear();
        _lineFor = 0;
        return Show(false);
    }
    std::string_view name;
    const int destroyed = NewlyDestroyed(*zones, name);
    if (destroyed > 0) {
        if (platform::Text* text = LineText.get()) {
            Fill(text->text, _lineFormat, name);
            // One line serves several knockouts in one pass: three of them read as the first name
            // and +2.
            if (destroyed > 1) {
                char digits[12];
                const auto end = std::to_chars(digits, digits + sizeof digits, destroyed - 1).ptr;
                text->text.append(" +").append(digits, end);
            }
        }
        _lineFor = LineSeconds;
    }
    _lineFor -= platform::Time::deltaTime();
    int left = 0;
    for (unsigned char alive : _alive) left += alive;
    ShowLeft(left);
    // The last kill of a won level is told until the line's time is up.
    Show(playing || _lineFor > 0);
}

void KnockoutFeed::ShowLeft(int left) {
    platform::Text* text = BotsLeft.get();
    // The text is rebuilt only when the number changes.
    if (!text || left == _shownLeft) return;
    _shownLeft = left;
    char digits[12];
    const auto end = std::to_chars(digits, digits + sizeof digits, left).ptr;
    Fill(text->text, _leftFormat, std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

void KnockoutFeed::Show(bool playing) {
    // The line needs time left as well, while BotsLeft follows playing alone; SetActive is called
    // only on a change.
    if (platform::GameObject* line = Line.get(); line && line->activeSelf() != (playing && _lineFor > 0))
        line->SetActive(playing && _lineFor > 0);
    if (platform::Text* text = BotsLeft.get(); text && text->gameObject().activeSelf() != playing)
        text->gameObject().SetActive(playing);
}
