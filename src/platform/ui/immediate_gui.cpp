/*
 * Collects labels in one shared list, where a count marks the live entries. Clear resets only that
 * count, leaving the old slots for Label to overwrite.
 */
#include "platform/ui/immediate_gui.h"

#include "platform/run/engine_owned.h"

namespace platform {
namespace {
struct GuiState {
    std::vector<GuiLabel> labels;
    int count = 0;
};
GuiState& State() {
    return EngineOwned<GuiState>();
}
}  // namespace

void ImmediateGui::Label(const Rect& rect, std::string_view text, int fontSize, const Color& color) {
    GuiState& state = State();
    // Grows only when every slot is in use; after three labels and a Clear, the next three refill
    // slots 0 to 2.
    if (state.count == static_cast<int>(state.labels.size())) state.labels.emplace_back();
    GuiLabel& label = state.labels[static_cast<std::size_t>(state.count++)];
    label.rect = rect;
    label.text.assign(text);
    label.fontSize = fontSize;
    label.color = color;
}

const std::vector<GuiLabel>& ImmediateGui::labels() {
    return State().labels;
}
int ImmediateGui::count() {
    return State().count;
}
void ImmediateGui::Clear() {
    State().count = 0;
}

}  // namespace platform
