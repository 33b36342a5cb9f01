// KnockoutFeed: the game screen's news of the round's kills. While a level is played (and while
// the line of the level's last kill is up) it shows how many bots are left (BotsLeft, "BOTS LEFT 5") and, for
// LineSeconds after a bot is destroyed, a line with its driver's name (Line with LineText, "KNOCKED OUT:
// Dusty"; "+2" when more went at once). The texts come from the localisation table (keys "bots_left" and
// "knocked_out", "{0}" the number or the name); they are rewritten in place only when they change, into room
// kept at start, so steady play allocates nothing. Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/object/component.h"
#include "platform/object/object.h"

namespace platform {
class GameObject;
class Text;
}  // namespace platform
class SafeZonesController;

class KnockoutFeed : public platform::Component {
public:
    platform::Ref<platform::GameObject> Line;
    platform::Ref<platform::Text> LineText;
    platform::Ref<platform::Text> BotsLeft;
    float LineSeconds = 2.5f;

    // Writes `format` with "{0}" replaced by `value` into `out`.
    static void Fill(std::string& out, const std::string& format, std::string_view value);

    void Start() override;
    void LateUpdate() override;

private:
    void Show(bool playing);
    // Bots destroyed since the last frame, with the name of the first; the alive flags updated.
    int NewlyDestroyed(const SafeZonesController& zones, std::string_view& name);
    void ShowLeft(int left);

    platform::Ref<SafeZonesController> _zones;
    std::vector<unsigned char> _alive;
    std::string _lineFormat;
    std::string _leftFormat;
    float _lineFor = 0;
    int _shownLeft = -1;
};
