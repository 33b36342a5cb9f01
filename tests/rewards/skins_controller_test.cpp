// Wearing skins: the start-up car, replacing the car (also twice in one frame), bad catalogue
// entries that must leave the worn car in place, the garage preview and the catalogue queries.
#include <algorithm>
#include <set>
#include <tuple>

#include <nlohmann/json.hpp>

#include "core/player_controller.h"
#include "platform/log/debug.h"
#include "platform/reflect/template.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite_pictures.h"
#include "platform/store/player_prefs.h"
#include "rewards/skins_configuration_preset.h"
#include "rewards/skins_fixture.h"

using platform::GameObject;
using platform::LogCapture;
using platform::LogLevel;
using platform::PlayerPrefs;
using platform::Ref;

namespace {

// Passes a null car through as null, so a missing car shows up as a failed comparison and not as a
// crash.
PlayerController* ControllerOf(GameObject* car) {
    return car ? car->GetComponent<PlayerController>() : nullptr;
}

// Sets only the index and the car; every other field keeps its default, which is enough for
// entries that are never worn.
Skin CommonSkin(int index, platform::TemplateRef car) {
    Skin skin;
    skin.Index = index;
    skin.SkinPrefab = std::move(car);
    return skin;
}

}  // namespace

// With nothing stored, start-up wears skin 10.
TEST_F(SkinsTest, StartUpWearsTheFirstLaunchSkin) {
    StartScene();
    ASSERT_EQ(CarNames(), std::vector<std::string>{"Car_10"});
    EXPECT_EQ(manager().CurrentSkin, 10);
    // The manager must point at the controller of the car under the player root, not at one from a
    // car already replaced.
    EXPECT_EQ(manager().CurrentPlayerController.get(), ControllerOf(WornCar()));
    // The level load re-armed the car: one run-time listener on the state event.
    EXPECT_EQ(manager().OnGameStateChanged.ListenerCount(), 1u);
}

TEST_F(SkinsTest, StartUpWearsAStoredSkin) {
    // Stored before the first frame, because start-up is what reads it. Only the worn skin is
    // written, with no list of owned skins beside it.
    PlayerPrefs::SetInt(GameManager::CURRENT_SKIN, 23);
    StartScene();
    EXPECT_EQ(CarNames(), std::vector<std::string>{"Car_23"});
    EXPECT_EQ(manager().CurrentPlayerController.get(), ControllerOf(WornCar()));
}

TEST_F(SkinsTest, AStoredSkinThatCannotBeWornFallsBackToAnOwnedOne) {
    // A skin the catalogue no longer has must not leave the player without a car.
    PlayerPrefs::SetInt(GameManager::CURRENT_SKIN, 99);
    // The fallback takes the first owned skin that can be worn, in stored order: 99 is passed over
    // and 12 wins, although 10 is the lower index.
    PlayerPrefs::SetString(GameManager::UNLOCKED_SKINS, "99,12,10");
    LogCapture capture;
    StartScene();
    // Two lines are expected: the refusal of 99, then the choice of 12.
    EXPECT_EQ(capture.Count(LogLevel::Info, "[Ombrix] Skin 99 does not exist"), 1u);
    EXPECT_EQ(capture.Count(LogLevel::Error, "wearing skin 12 instead"), 1u);
    EXPECT_EQ(CarNames(), std::vector<std::string>{"Car_12"});
    EXPECT_EQ(manager().CurrentSkin, 12);
    // The replacement is also stored, so the unusable 99 does not remain as the saved skin.
    EXPECT_EQ(PlayerPrefs::GetInt(GameManager::CURRENT_SKIN), 12);
    EXPECT_EQ(manager().CurrentPlayerController.get(), ControllerOf(WornCar()));
}

