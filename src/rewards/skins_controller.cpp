/*
 * Puts the catalogue's skins into the scene: the worn car under PlayerRootObj, the preview model
 * under PreviewRootObj, and icons as pictures captured from preview models. ChangeSkin is the main
 * path: Wear builds and checks the new car, paints it, queues the old one for destruction, hands
 * the new one to the game manager and refreshes the customise window. The worn car and the preview
 * are not kept in fields but looked up as the last child not queued for destruction. _previewSkin
 * records whose model the preview shows, so ChangeColor repaints only a matching one.
 */
#include "rewards/skins_controller.h"

#include "core/game_manager.h"
#include "core/player_controller.h"
#include "core/sdk_logger.h"
#include "platform/log/debug.h"
#include "platform/object/game_object.h"
#include "platform/random/random.h"
#include "platform/reflect/registry.h"
#include "platform/reflect/template.h"
#include "platform/render/sprite_pictures.h"
#include "rewards/skin_paint.h"

using platform::Debug;
using platform::GameObject;
using platform::Transform;

VANTOR_REGISTER_COMPONENT(SkinsController) {
    type.Field("PlayerRootObj", &SkinsController::PlayerRootObj);
    type.Field("PreviewRootObj", &SkinsController::PreviewRootObj);
    type.Field("PreviewCameraObj", &SkinsController::PreviewCameraObj);
    type.Field("SkinsPreset", &SkinsController::SkinsPreset);
    type.Field("IconEye", &SkinsController::IconEye);
    type.Field("IconTarget", &SkinsController::IconTarget);
    type.Field("IconFieldOfView", &SkinsController::IconFieldOfView);
    type.Method("RemovePreviewObj", &SkinsController::RemovePreviewObj);
    type.Method("ShowHidePreviewCamera", &SkinsController::ShowHidePreviewCamera);
    type.Method("PreparePreview", &SkinsController::PreparePreview);
}

namespace {

std::string WithIndex(std::string_view before, int skinIndex, std::string_view after = {}) {
    std::string line(before);
    line += std::to_string(skinIndex);
    line += after;
    return line;
}

}  // namespace

void SkinsController::Start() {
    FindCustomizeWindow();
    platform::SpritePictures::SetResolver(this,
                                          [this](std::string_view sprite, platform::SpritePicture& picture) {
                                              return IconPicture(sprite, picture);
                                          });
}

void SkinsController::OnDestroyed() {
    // The resolver set in Start captures this controller's pointer, so it must not outlive the
    // controller.
    platform::SpritePictures::ClearResolver(this);
}

// Either icon path of a skin leads to it, and the first match in catalogue order decides, even
// when its preview cannot be built. The picture is taken from a temporary model in colour 1,
// whatever colour the player has chosen.
bool SkinsController::IconPicture(std::string_view sprite, platform::SpritePicture& picture) const {
    if (!SkinsPreset || sprite.empty()) return false;
    for (const Skin& skin : SkinsPreset->Skins) {
        if (sprite != skin.IconUnlocked && sprite != skin.IconLocked) continue;
        const platform::Template* preview = skin.SkinPreviewPrefab.get();
        GameObject* model = preview ? platform::Instantiate(preview) : nullptr;
        if (!model) return false;
        Paint(model, skin.ColorOf(1));
        picture.key = "skin " + std::to_string(skin.Index);
        picture.parts.clear();
        platform::SpritePictures::Capture(*model, picture);
        // Only after Capture has read the model; removing it at once keeps the temporary object
        // from staying in the scene until the end of the frame.
        platform::DestroyImmediate(model);
        picture.eye = IconEye;
        picture.target = IconTarget;
        picture.fieldOfView = IconFieldOfView;
        // Both icons of a skin share one key, and this flag tells them apart: the locked path
        // gives a silhouette, the unlocked path the full picture. If both paths are the same, the
        // picture counts as unlocked.
        picture.silhouette = sprite != skin.IconUnlocked;
        return true;
    }
    return false;
}

