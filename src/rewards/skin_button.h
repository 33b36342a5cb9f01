// SkinButton: one skin's button in the customise window. It shows its skin as worn, owned or
// locked (backgrounds and icons) from the player profile, wears an owned skin when pressed, blinks
// its selector frame while the window's random purchase runs, and unlocks and wears its skin when
// that purchase has picked it (SkinRandomSelectorAnimHandler calls UnlockSkin from the selector's
// last animation). The object also carries the Button whose click is OnSkinButtonPressed; the
// button is pressable only while the skin is shown as owned. Main thread only.
#pragma once

#include "platform/anim/animator.h"
#include "platform/object/component.h"
#include "platform/object/game_object.h"
#include "platform/object/object.h"
#include "platform/ui/selectable.h"
#include "rewards/skin.h"
#include "rewards/skin_uniqueness.h"

class CustomizeWindowController;

class SkinButton : public platform::Component {
public:
    static constexpr const char* BLINK_STATE = "SkinSelectorBlink";
    static constexpr const char* TRIPPLE_BLINK_STATE = "SkinSelectorTrippleBlink";

    // The skin of this button (scene setting); its page is SkinPage(SkinIndex).
    int SkinIndex = 0;
    // The page is priced as elite (scene setting; Setup clears it).
    bool EliteSkin = false;
    // Backgrounds: worn, owned but not worn, locked.
    platform::Ref<platform::GameObject> SelectedBG;
    platform::Ref<platform::GameObject> NotSelectedBG;
    platform::Ref<platform::GameObject> LockedBG;
    // Objects carrying the skin's locked and owned icon images.
    platform::Ref<platform::GameObject> LockedIcon;
    platform::Ref<platform::GameObject> UnlockedIcon;
    // The selector frame the random purchase blinks.
    platform::Ref<platform::Animator> SelectorAnimator;
    SkinUniqueness Uniqueness = SkinUniqueness::Common;
    platform::Ref<CustomizeWindowController> CustomizeController;

    // Sets the owning window unless one is set, then shows the profile's state.
    void InitializeSkin(CustomizeWindowController& controller);
    // Takes the class and the icons from the catalogue entry; the page is then never elite.
    void Setup(const Skin& skin);
    void UpdateSelection();
    void OnSkinButtonPressed();
    void Blink();
    void TrippleBlink();
    // Unlocks (unless a purchase already stored it) and wears the skin with its preview, and
    // refreshes the window's price and buy button.
    void UnlockSkin();

    int GetPageNumber() const { return SkinPage(SkinIndex); }
    bool IsSkinUnlocked() const;
    bool IsEliteSkin() const { return EliteSkin; }
    int GetIndex() const { return SkinIndex; }
    SkinUniqueness GetUniqueness() const { return Uniqueness; }
    bool IsUniqueSkin() const { return Uniqueness != SkinUniqueness::Common; }

private:
    // Owned, and not a purchase the window's selector has yet to show.
    bool IsShownOwned() const;
    void PlaySelector(const char* state);
};
