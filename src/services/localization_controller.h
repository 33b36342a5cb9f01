// LocalizationController: before its first frame, writes the device language's text into every
// label of its scene designed with a key's English text (OmbrixLocalization::LocalizeLabels), then
// into a list of on-screen labels by key. A label whose key has no text (or an empty one) keeps its
// designed text.
// LocalizationUIEntity is one entry of that list, set in the scene.
#pragma once

#include <string>
#include <vector>

#include "platform/object/component.h"
#include "platform/object/object.h"
#include "platform/ui/graphic.h"

struct LocalizationUIEntity {
    std::string LocalizationKey;
    platform::Ref<platform::Text> TextBox;

    // Sets the label's text when the label exists.
    void SetLocaleText(const std::string& localedText);
};

class LocalizationController : public platform::Component {
public:
    std::vector<LocalizationUIEntity> LocalizationUiEntities;

    void Start() override;
    void SetLocalizationTexts();
};
