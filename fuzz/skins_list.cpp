// The owned-skins text ("skins", list or state-table form): every piece is either read or handed
// back, and what is read writes out as a list that reads back the same.
#include "core/profile_codec.h"
#include "support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::Text(data, size);
    const SkinsListText read = ParseSkinsList(text);
    fuzz::Check(!read.skins.empty() || !read.badPieces.empty(), "a text gave neither skins nor bad pieces");
    if (read.skins.empty()) return 0;
    const SkinsListText again = ParseSkinsList(FormatSkinsList(read.skins));
    fuzz::Check(again.skins == read.skins && again.badPieces.empty(),
                "the written list reads back otherwise");
    return 0;
}