void SkinsController::FindCustomizeWindow() {
    // A window that is still there ends the search, so callers can run this before each use of the
    // window.
    if (CustomizeUiController) return;
    // Only a window that was set up and has gone is a fault; a scene may have none.
    if (_customizeWindowFound) SdkLogger::Warning("CustomizeUiController is null. Reinitialize");
    CustomizeWindowLink* window = CustomizeUiController.Find();
    _customizeWindowFound = window != nullptr;
    if (!window) {
        // Logged on the first failed search only, since every skin change searches again.
        if (!_customizeWindowSought) Debug::Log("SkinsController: the scene has no customise window");
        _customizeWindowSought = true;
        return;
    }
    // Runs once for each window found, so a window that replaces a lost one also gets the
    // catalogue.
    if (SkinsPreset) window->InitializeFromPreset(*SkinsPreset);
}

const Skin* SkinsController::FindSkin(int skinIndex) const {
    return SkinsPreset ? SkinsPreset->GetSkinById(skinIndex) : nullptr;
}

void SkinsController::ReportMissingSkin(int skinIndex) const {
    SdkLogger::Info(WithIndex("Skin ", skinIndex, " does not exist"));
}

void SkinsController::ChangeSkin(int skinIndex, bool needShowPreview) {
    // A failed change is harmless while some car is worn: that car simply stays. The search below
    // is only for an empty player root.
    if (Wear(skinIndex, needShowPreview) || WornCar()) return;
    // Nothing is worn (a stored skin the catalogue no longer has, at start): the player still gets
    // a car, the first owned skin that can be worn.
    const GameManager* gameManager = GameManager::Instance();
    if (!gameManager) return;
    for (int owned : gameManager->UnlockedSkins) {
        // The requested skin has just failed, so trying it again would only repeat its messages.
        if (owned == skinIndex) continue;
        Debug::LogError("Skin " + std::to_string(skinIndex) +
                        " cannot be worn and no car is worn; wearing skin " + std::to_string(owned) +
                        " instead");
        // A skin that fails here too is passed over and the next owned one is tried; if all fail,
        // the player root stays empty.
        if (Wear(owned, needShowPreview)) return;
    }
}

bool SkinsController::Wear(int skinIndex, bool needShowPreview) {
    const Skin* skin = FindSkin(skinIndex);
    if (!skin) {
        ReportMissingSkin(skinIndex);
        return false;
    }
    // The car template is checked before the old car goes, so a bad entry leaves the old car worn.
    const platform::Template* carTemplate = skin->SkinPrefab.get();
    if (!carTemplate) {
        SdkLogger::Info(
            WithIndex("SkinPrefab for ", skinIndex, " skin does not exist. Instantiation failed"));
        return false;
    }
    Transform* playerRoot = PlayerRootObj.get();
    if (!playerRoot) {
        Debug::LogError("SkinsController has no PlayerRootObj; skin " + std::to_string(skinIndex) +
                        " not worn");
        return false;
    }
    // Collected before the new car is created under the same root; taken later, the list would
    // hold the new car and destroy it as well.
    const std::vector<GameObject*> outgoing = ChildObjects(*playerRoot);

    GameObject* car = platform::Instantiate(carTemplate, playerRoot);
    PlayerController* controller = car ? car->GetComponent<PlayerController>() : nullptr;
    if (!controller) {
        SdkLogger::Info(
            WithIndex("SkinPrefab for ", skinIndex, " skin has no PlayerController. Instantiation failed"));
        // The rejected car goes at once. The outgoing cars have not been touched yet, so the
        // player keeps the old one.
        if (car) platform::DestroyImmediate(car);
        return false;
    }
    Paint(car, WornColor(skinIndex));
    // The suffix keeps an outgoing car apart from the new one until the end of the frame removes it.
    DestroyAll(outgoing, DELETE_SUFFIX);
    // A missing preview does not undo the change: the car is worn and the result is still true.
    if (needShowPreview) PreparePreview(skinIndex);
    if (GameManager* gameManager = GameManager::Instance())
        gameManager->SwitchCurrentSkin(skinIndex, controller);
    // The game's start-up may wear the skin before this controller's own start.
    FindCustomizeWindow();
    // After SwitchCurrentSkin, because the buttons compare their index with the manager's
    // CurrentSkin and would otherwise mark the previous skin as worn.
    if (CustomizeWindowLink* window = CustomizeUiController.get()) window->UpdateAllButtons();
    return true;
}