TEST_F(SkinsTest, TwoChangesInOneFrameLeaveOnlyTheLastCar) {
    StartScene();
    std::vector<std::string> namesInFrame;
    // Both changes run in one Update, so the first one's outgoing car still exists when the second
    // begins.
    RunInFrame([&] {
        skins().ChangeSkin(12, false);
        skins().ChangeSkin(13, false);
        // Read inside the frame, since the outgoing cars are gone once RunInFrame returns.
        namesInFrame = CarNames();
    });
    // Until the frame ends the outgoing cars are still there, kept apart by their suffix.
    EXPECT_EQ(namesInFrame, (std::vector<std::string>{"Car_10_DELETE", "Car_12_DELETE", "Car_13"}));
    ASSERT_EQ(CarNames(), std::vector<std::string>{"Car_13"});
    EXPECT_EQ(manager().CurrentSkin, 13);
    EXPECT_EQ(PlayerPrefs::GetInt(GameManager::CURRENT_SKIN), 13);
    // The link must follow the second change; left on skin 12 it would point into a destroyed car.
    EXPECT_EQ(manager().CurrentPlayerController.get(), ControllerOf(WornCar()));
}

TEST_F(SkinsTest, WearingTheWornSkinAgainPlacesAFreshCopy) {
    StartScene();
    // A Ref turns false when its object is destroyed, which a plain pointer could not show.
    Ref<GameObject> first = WornCar();
    // With the key removed, finding 10 there afterwards proves that the change wrote it again,
    // even though the skin is the same.
    PlayerPrefs::DeleteKey(GameManager::CURRENT_SKIN);
    RunInFrame([&] { skins().ChangeSkin(10, false); });
    EXPECT_FALSE(first);
    ASSERT_EQ(CarNames(), std::vector<std::string>{"Car_10"});
    EXPECT_EQ(PlayerPrefs::GetInt(GameManager::CURRENT_SKIN, -1), 10);
}

