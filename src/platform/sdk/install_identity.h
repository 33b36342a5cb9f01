// The install identity of the analytics stand-in, as an analytics SDK keeps one per install on
// the device: 32 hex digits, created at the first launch and kept in "install_id" in the data
// folder (written whole or not at all). Without a data folder (tests, tools) an identity lasts
// the engine run. A file that does not hold a valid identity is replaced, with a warning; a
// folder that cannot keep it is logged and the run goes on with an identity of its own.
// Main thread only.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// This install's identity (read or created on first use in a run).
const std::string& InstallIdentity();

// A stable draw in [0, 1) from the identity and a salt: the same install gets the same value in
// every build and on every machine.
double InstallDraw(const std::string& identity, std::string_view salt);

}  // namespace platform