GameObject* SkinsController::WornCar() const {
    Transform* playerRoot = PlayerRootObj.get();
    if (!playerRoot) return nullptr;
    std::vector<GameObject*> cars = ChildObjects(*playerRoot);
    // A new car is added behind the older children, so the last one left is the newest. Cars
    // queued for destruction are already filtered out by ChildObjects.
    return cars.empty() ? nullptr : cars.back();
}

const platform::Template* SkinsController::GetPlayerSkinPrefab(bool getSecondarySkin) {
    GameManager* gameManager = GameManager::Instance();
    if (!gameManager) {
        Debug::LogError("GetPlayerSkinPrefab needs the game manager's profile");
        return nullptr;
    }
    int skinIndex = getSecondarySkin ? gameManager->SecondarySkin : gameManager->CurrentSkin;
    const Skin* skin = FindSkin(skinIndex);
    if (!skin) {
        ReportMissingSkin(skinIndex);
        return nullptr;
    }
    // Null here as well when the entry exists but names no car template, so callers have to check
    // the result.
    return skin->SkinPrefab.get();
}

void SkinsController::PreparePreview(int skinIndex) {
    const Skin* skin = FindSkin(skinIndex);
    if (!skin) {
        ReportMissingSkin(skinIndex);
        return;
    }
    // An unknown index has returned by now and kept the old preview. From here the old model goes
    // even if the new skin has no preview template; _previewSkin then stays -1.
    RemovePreviewObj();
    if (Transform* previewRoot = PreviewRootObj.get()) {
        if (const platform::Template* preview = skin->SkinPreviewPrefab.get()) {
            Paint(platform::Instantiate(preview, previewRoot), WornColor(skinIndex));
            _previewSkin = skinIndex;
        } else {
            SdkLogger::Info(WithIndex("SkinPreviewPrefab for ", skinIndex, " skin does not exist"));
        }
    }
    // The window's selection follows the requested skin even when no model could be placed.
    if (CustomizeWindowLink* window = CustomizeUiController.get()) window->SetCurrentSelectedSkin(skinIndex);
}

std::vector<GameObject*> SkinsController::ChildObjects(const Transform& root) {
    std::vector<GameObject*> children;
    for (Transform* child : root.children()) {
        // An object already on its way out (an earlier change in this frame) is left as it is.
        if (!child->gameObject().IsDestroyQueued()) children.push_back(&child->gameObject());
    }
    return children;
}

void SkinsController::DestroyAll(const std::vector<GameObject*>& objects, std::string_view suffix) {
    for (GameObject* object : objects) {
        object->name += suffix;
        platform::Destroy(object);
    }
}

void SkinsController::RemovePreviewObj() {
    if (Transform* previewRoot = PreviewRootObj.get()) DestroyAll(ChildObjects(*previewRoot), {});
    // No preview is shown, so ChangeColor finds no match for a skin index and leaves the preview
    // alone.
    _previewSkin = -1;
}

GameObject* SkinsController::PreviewModel() const {
    Transform* previewRoot = PreviewRootObj.get();
    if (!previewRoot) return nullptr;
    std::vector<GameObject*> models = ChildObjects(*previewRoot);
    return models.empty() ? nullptr : models.back();
}

void SkinsController::Paint(GameObject* car, const SkinColor* paint) {
    // A null car, a null paint or a car without SkinPaint is left as its template made it. Callers
    // rely on this and pass the results of Instantiate and WornColor unchecked.
    SkinPaint* skinPaint = car && paint ? car->GetComponent<SkinPaint>() : nullptr;
    if (skinPaint) skinPaint->Paint(paint->Body, paint->Trim);
}

void SkinsController::ShowHidePreviewCamera(bool show) {
    if (GameObject* camera = PreviewCameraObj.get()) camera->SetActive(show);
}

GameObject* SkinsController::GetGarageRoot() const {
    Transform* previewRoot = PreviewRootObj.get();
    // The garage is whatever object holds the preview root; a preview root without a parent gives
    // null.
    Transform* garage = previewRoot ? previewRoot->parent() : nullptr;
    return garage ? &garage->gameObject() : nullptr;
}

