// ImmediateGui: labels that components draw from OnGUI, in GUI coordinates (pixels from the
// screen's top-left corner). The window's renderer draws them over everything through Dear ImGui
// after the frame's OnGUI calls and then clears them; headless runs clear them unseen. Label texts
// reuse their storage, so a label drawn every frame allocates nothing once warm. Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/object/math.h"
#include "platform/ui/rect_transform.h"

namespace platform {

struct GuiLabel {
    Rect rect;
    std::string text;
    int fontSize = 14;
    Color color;
};

class ImmediateGui {
public:
    static void Label(const Rect& rect, std::string_view text, int fontSize, const Color& color);
    // The labels of this frame (the first count() entries).
    static const std::vector<GuiLabel>& labels();
    static int count();
    static void Clear();
};

}  // namespace platform
