// The vantor command line: the input is the arguments, one a line, after the program's name.
// Parsing either fills the options with values in their ranges or gives an exit code.
#include <vector>

#include "app/launch_options.h"
#include "support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::Text(data, size);
    std::vector<std::string> arguments{"vantor"};
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        arguments.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    LaunchOptions options;
    if (ParseLaunchOptions(static_cast<int>(arguments.size()), argv.data(), options)) return 0;
    fuzz::Check(options.levels >= 1 && options.frames >= -1, "a level or frame count out of range");
    fuzz::Check(!options.adsFill || (*options.adsFill >= 0 && *options.adsFill <= 1),
                "an ads fill outside 0 to 1");
    return 0;
}