TEST_F(SkinsTest, BadEntriesLogAndKeepTheWornCar) {
    // The shipped catalogue plus entries that cannot be worn.
    auto preset = std::make_shared<SkinsConfigurationPreset>(*skins().SkinsPreset);
    nlohmann::json noController = {{"name", "Bare"}};
    // Three ways to fail: 77 has no prefab reference at all, 78 names a prefab that cannot be
    // loaded, and 79 can be built but has no PlayerController.
    preset->Skins.push_back(CommonSkin(77, {}));
    preset->Skins.push_back(CommonSkin(78, platform::TemplateRef("prefabs/cars/no_such_car")));
    preset->Skins.push_back(CommonSkin(
        79, platform::TemplateRef(std::make_shared<const platform::Template>("tests/bare", noController))));
    skins().SkinsPreset = platform::AssetRef<SkinsConfigurationPreset>(preset);
    StartScene();

    struct Case {
        int index;
        const char* line;
    };
    const Case cases[] = {
        {99, "[Ombrix] Skin 99 does not exist"},
        {77, "[Ombrix] SkinPrefab for 77 skin does not exist. Instantiation failed"},
        {78, "[Ombrix] SkinPrefab for 78 skin does not exist. Instantiation failed"},
        {79, "[Ombrix] SkinPrefab for 79 skin has no PlayerController. Instantiation failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // Both are noted before the attempt. The Ref shows whether this very car survives, which
        // its name alone could not, as a fresh copy would also be called Car_10.
        Ref<GameObject> worn = WornCar();
        PlayerLink* controller = manager().CurrentPlayerController.get();
        // A new capture for each case, so the count of one covers only this attempt.
        LogCapture capture;
        // The flag also asks for a preview. None may appear, so the refusal has to come before the
        // garage is touched.
        RunInFrame([&] { skins().ChangeSkin(c.index, true); });
        EXPECT_EQ(capture.Count(LogLevel::Info, c.line), 1u);
        EXPECT_TRUE(worn);
        EXPECT_EQ(CarNames(), std::vector<std::string>{"Car_10"});
        EXPECT_EQ(manager().CurrentSkin, 10);
        EXPECT_EQ(manager().CurrentPlayerController.get(), controller);
        // The stored skin must stay at 10 too, or the next start would try the bad entry.
        EXPECT_EQ(PlayerPrefs::GetInt(GameManager::CURRENT_SKIN, -1), 10);
        EXPECT_TRUE(PreviewNames().empty());
    }
}

TEST_F(SkinsTest, PreviewShowsOneModelOfTheChosenSkin) {
    RecordingCustomizeWindow& window =
        scene().CreateGameObject("Customize").AddComponent<RecordingCustomizeWindow>();
    StartScene();
    // Shows skin 12 in the garage and marks it as selected in the window.
    RunInFrame([&] { skins().PreparePreview(12); });
    EXPECT_EQ(PreviewNames(), std::vector<std::string>{"Car_12_Preview"});
    EXPECT_EQ(window.selectedSkin, 12);

    // With the flag set, one call changes both the worn car and the preview, and the earlier
    // preview is gone by the end of the frame.
    RunInFrame([&] { skins().ChangeSkin(40, true); });
    EXPECT_EQ(PreviewNames(), std::vector<std::string>{"Car_40_Preview"});
    EXPECT_EQ(CarNames(), std::vector<std::string>{"Car_40"});
    EXPECT_EQ(window.selectedSkin, 40);

    LogCapture capture;
    // An unknown index is refused before the current preview is removed, so skin 40 stays on show.
    RunInFrame([&] { skins().PreparePreview(99); });
    EXPECT_EQ(capture.Count(LogLevel::Info, "Skin 99 does not exist"), 1u);
    EXPECT_EQ(PreviewNames(), std::vector<std::string>{"Car_40_Preview"});

    RunInFrame([&] { skins().RemovePreviewObj(); });
    EXPECT_TRUE(PreviewNames().empty());
    // The fixture gives the controller only the preview root, which is a child of the garage
    // object.
    EXPECT_EQ(skins().GetGarageRoot(), garage);
}

// The window is filled from the catalogue once; later changes only refresh its buttons.
TEST_F(SkinsTest, CustomizeWindowIsSetUpOnceAndFollowsEveryChange) {
    RecordingCustomizeWindow& window =
        scene().CreateGameObject("Customize").AddComponent<RecordingCustomizeWindow>();
    LogCapture capture;
    // The manager's start-up wears the skin before the controller's own start: one set-up.
    StartScene();
    EXPECT_EQ(window.initializations, 1);
    RunInFrame([&] { skins().ChangeSkin(11, false); });
    EXPECT_EQ(window.initializations, 1);
    // At least one refresh for the start-up car and one for the change to 11. The exact number is
    // left open.
    EXPECT_GE(window.buttonUpdates, 2);
    EXPECT_EQ(capture.Count(LogLevel::Warning, ""), 0u);
}

// Having no window is a normal state: it is noted once at information level, and the two later
// changes do not repeat the note.
TEST_F(SkinsTest, ASceneWithoutACustomizeWindowIsSearchedOnceWithoutWarnings) {
    LogCapture capture;
    StartScene();
    RunInFrame([&] { skins().ChangeSkin(11, false); });
    RunInFrame([&] { skins().ChangeSkin(12, false); });
    EXPECT_EQ(capture.Count(LogLevel::Info, "SkinsController: the scene has no customise window"), 1u);
    EXPECT_EQ(capture.Count(LogLevel::Warning, ""), 0u);
    EXPECT_EQ(CarNames(), std::vector<std::string>{"Car_12"});
}

// Differs from a scene that had no window from the start: here a known window has gone, so the
// loss is a warning and the search begins again.
TEST_F(SkinsTest, ACustomizeWindowThatGoesIsLookedForAgainWithAWarning) {
    platform::GameObject& first = scene().CreateGameObject("Customize");
    first.AddComponent<RecordingCustomizeWindow>();
    StartScene();
    // Takes effect at once, so the controller's link is already dead when the next change needs
    // it.
    platform::DestroyImmediate(&first);
    RecordingCustomizeWindow& second =
        scene().CreateGameObject("Customize2").AddComponent<RecordingCustomizeWindow>();
    LogCapture capture;
    RunInFrame([&] { skins().ChangeSkin(11, false); });
    EXPECT_EQ(
        capture.Count(LogLevel::Warning, "[Ombrix] [ERROR] CustomizeUiController is null. Reinitialize"), 1u);
    // The new window has never been filled, so it needs its own set-up from the catalogue.
    EXPECT_EQ(second.initializations, 1);
    EXPECT_EQ(CarNames(), std::vector<std::string>{"Car_11"});
}

TEST_F(SkinsTest, CatalogueQueries) {
    StartScene();
    std::vector<int> common = skins().GetCommonSkinIndexes();
    // The three Common pages hold 30 skins together, and the list comes in ascending order.
    ASSERT_EQ(common.size(), 30u);
    EXPECT_TRUE(std::is_sorted(common.begin(), common.end()));
    for (const Skin& skin : skins().GetSkins(SkinUniqueness::PrizeMachine))
        EXPECT_EQ(SkinPage(skin.Index), 3);

    // Owning skins of other classes leaves the locked Common list alone.
    manager().UnlockedSkins = {10, 11, 40, 60};
    // Of the 30 Common skins, 10 and 11 are owned, which leaves 28 starting at 12; 40 and 60
    // belong to other classes and take nothing off.
    std::vector<int> locked = manager().GetLockedCommonSkins();
    ASSERT_EQ(locked.size(), 28u);
    EXPECT_EQ(locked.front(), 12);

    EXPECT_EQ(skins().GetIconForSkin(12), "skins/street_12");
    LogCapture capture;
    // An unknown skin gives an empty icon name and a log line, not a failure.
    EXPECT_EQ(skins().GetIconForSkin(99), "");
    EXPECT_EQ(capture.Count(LogLevel::Info, "Skin 99 does not exist"), 1u);

    // Addresses are compared: the controller hands out the catalogue's own prefab for the worn
    // skin, not a copy.
    EXPECT_EQ(skins().GetPlayerSkinPrefab(false), skins().FindSkin(10)->SkinPrefab.get());
    // The first-launch secondary skin, 100, is no catalogue entry: there is no secondary car yet.
    EXPECT_EQ(skins().GetPlayerSkinPrefab(true), nullptr);
    EXPECT_EQ(capture.Count(LogLevel::Info, "Skin 100 does not exist"), 1u);
}

TEST_F(SkinsTest, RandomAccumulationSkinIsALockedAccumulationSkin) {
    StartScene();
    std::vector<int> all;
    for (const Skin& skin : skins().GetSkins(SkinUniqueness::Accumulation)) all.push_back(skin.Index);
    // With fewer than two skins, the "one left" case would have nothing owned in this class.
    ASSERT_GE(all.size(), 2u);

    struct Case {
        const char* name;
        std::vector<int> owned;
        std::set<int> expected;
    };
    // Owns every accumulation skin but the last, so the draw has one possible result. Skin 10 is
    // added as an owned skin of another class, which must not matter.
    std::vector<int> allButLast(all.begin(), all.end() - 1);
    allButLast.push_back(10);
    const Case cases[] = {
        {"none owned", {10, 40, 50}, std::set<int>(all.begin(), all.end())},
        {"one left", allButLast, {all.back()}},
        {"all owned", all, {-1}},
    };
    // When every accumulation skin is owned the draw gives -1, so callers must check for it before
    // using the result as an index.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        manager().UnlockedSkins = c.owned;
        std::set<int> drawn;
        // The sets must match exactly, so each locked skin has to turn up at least once. With ten
        // skins drawn evenly, the chance of missing a given one is 0.9 to the power 400,
        // practically nothing.
        for (int i = 0; i < 400; ++i) drawn.insert(skins().GetRandomSkinForAccumulation());
        EXPECT_EQ(drawn, c.expected);
    }
}

