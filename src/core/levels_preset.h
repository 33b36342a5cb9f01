// LevelsPreset: a cohort's level list, in play order. With UseResourcesLoading the levels are the
// template paths of Levels, otherwise the templates of NonResourcesLevels; the other list is
// ignored. Each level template carries a LevelController on its root. A read-only asset.
#pragma once

#include <string>
#include <vector>

#include "platform/reflect/template_ref.h"

class LevelsPreset {
public:
    bool UseResourcesLoading = false;
    std::vector<std::string> Levels;
    std::vector<platform::TemplateRef> NonResourcesLevels;

    // Length of the list in use.
    int Count() const;
};
