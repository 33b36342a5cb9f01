// The daily reward's date and time ("lreward"), in the form this game writes and in the older
// US-English form: a time that reads is a real one and writes out as text that reads back the same.
#include "core/profile_codec.h"
#include "support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<ProfileDateTime> time = ParseDateTime(fuzz::Text(data, size));
    if (!time) return 0;
    fuzz::Check(*time >= EarliestDateTime(), "a time before the earliest one was read");
    const std::string written = FormatDateTime(*time);
    fuzz::Check(ParseDateTime(written) == time, "a written time reads back otherwise: " + written);
    return 0;
}