TEST_F(SkinsTest, ChestSkinComesFromTheCustomizeWindow) {
    StartScene();
    {
        LogCapture capture;
        // Without a window there is nobody to choose a skin, so the answer is nullopt and the
        // reward is reported as not available.
        EXPECT_EQ(skins().RequestRandomSkinIndexForChest(), std::nullopt);
        EXPECT_EQ(capture.Count(LogLevel::Info, "[Ombrix] Skin for reward non available"), 1u);
    }
    // Added after start-up and after a failed request, so the next request has to look for the
    // window again.
    RecordingCustomizeWindow& window =
        scene().CreateGameObject("Customize").AddComponent<RecordingCustomizeWindow>();
    window.chestSkin = 42;
    LogCapture capture;
    EXPECT_EQ(skins().RequestRandomSkinIndexForChest(), 42);
    EXPECT_EQ(capture.Count(LogLevel::Info, "[Ombrix] Skin for reward is available. Use id 42"), 1u);
}

namespace {

// Every colour a car's renderers show.
std::set<std::tuple<float, float, float>> ShownColors(const GameObject* car) {
    std::set<std::tuple<float, float, float>> colors;
    // No car means no colours, so Shows answers false for a null car.
    if (!car) return colors;
    std::vector<platform::MeshRenderer*> renderers;
    car->GetComponentsInChildren<platform::MeshRenderer>(renderers, true);
    for (const platform::MeshRenderer* renderer : renderers)
        for (const platform::Color& c : {renderer->color, renderer->trimColor})
            colors.insert({c.r, c.g, c.b});
    return colors;
}

// Body and trim must both be found, compared exactly. It does not matter which renderer shows
// them, so this tells paints apart but does not check which part wears which colour.
bool Shows(const GameObject* car, const SkinColor& paint) {
    const auto colors = ShownColors(car);
    return colors.count({paint.Body.r, paint.Body.g, paint.Body.b}) == 1 &&
           colors.count({paint.Trim.r, paint.Trim.g, paint.Trim.b}) == 1;
}

}  // namespace