std::string SkinsController::GetIconForSkin(int skinIndex) const {
    const Skin* skin = FindSkin(skinIndex);
    if (!skin) {
        ReportMissingSkin(skinIndex);
        return {};
    }
    return skin->IconUnlocked;
}

void SkinsController::ChangeColor(int skinIndex, int color, bool needChangePreview) {
    const Skin* skin = FindSkin(skinIndex);
    if (!skin) {
        ReportMissingSkin(skinIndex);
        return;
    }
    const SkinColor* paint = skin->ColorOf(color);
    // Checked before SwitchColor, so a number the skin has no paint for does not reach the profile
    // from here.
    if (!paint) {
        Debug::LogWarning("Skin " + std::to_string(skinIndex) + " has no colour " + std::to_string(color) +
                          "; its paint is kept");
        return;
    }
    GameManager* gameManager = GameManager::Instance();
    if (gameManager) gameManager->SwitchColor(skinIndex, color);
    // The existing models are repainted, not rebuilt. Car and preview are tested separately
    // because they may show different skins: with skin 10 worn and 12 in the preview, a new colour
    // for 12 is stored and repaints only the preview.
    if (gameManager && gameManager->CurrentSkin == skinIndex) Paint(WornCar(), paint);
    if (needChangePreview && _previewSkin == skinIndex) Paint(PreviewModel(), paint);
}

const SkinColor* SkinsController::WornColor(int skinIndex) const {
    const Skin* skin = FindSkin(skinIndex);
    // Still null for a skin without paints, since even the fallback colour 1 is missing there.
    return skin ? skin->ColorOf(WornColorNumber(skinIndex)) : nullptr;
}

int SkinsController::WornColorNumber(int skinIndex) const {
    const Skin* skin = FindSkin(skinIndex);
    const GameManager* gameManager = GameManager::Instance();
    if (!skin || !gameManager) return 1;
    const int stored = gameManager->GetSkinState(skinIndex).CurrentColor;
    // The stored number counts only if the skin has that paint and the player has unlocked it. A
    // stored 3 on a skin with two paints makes ColorOf return null, so the result is 1.
    return skin->ColorOf(stored) && gameManager->IsColorUnlocked(skinIndex, stored) ? stored : 1;
}

std::vector<Skin> SkinsController::GetSkins(SkinUniqueness uniqueness) const {
    std::vector<Skin> skins;
    if (!SkinsPreset) return skins;
    for (const Skin& skin : SkinsPreset->Skins) {
        // Whole entries are copied in catalogue order, so changing the returned list does not
        // touch the catalogue.
        if (skin.Uniqueness == uniqueness) skins.push_back(skin);
    }
    return skins;
}

std::vector<int> SkinsController::GetCommonSkinIndexes() const {
    std::vector<int> indexes;
    for (const Skin& skin : GetSkins(SkinUniqueness::Common)) indexes.push_back(skin.Index);
    return indexes;
}

std::optional<int> SkinsController::RequestRandomSkinIndexForChest() {
    // A chest may ask before Start has run or after the window was replaced. The window makes the
    // draw, so without one there is no skin to offer.
    FindCustomizeWindow();
    CustomizeWindowLink* window = CustomizeUiController.get();
    std::optional<int> skinIndex = window ? window->GenerateRandomSkinIndexForChest() : std::nullopt;
    if (!skinIndex) {
        SdkLogger::Info("Skin for reward non available");
        return std::nullopt;
    }
    SdkLogger::Info(WithIndex("Skin for reward is available. Use id ", *skinIndex));
    return skinIndex;
}

int SkinsController::GetRandomSkinForAccumulation() const {
    const GameManager* gameManager = GameManager::Instance();
    std::vector<int> locked;
    for (const Skin& skin : GetSkins(SkinUniqueness::Accumulation)) {
        // Without a manager nothing can be shown to be owned, so every accumulation skin stays a
        // candidate.
        if (!gameManager || !gameManager->IsSkinUnlocked(skin.Index)) locked.push_back(skin.Index);
    }
    // Reached when all accumulation skins are owned or the catalogue has none. It also keeps the
    // draw below from running on an empty list.
    if (locked.empty()) return -1;
    return locked[platform::Random::Range(0, static_cast<int>(locked.size()))];
}
