// The shipped skins catalogue: its pages, and a wearable car and a preview for every skin.
#include <map>
#include <set>
#include <tuple>

#include "core/player_controller.h"
#include "platform/log/debug.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/reflect/template.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/shape_model.h"
#include "rewards/skins_fixture.h"

using platform::GameObject;

// One pass over the catalogue collects the classes found on each page and the indexes seen, and
// the checks on whole pages follow once everything is gathered.
TEST_F(SkinsTest, CatalogueHasTheShippedPages) {
    const SkinsConfigurationPreset& catalogue = *skins().SkinsPreset;
    ASSERT_GE(catalogue.Skins.size(), 40u);
    std::map<int, std::set<SkinUniqueness>> classesByPage;
    std::set<int> indexes;
    for (const Skin& skin : catalogue.Skins) {
        // insert reports false in second when the index is already in the set, which is how a
        // duplicate shows up.
        EXPECT_TRUE(indexes.insert(skin.Index).second) << "index " << skin.Index << " twice";
        classesByPage[SkinPage(skin.Index)].insert(skin.Uniqueness);
        EXPECT_FALSE(skin.IconLocked.empty());
        EXPECT_FALSE(skin.IconUnlocked.empty());
    }
    // One class per page.
    std::map<int, SkinUniqueness> pages;
    for (const auto& [page, classes] : classesByPage) {
        // A page that mixes classes would hold two or more here. Stopping at once also keeps the
        // next line from picking just one of them.
        ASSERT_EQ(classes.size(), 1u) << "page " << page;
        pages[page] = *classes.begin();
    }
    // The whole map is compared, so a missing page or an extra one fails as well as a wrong class.
    EXPECT_EQ(pages, (std::map<int, SkinUniqueness>{{0, SkinUniqueness::Common},
                                                    {1, SkinUniqueness::Common},
                                                    {2, SkinUniqueness::Common},
                                                    {3, SkinUniqueness::PrizeMachine},
                                                    {4, SkinUniqueness::SurpriseChest},
                                                    {5, SkinUniqueness::Accumulation}}));
    // The first-launch skin is a catalogue skin; the first-launch secondary skin is none.
    ASSERT_NE(catalogue.GetSkinById(10), nullptr);
    EXPECT_EQ(catalogue.GetSkinById(10)->Uniqueness, SkinUniqueness::Common);
    // An unknown index gives null, so callers have to test the result before using it.
    EXPECT_EQ(catalogue.GetSkinById(100), nullptr);
}

// Each car and preview is built straight from its prefab, without the controller, so a fault here
// lies in the catalogue's data and not in the code that changes skins.
TEST_F(SkinsTest, EverySkinHasAWearableCarAndAPreview) {
    platform::LogCapture capture;
    for (const Skin& skin : skins().SkinsPreset->Skins) {
        SCOPED_TRACE(skin.Index);
        GameObject* car = platform::Instantiate(skin.SkinPrefab.get());
        ASSERT_NE(car, nullptr);
        // The skin controller tests tell cars apart by this name.
        EXPECT_EQ(car->name, "Car_" + std::to_string(skin.Index));
        EXPECT_EQ(car->tag, PlayerController::PLAYER_TAG);
        auto* controller = car->GetComponent<PlayerController>();
        ASSERT_NE(controller, nullptr);
        // Both sides could be null and still be equal, so the next line rules that out.
        EXPECT_EQ(controller->Body.get(), car->GetComponent<platform::RigidBody>());
        EXPECT_NE(controller->Body.get(), nullptr);
        // The solid body collider carries the player's tag, which collectibles and zones look for.
        auto* collider = car->GetComponentInChildren<platform::BoxCollider>();
        ASSERT_NE(collider, nullptr);
        EXPECT_FALSE(collider->isTrigger);
        EXPECT_EQ(collider->gameObject().tag, PlayerController::PLAYER_TAG);
        ASSERT_TRUE(controller->Follow);
        ASSERT_TRUE(controller->Look);
        // Follow and Look have to be part of this copy of the car, or they would not move along
        // with it.
        EXPECT_TRUE(controller->Follow->IsChildOf(car->transform()));
        EXPECT_TRUE(controller->Look->IsChildOf(car->transform()));

        GameObject* preview = platform::Instantiate(skin.SkinPreviewPrefab.get());
        ASSERT_NE(preview, nullptr);
        // The preview is for show only: it must carry neither physics nor a player controller, or
        // a second player would stand in the garage.
        EXPECT_EQ(preview->GetComponentInChildren<platform::RigidBody>(), nullptr);
        EXPECT_EQ(preview->GetComponentInChildren<PlayerController>(), nullptr);
        // Removed at once, so the copies of one skin are gone before the next is built.
        platform::DestroyImmediate(car);
        platform::DestroyImmediate(preview);
    }
    EXPECT_EQ(capture.Count(platform::LogLevel::Error, ""), 0u);
}

// Wears every skin in turn through the controller and compares the car with the preview made in
// the same frame.
TEST_F(SkinsTest, EachSkinIsPaintedItsOwnWayAndItsPreviewAlike) {
    // Cars and previews share the path Model/Body. The result of Find is used unchecked, so a
    // prefab without that path would crash the test instead of failing it.
    auto body = [](const GameObject& root) {
        return root.transform().Find("Model/Body")->gameObject().GetComponent<platform::MeshRenderer>();
    };
    StartScene();
    std::map<int, std::set<std::tuple<float, float, float>>> bodiesByPage;
    std::set<const platform::ShapeModel*> models;
    for (const Skin& skin : skins().SkinsPreset->Skins) {
        SCOPED_TRACE(skin.Index);
        manager().UnlockSkin(skin.Index, false);
        RunInFrame([&] { skins().ChangeSkin(skin.Index, true); });
        // By the end of the frame the previous car and preview must be gone; WornCar gives null
        // while two cars remain.
        ASSERT_TRUE(WornCar() && previewRoot->childCount() == 1);
        const platform::MeshRenderer* car = body(*WornCar());
        const platform::MeshRenderer* preview = body(previewRoot->GetChild(0)->gameObject());
        ASSERT_EQ(skin.Colors.size(), 3u);
        EXPECT_EQ(car->color, skin.Colors[0].Body);
        EXPECT_EQ(car->trimColor, skin.Colors[0].Trim);
        EXPECT_EQ(preview->color, car->color);
        EXPECT_EQ(preview->trimColor, car->trimColor);
        // The garage shows the body the skin drives.
        ASSERT_TRUE(car->model);
        EXPECT_EQ(preview->model, car->model);
        // Models are collected by address, so skins that share a body add only one entry.
        models.insert(car->model.get());
        // Only the body colour counts, not the trim, and only within a page: skins on different
        // pages may share a paint.
        EXPECT_TRUE(
            bodiesByPage[SkinPage(skin.Index)].insert({car->color.r, car->color.g, car->color.b}).second)
            << "two skins of a page share a paint";
    }
    EXPECT_EQ(models.size(), 4u) << "the skins drive the four bodies";
}
