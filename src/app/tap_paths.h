// Checks the object paths of --tap and --shoot-when before a run: a path names a root of one of
// the bundle's scenes or templates (windows such as the consent window are made from templates at
// run time), then children by name, into nested templates too: "Gui/Canvas/MainScreen".
#pragma once

#include <filesystem>
#include <string_view>

bool TapPathNamesAnObject(const std::filesystem::path& resources, std::string_view path);
