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
#include "rewards/skins_fixture.h"

using platform::GameObject;

TEST_F(SkinsTest, CatalogueHasTheShippedPages) {
    const SkinsConfigurationPreset& catalogue = *skins().SkinsPreset;
    ASSERT_GE(catalogue.Skins.size(), 40u);
    std::map<int, std::set<SkinUniqueness>> classesByPage;
    std::set<int> indexes;
    for (const Skin& skin : catalogue.Skins) {
        EXPECT_TRUE(indexes.insert(skin.Index).second) << "index " << skin.Index << " twice";
        classesByPage[SkinPage(skin.Index)].insert(skin.Uniqueness);
        EXPECT_FALSE(skin.IconLocked.empty());
        EXPECT_FALSE(skin.IconUnlocked.empty());
    }
    // One class per page.
    std::map<int, SkinUniqueness> pages;
    for (const auto& [page, classes] : classesByPage) {
        ASSERT_EQ(classes.size(), 1u) << "page " << page;
        pages[page] = *classes.begin();
    }
    EXPECT_EQ(pages, (std::map<int, SkinUniqueness>{{0, SkinUniqueness::Common},
                                                    {1, SkinUniqueness::Common},
                                                    {2, SkinUniqueness::Common},
                                                    {3, SkinUniqueness::PrizeMachine},
                                                    {4, SkinUniqueness::SurpriseChest},
                                                    {5, SkinUniqueness::Accumulation}}));
    // The first-launch skin is a catalogue skin; the first-launch secondary skin is none.
    ASSERT_NE(catalogue.GetSkinById(10), nullptr);
    EXPECT_EQ(catalogue.GetSkinById(10)->Uniqueness, SkinUniqueness::Common);
    EXPECT_EQ(catalogue.GetSkinById(100), nullptr);
}

TEST_F(SkinsTest, EverySkinHasAWearableCarAndAPreview) {
    platform::LogCapture capture;
    for (const Skin& skin : skins().SkinsPreset->Skins) {
        SCOPED_TRACE(skin.Index);
        GameObject* car = platform::Instantiate(skin.SkinPrefab.get());
        ASSERT_NE(car, nullptr);
        EXPECT_EQ(car->name, "Car_" + std::to_string(skin.Index));
        EXPECT_EQ(car->tag, PlayerController::PLAYER_TAG);
        auto* controller = car->GetComponent<PlayerController>();
        ASSERT_NE(controller, nullptr);
        EXPECT_EQ(controller->Body.get(), car->GetComponent<platform::RigidBody>());
        EXPECT_NE(controller->Body.get(), nullptr);
        // The solid body collider carries the player's tag, which collectibles and zones look for.
        auto* collider = car->GetComponentInChildren<platform::BoxCollider>();
        ASSERT_NE(collider, nullptr);
        EXPECT_FALSE(collider->isTrigger);
        EXPECT_EQ(collider->gameObject().tag, PlayerController::PLAYER_TAG);
        ASSERT_TRUE(controller->Follow);
        ASSERT_TRUE(controller->Look);
        EXPECT_TRUE(controller->Follow->IsChildOf(car->transform()));
        EXPECT_TRUE(controller->Look->IsChildOf(car->transform()));

        GameObject* preview = platform::Instantiate(skin.SkinPreviewPrefab.get());
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->GetComponentInChildren<platform::RigidBody>(), nullptr);
        EXPECT_EQ(preview->GetComponentInChildren<PlayerController>(), nullptr);
        platform::DestroyImmediate(car);
        platform::DestroyImmediate(preview);
    }
    EXPECT_EQ(capture.Count(platform::LogLevel::Error, ""), 0u);
}

TEST_F(SkinsTest, EachSkinIsPaintedItsOwnWayAndItsPreviewAlike) {
    auto chassis = [](GameObject& root) {
        return root.transform().Find("Model/Chassis")->gameObject().GetComponent<platform::MeshRenderer>();
    };
    auto cabin = [](GameObject& root) {
        return root.transform().Find("Model/Cabin")->gameObject().GetComponent<platform::MeshRenderer>();
    };
    std::map<int, std::set<std::tuple<float, float, float>>> bodiesByPage;
    for (const Skin& skin : skins().SkinsPreset->Skins) {
        SCOPED_TRACE(skin.Index);
        GameObject* car = platform::Instantiate(skin.SkinPrefab.get());
        GameObject* preview = platform::Instantiate(skin.SkinPreviewPrefab.get());
        ASSERT_TRUE(car && preview);
        const platform::MeshRenderer* body = chassis(*car);
        EXPECT_EQ(body->color, chassis(*preview)->color);
        EXPECT_EQ(body->trimColor, chassis(*preview)->trimColor);
        EXPECT_EQ(cabin(*car)->color, body->color);
        // The glass keeps its colour.
        EXPECT_EQ(cabin(*car)->trimColor, cabin(*preview)->trimColor);
        EXPECT_NE(cabin(*car)->trimColor, body->trimColor);
        EXPECT_TRUE(
            bodiesByPage[SkinPage(skin.Index)].insert({body->color.r, body->color.g, body->color.b}).second)
            << "two skins of a page share a paint";
        platform::DestroyImmediate(car);
        platform::DestroyImmediate(preview);
    }
}
