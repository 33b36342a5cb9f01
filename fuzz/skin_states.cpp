// The colour-state texts (one skin's "12-2-1-1-0" and the table under "skinstates", also found
// in older "skins" entries): what is read writes out as text that reads back the same.
#include "core/profile_codec.h"
#include "support/fuzz_support.h"

namespace {

// The index is compared too, so a state that comes back with the right colours under another skin
// counts as different.
bool Same(const IndexedSkinState& a, const IndexedSkinState& b) {
    return a.Index == b.Index && a.State.CurrentColor == b.State.CurrentColor &&
           a.State.FirstColor == b.State.FirstColor && a.State.SecondColor == b.State.SecondColor &&
           a.State.ThirdColor == b.State.ThirdColor;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::Text(data, size);
    // The text is tried as a single state and then as a table, whatever the first attempt gives.
    if (std::optional<IndexedSkinState> one = ParseSkinState(text)) {
        std::optional<IndexedSkinState> again = ParseSkinState(FormatSkinState(one->State, one->Index));
        // The optional is tested first, so a text that fails to read back is reported and not
        // dereferenced.
        fuzz::Check(again && Same(*again, *one), "a skin state reads back otherwise");
    }
    const SkinStateTableText table = ParseSkinStateTable(text);
    std::string written;
    for (const IndexedSkinState& state : table.states) {
        // The comma goes only between states, so the text neither starts nor ends with an empty
        // piece.
        if (!written.empty()) written += ',';
        written += FormatSkinState(state.State, state.Index);
    }
    const SkinStateTableText again = ParseSkinStateTable(written);
    if (table.states.empty()) return 0;
    // Bad pieces in the input itself are accepted; only the rewritten text must have none. The
    // sizes are compared before the loop because it indexes both tables with the same i.
    fuzz::Check(again.badPieces.empty() && again.states.size() == table.states.size(),
                "a written state table reads back otherwise");
    for (std::size_t i = 0; i < table.states.size(); ++i)
        fuzz::Check(Same(again.states[i], table.states[i]), "a written state table reads back otherwise");
    return 0;
}