// The saved text holds the skin, its current colour and one unlock flag for each of three colours.
// "11-2-1-1-0" asks for colour 2, which is unlocked, and shows it. "11-3-1-1-0" asks for colour 3,
// whose flag is 0, and falls back to colour 1, as does "11-7-1-1-1", because there is no colour 7.
TEST_F(SkinsTest, ACarWearsItsStoredColourWhenThatColourIsUnlocked) {
    struct Case {
        const char* stored;  // the saved colour states ("" for a save from before them)
        int shown;
    };
    const Case cases[] = {
        {"", 1}, {"11-2-1-1-0", 2}, {"11-3-1-1-0", 1}, {"11-7-1-1-1", 1}, {"11-3-1-0-1", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Clears what the previous case stored, so that no colour state carries over.
        platform::PlayerPrefs::DeleteAll();
        platform::PlayerPrefs::SetString("skins", "10,11");
        platform::PlayerPrefs::SetInt("cskin", 11);
        if (*c.stored) platform::PlayerPrefs::SetString("skinstates", c.stored);
        // One manager serves all the cases, so it has to read the store again after each rewrite.
        manager().InitializePlayerSettings();
        RunInFrame([&] { skins().ChangeSkin(11, true); });
        const Skin& skin = *skins().FindSkin(11);
        ASSERT_EQ(skin.Colors.size(), 3u);
        // Colour numbers start at 1 while the Colors list starts at 0, hence the minus one.
        EXPECT_TRUE(Shows(WornCar(), skin.Colors[c.shown - 1]));
        EXPECT_TRUE(Shows(&previewRoot->GetChild(0)->gameObject(), skin.Colors[c.shown - 1]));
    }
}

TEST_F(SkinsTest, ChangingColourPaintsTheWornCarAndItsPreviewAndStoresIt) {
    StartScene();
    manager().UnlockSkin(11, false);
    // Colour 3 is unlocked before it is chosen, and the skin is worn in its first paint, so the
    // later change can be seen.
    manager().UnlockColor(11, 3);
    RunInFrame([&] { skins().ChangeSkin(11, true); });
    const Skin& skin = *skins().FindSkin(11);
    RunInFrame([&] { skins().ChangeColor(11, 3, true); });
    EXPECT_TRUE(Shows(WornCar(), skin.Colors[2]));
    // Makes sure the old paint is gone and not merely joined by the new one on another part.
    EXPECT_FALSE(Shows(WornCar(), skin.Colors[0]));
    EXPECT_TRUE(Shows(&previewRoot->GetChild(0)->gameObject(), skin.Colors[2]));
    EXPECT_EQ(manager().GetSkinState(11).CurrentColor, 3);
    EXPECT_NE(platform::PlayerPrefs::GetString("skinstates").find("11-3-"), std::string::npos);

    // Another skin's colour, or a colour the skin has not, leaves the worn car as it is.
    manager().UnlockColor(10, 2);
    RunInFrame([&] { skins().ChangeColor(10, 2, true); });
    LogCapture capture;
    // The skin has three colours, so 4 is refused with a warning and the stored choice stays at 3.
    RunInFrame([&] { skins().ChangeColor(11, 4, true); });
    EXPECT_EQ(capture.Count(LogLevel::Warning, "has no colour 4"), 1u);
    EXPECT_TRUE(Shows(WornCar(), skin.Colors[2]));
    EXPECT_EQ(manager().GetSkinState(11).CurrentColor, 3);
    // Skin 10 is not worn, yet its chosen colour is kept for when it is.
    EXPECT_EQ(manager().GetSkinState(10).CurrentColor, 2);
}

TEST_F(SkinsTest, EverySkinIconIsAPictureOfItsCarInItsFirstPaint) {
    using platform::SpritePicture;
    namespace pictures = platform::SpritePictures;
    StartScene();
    for (const Skin& skin : skins().SkinsPreset->Skins) {
        SCOPED_TRACE(skin.Index);
        SpritePicture owned, locked;
        // Resolve returns whether the name stands for a picture and fills the second argument with
        // its parts.
        ASSERT_TRUE(pictures::Resolve(skin.IconUnlocked, owned));
        ASSERT_TRUE(pictures::Resolve(skin.IconLocked, locked));
        EXPECT_FALSE(owned.silhouette);
        EXPECT_TRUE(locked.silhouette);
        // The locked icon is the same picture drawn as a silhouette, so both share one key.
        EXPECT_EQ(owned.key, locked.key) << "both icons show one picture";
        // The garage model's parts, its body painted in the skin's first colour.
        GameObject* preview = platform::Instantiate(skin.SkinPreviewPrefab.get());
        std::vector<platform::MeshRenderer*> renderers;
        preview->GetComponentsInChildren<platform::MeshRenderer>(renderers);
        EXPECT_EQ(owned.parts.size(), renderers.size());
        // Kept only to compare addresses after the preview is destroyed; it must not be
        // dereferenced there.
        const platform::ShapeModel* body = preview->transform()
                                               .Find("Model/Body")
                                               ->gameObject()
                                               .GetComponent<platform::MeshRenderer>()
                                               ->model.get();
        platform::DestroyImmediate(preview);
        // One and the same part must have the body's model and both first colours; matches spread
        // over several parts do not count.
        const bool paintedBody = std::any_of(owned.parts.begin(), owned.parts.end(), [&](const auto& part) {
            return part.model.get() == body && part.color == skin.Colors[0].Body &&
                   part.trimColor == skin.Colors[0].Trim;
        });
        EXPECT_TRUE(paintedBody);
    }
    // The pictures are made and their models gone.
    EXPECT_EQ(GameObject::Find("Car_10_Preview"), nullptr);
    SpritePicture other;
    EXPECT_FALSE(pictures::Resolve("ui/circle", other));
    EXPECT_FALSE(pictures::Resolve("", other));
    // Sharing the "skins/" prefix is not enough; the name has to be the icon of a catalogue skin.
    EXPECT_FALSE(pictures::Resolve("skins/color_1", other));
    // Without the controller no sprite is a picture.
    const std::string icon = skins().SkinsPreset->Skins.front().IconUnlocked;
    // From here on skins() refers to a destroyed component, which is why the icon name was copied
    // out first.
    platform::DestroyImmediate(&skins().gameObject());
    EXPECT_FALSE(pictures::Resolve(icon, other));
}
