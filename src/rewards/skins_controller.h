// SkinsController: the scene singleton that puts a skin on the player (it replaces the car object
// under PlayerRootObj), builds and clears the garage preview, answers catalogue queries and draws
// random locked skins for the prize machine and the accumulation bar.
//
// Which skins are owned and worn is the player profile's (GameManager); this controller holds no
// state beside its scene references. The worn car is whatever child PlayerRootObj has; the preview
// is whatever child PreviewRootObj has. Faults (an index missing from the catalogue, an entry
// without a usable car template) are logged and change nothing: the previous car stays worn.
// Main thread only.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/game_manager_links.h"
#include "core/generic_mb_singletone.h"
#include "gui/gui_links.h"
#include "platform/object/object.h"
#include "platform/reflect/template_ref.h"
#include "rewards/customize_window_link.h"
#include "rewards/skin.h"
#include "rewards/skins_configuration_preset.h"

namespace platform {
class GameObject;
struct SpritePicture;
class Template;
class Transform;
}  // namespace platform
class PlayerController;

class SkinsController : public GenericMBSingletone<SkinsController>,
                        public SkinsLink,
                        public SkinsScreenLink {
public:
    // Suffix given to an outgoing car until the end of the frame removes it.
    static constexpr const char* DELETE_SUFFIX = "_DELETE";

    // Parent of the worn car (scene setting).
    platform::Ref<platform::Transform> PlayerRootObj;
    // Parent of the garage preview model; its parent object is the garage root (scene setting).
    platform::Ref<platform::Transform> PreviewRootObj;
    // The camera that renders the preview, shown while the customise window is open (scene setting).
    platform::Ref<platform::GameObject> PreviewCameraObj;
    // The catalogue.
    platform::AssetRef<SkinsConfigurationPreset> SkinsPreset;
    // How a skin's icon sees its garage model: the camera's place, what it looks at and its field
    // of view (degrees), in the model's space.
    platform::Vector3 IconEye{2.3f, 2.3f, -5.4f};
    platform::Vector3 IconTarget{0, 0.6f, 0};
    float IconFieldOfView = 30;
    // The customise window, found in the scene and set up once (at the first skin change or before
    // the first frame, whichever comes first), and found again if that window goes.
    SceneLink<CustomizeWindowLink> CustomizeUiController;

    void Start() override;
    void OnDestroyed() override;

    // Wears a skin: the old car is removed at the end of the frame, a copy of the skin's car takes
    // its place and the profile records it. needShowPreview also rebuilds the garage preview. When
    // the skin cannot be worn and no car is worn at all, the first owned skin that can be is worn.
    void ChangeSkin(int skinIndex, bool needShowPreview) override;
    // The car under the player root that is not on its way out, or null.
    platform::GameObject* WornCar() const;
    // The car template of the secondary (true) or worn skin, or null (logged) when the index is
    // not in the catalogue or its entry has no usable car template.
    const platform::Template* GetPlayerSkinPrefab(bool getSecondarySkin) override;
    void PreparePreview(int skinIndex) override;
    void RemovePreviewObj() override;
    void ShowHidePreviewCamera(bool show) override;
    // The parent object of PreviewRootObj (null without a preview root).
    platform::GameObject* GetGarageRoot() const override;
    // IconUnlocked of the skin; empty (logged) for an index not in the catalogue.
    std::string GetIconForSkin(int skinIndex) const override;
    // Wears colour number `color` (1 to 3) on a skin: the profile stores it, the worn car takes its
    // paint when it is that skin, and so does the garage preview of that skin when
    // needChangePreview is set. A colour the skin does not have is logged and changes nothing.
    void ChangeColor(int skinIndex, int color, bool needChangePreview);
    // The paint a skin wears: its stored colour when that colour is unlocked, else its first; null
    // for a skin without paints.
    const SkinColor* WornColor(int skinIndex) const;
    // The number (1 to 3) of that paint.
    int WornColorNumber(int skinIndex) const;
    // Every catalogue skin of that class, in catalogue order.
    std::vector<Skin> GetSkins(SkinUniqueness uniqueness) const;
    std::vector<int> GetCommonSkinIndexes() const override;
    // A random not-owned PrizeMachine skin that has a button in the customise window, or none.
    std::optional<int> RequestRandomSkinIndexForChest();
    // A random not-owned Accumulation skin, or -1 when none is left.
    int GetRandomSkinForAccumulation() const override;

    // The catalogue entry with that index, or null.
    const Skin* FindSkin(int skinIndex) const;
    // The picture a skin's icon sprite (locked or owned) shows: its garage model in its first
    // paint, as a dark silhouette for the locked icon. False for a sprite that is no skin's icon.
    bool IconPicture(std::string_view sprite, platform::SpritePicture& picture) const;

private:
    // ChangeSkin for one index; false (logged, nothing changed) when that skin cannot be worn.
    bool Wear(int skinIndex, bool needShowPreview);
    // Finds and sets up the customise window unless one is set up: once at start, and again (with
    // a warning when the window set up before is gone) while none is.
    void FindCustomizeWindow();
    void ReportMissingSkin(int skinIndex) const;
    // The objects of root's children not yet scheduled for removal, as a list that later changes
    // of the hierarchy do not disturb.
    static std::vector<platform::GameObject*> ChildObjects(const platform::Transform& root);
    // Appends the suffix to each name and schedules each object for removal.
    static void DestroyAll(const std::vector<platform::GameObject*>& objects, std::string_view suffix);
    // Gives a car or model built from a skin's template the paint (nothing without a SkinPaint).
    static void Paint(platform::GameObject* car, const SkinColor* paint);
    platform::GameObject* PreviewModel() const;

    // The scene was searched for the customise window; the window bound was found (and set up).
    bool _customizeWindowSought = false;
    bool _customizeWindowFound = false;
    // The skin whose model the preview shows (-1: none).
    int _previewSkin = -1;
};
