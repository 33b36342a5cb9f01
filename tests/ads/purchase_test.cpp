// The no-ads flag, the app store stand-in and the purchasing facade's GUI seam.
#include <gtest/gtest.h>

#include "ads/ombrix_purchasing_manager.h"
#include "ads/save_helper.h"
#include "ads_fixture.h"
#include "platform/log/debug.h"
#include "platform/object/game_object.h"
#include "platform/sdk/ad_network.h"
#include "platform/sdk/app_store.h"
#include "platform/store/player_prefs.h"
#include "platform/store/temp_dir.h"

using platform::AppStore;
using platform::AppStoreSettings;
using platform::PlayerPrefs;
using platform::PurchaseOutcome;

namespace {

// Records what the store tells the GUI; on the no-ads product it stores the flag, as the GUI does.
class RecordingGui : public platform::Component, public PurchaseGui {
public:
    void OnPurchaseComplete(const std::string& productId) override {
        completed.push_back(productId);
        if (productId == OmbrixPurchasingManager::NO_ADS_PRODUCT) SaveHelper::SaveNoAds();
        // After a success the GUI takes its loader down itself. After a failure or a time-out it
        // only goes down if ShowHideLoader(false) is called from outside.
        loaderShown = false;
    }
    void ShowHideLoader(bool show) override { loaderShown = show; }
    void ShowHideError(bool show) override { errorShown = show; }

    // Kept in order of delivery and with repeats, so a test can tell one delivery from two.
    std::vector<std::string> completed;
    bool loaderShown = false;
    bool errorShown = false;
};

// Sells one product that is owned after purchase and one that is used up. Restores succeed unless
// the second argument says otherwise.
AppStoreSettings Store(PurchaseOutcome purchase, PurchaseOutcome restore = PurchaseOutcome::Success) {
    AppStoreSettings settings;
    settings.products = {
        {OmbrixPurchasingManager::NO_ADS_PRODUCT, platform::ProductType::NonConsumable, "No ads", "$2.99"},
        {"coins.pack", platform::ProductType::Consumable, "Coins", "$0.99"}};
    // The tests below look at 0.9 s to find the answer still pending, or at 1.1 s to find it
    // delivered.
    settings.delaySeconds = 1;
    settings.purchaseOutcome = purchase;
    settings.restoreOutcome = restore;
    return settings;
}

class PurchaseTest : public EngineTest {
protected:
    // Adds a new GUI object to the scene with each call and binds it. Binding hands over a
    // completion that was waiting, so completed may already hold an entry when this returns. The
    // reference is good only until the game object is destroyed.
    RecordingGui& BindGui() {
        RecordingGui& gui = scene().CreateGameObject("Gui").AddComponent<RecordingGui>();
        OmbrixPurchasingManager::BindGui(gui);
        return gui;
    }
    // What the GUI's no-ads button does.
    void BuyNoAds(RecordingGui& gui) {
        // Raised before the purchase starts, so that the store's answer always finds a loader to
        // take down.
        gui.ShowHideLoader(true);
        OmbrixPurchasingManager::BuyProduct(OmbrixPurchasingManager::NO_ADS_PRODUCT);
    }
    // Frames are 0.02 s long, so 1.1 s make 55 of them. Adding 0.5 rounds to the nearest whole
    // number; without it a quotient just under 55 would be cut to 54.
    void RunSeconds(double seconds) { engine.RunFrames(static_cast<int>(seconds / 0.02 + 0.5)); }

    platform::LogCapture log;
};

}  // namespace

TEST_F(PurchaseTest, NoAdsFlagIsOwnedOnlyWhenStoredAsOne) {
    EXPECT_FALSE(SaveHelper::isNoAdsPurchased());
    // Nothing stored at all has just been checked; these values show that only 1 means owned, not
    // any non-zero number.
    for (int stored : {0, 2, -1}) {
        PlayerPrefs::SetInt(SaveHelper::NO_ADS_SAVE, stored);
        EXPECT_FALSE(SaveHelper::isNoAdsPurchased()) << stored;
    }
    SaveHelper::SaveNoAds();
    EXPECT_TRUE(SaveHelper::isNoAdsPurchased());
}

// Bought in one launch, read back from the durable store in the next.
TEST(PurchaseDurableTest, NoAdsPurchaseIsStoredAndReadBack) {
    // Declared before both engines, so the directory stays in place from the first launch to the
    // second.
    TempDir dir;
    {
        platform::Engine engine{DataDirOptions(dir.Path())};
        AppStore::Configure(Store(PurchaseOutcome::Success));
        RecordingGui& gui =
            platform::SceneManager::GetActiveScene().CreateGameObject("Gui").AddComponent<RecordingGui>();
        OmbrixPurchasingManager::BindGui(gui);
        OmbrixPurchasingManager::BuyProduct(OmbrixPurchasingManager::NO_ADS_PRODUCT);
        // 60 frames of 0.02 s are 1.2 s, enough for the store's delay of 1 s.
        engine.RunFrames(60);
        ASSERT_EQ(gui.completed, std::vector<std::string>{OmbrixPurchasingManager::NO_ADS_PRODUCT});
    }
    // A new engine on the same directory: the flag can reach it only through what the first one
    // wrote there.
    platform::Engine engine{DataDirOptions(dir.Path())};
    EXPECT_TRUE(SaveHelper::isNoAdsPurchased());
    EXPECT_EQ(PlayerPrefs::GetInt(SaveHelper::NO_ADS_SAVE), 1);
}

namespace {

struct OutcomeCase {
    const char* name;
    PurchaseOutcome outcome;
    // Stands for both results of a success: the product reaches the GUI and the no-ads flag is
    // stored.
    bool completes;
    bool endsWithError;
};

const OutcomeCase kOutcomes[] = {
    {"success", PurchaseOutcome::Success, true, false},
    {"failure", PurchaseOutcome::Fail, false, true},
    {"cancelled", PurchaseOutcome::Cancel, false, true},
    {"never_answered", PurchaseOutcome::Never, false, false},
};

class OutcomeTest : public PurchaseTest, public ::testing::WithParamInterface<OutcomeCase> {};

}  // namespace

// A purchase that fails or is cancelled hides the loader and shows the error window; it never
// stores the flag. The answer comes after the store's delay, from the frame.
TEST_P(OutcomeTest, PurchaseEndsTheLoaderWait) {
    const OutcomeCase& row = GetParam();
    AppStore::Configure(Store(row.outcome));
    RecordingGui& gui = BindGui();
    BuyNoAds(gui);
    // Stops short of the store's 1 s delay, so nothing may have arrived yet. The 0.2 s further
    // down bring the total to 1.1 s, just past it.
    RunSeconds(0.9);
    EXPECT_TRUE(gui.completed.empty());
    EXPECT_TRUE(gui.loaderShown);
    RunSeconds(0.2);
    EXPECT_EQ(gui.completed.size(), row.completes ? 1u : 0u);
    EXPECT_EQ(SaveHelper::isNoAdsPurchased(), row.completes);
    EXPECT_EQ(gui.errorShown, row.endsWithError);
    // Only the unanswered purchase keeps the loader up and the store busy; 1.1 s are not yet
    // enough for the purchase to time out.
    EXPECT_EQ(gui.loaderShown, row.outcome == PurchaseOutcome::Never);
    EXPECT_EQ(AppStore::Busy(), row.outcome == PurchaseOutcome::Never);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, OutcomeTest, ::testing::ValuesIn(kOutcomes),
                         [](const auto& info) { return std::string(info.param.name); });

// A store that has not answered within the time-out ends the wait with the error window; an
// answer that still comes is delivered and honoured.
TEST_F(PurchaseTest, AnUnansweredPurchaseEndsTheWaitAtTheTimeOutAndALateAnswerStillCounts) {
    struct Case {
        const char* name;
        PurchaseOutcome outcome;
        double storeDelay;
        bool completesLate;
    };
    // A store that never answers stays busy: that case goes last.
    const Case cases[] = {
        {"answered after the time-out", PurchaseOutcome::Success, 3, true},
        {"never answered", PurchaseOutcome::Never, 1, false},
    };
    // Sets the time-out to 2 s. The late answer in the first case comes at 3 s, so it falls
    // clearly after it.
    OmbrixPurchasingManager::Initialize(2);
    RecordingGui& gui = BindGui();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppStoreSettings settings = Store(c.outcome);
        settings.delaySeconds = c.storeDelay;
        AppStore::Configure(settings);
        // The cases share one GUI, and the case before has left its error window on.
        gui.errorShown = false;
        // Deliveries of earlier cases stay in the list, so only its growth is compared: in the
        // second case it starts at 1 and has to stay there.
        const std::size_t completedBefore = gui.completed.size();
        BuyNoAds(gui);
        // The checks fall at 1.9 s, before the time-out, at 2.1 s, after it, and at 3.6 s, when
        // the answer due at 3 s has come.
        RunSeconds(1.9);
        EXPECT_TRUE(gui.loaderShown);
        EXPECT_FALSE(gui.errorShown);
        RunSeconds(0.2);
        EXPECT_FALSE(gui.loaderShown);
        EXPECT_TRUE(gui.errorShown);
        EXPECT_EQ(log.Count(platform::LogLevel::Warning, "The store has not answered within 2 s"), 1u);
        RunSeconds(1.5);
        EXPECT_EQ(gui.completed.size() - completedBefore, c.completesLate ? 1u : 0u);
        // The flag is looked at only here, because it stays stored from the first case and would
        // say nothing about the second.
        if (c.completesLate) {
            EXPECT_TRUE(SaveHelper::isNoAdsPurchased());
        }
        // Without this the second case would count the first one's time-out warning as well and
        // find 2.
        log.Clear();
    }
}

TEST_F(PurchaseTest, UnknownProductAndASecondPurchaseFailWhileTheFirstCompletes) {
    AppStore::Configure(Store(PurchaseOutcome::Success));
    RecordingGui& gui = BindGui();
    OmbrixPurchasingManager::BuyProduct("no.such.product");
    // An unknown product is refused within one frame and does not wait for the 1 s delay.
    engine.Frame();
    EXPECT_TRUE(gui.errorShown);
    EXPECT_TRUE(log.Contains("UnknownProduct"));
    gui.errorShown = false;
    // Keeps the store occupied, so the no-ads purchase right after it is turned down. The later
    // check on completed shows that the refusal did not disturb this one.
    OmbrixPurchasingManager::BuyProduct("coins.pack");
    OmbrixPurchasingManager::BuyProduct(OmbrixPurchasingManager::NO_ADS_PRODUCT);
    engine.Frame();
    EXPECT_TRUE(gui.errorShown);
    EXPECT_TRUE(log.Contains("OperationInProgress"));
    RunSeconds(1.1);
    EXPECT_EQ(gui.completed, std::vector<std::string>{"coins.pack"});
    EXPECT_FALSE(AppStore::Owns("coins.pack")) << "consumables are not owned";
}

namespace {

// owned is what the store holds beforehand, completed what the GUI should be told after the
// restore.
struct RestoreCase {
    const char* name;
    std::vector<std::string> owned;
    PurchaseOutcome outcome;
    std::vector<std::string> completed;
    bool endsWithError;
};

// Having nothing to restore is no error: only the row in which the store itself fails ends with
// the error window, and there the owned product is not delivered.
const RestoreCase kRestores[] = {
    {"owned_no_ads",
     {OmbrixPurchasingManager::NO_ADS_PRODUCT},
     PurchaseOutcome::Success,
     {OmbrixPurchasingManager::NO_ADS_PRODUCT},
     false},
    {"nothing_owned", {}, PurchaseOutcome::Success, {}, false},
    {"consumables_are_not_restored", {"coins.pack"}, PurchaseOutcome::Success, {}, false},
    {"store_failure", {OmbrixPurchasingManager::NO_ADS_PRODUCT}, PurchaseOutcome::Fail, {}, true},
};

class RestoreTest : public PurchaseTest, public ::testing::WithParamInterface<RestoreCase> {};

}  // namespace

TEST_P(RestoreTest, RestoreReportsEachOwnedProduct) {
    const RestoreCase& row = GetParam();
    AppStoreSettings settings = Store(PurchaseOutcome::Success, row.outcome);
    settings.owned = row.owned;
    AppStore::Configure(settings);
    RecordingGui& gui = BindGui();
    OmbrixPurchasingManager::RestorePurchases();
    RunSeconds(1.1);
    EXPECT_EQ(gui.completed, row.completed);
    EXPECT_EQ(gui.errorShown, row.endsWithError);
}

INSTANTIATE_TEST_SUITE_P(Restores, RestoreTest, ::testing::ValuesIn(kRestores),
                         [](const auto& info) { return std::string(info.param.name); });

// A product bought while no GUI is bound (the scene changing) is delivered when one binds, once.
TEST_F(PurchaseTest, CompletionWithoutAGuiWaitsForTheNextOne) {
    AppStore::Configure(Store(PurchaseOutcome::Success));
    RecordingGui& first = BindGui();
    OmbrixPurchasingManager::BuyProduct(OmbrixPurchasingManager::NO_ADS_PRODUCT);
    // The GUI goes away while the purchase is still pending, so the answer finds none bound.
    platform::Destroy(&first.gameObject());
    RunSeconds(1.1);
    EXPECT_EQ(OmbrixPurchasingManager::BoundGui(), nullptr);
    // The completion is handed over during the binding itself; no frame has to run before it is
    // checked.
    RecordingGui& second = BindGui();
    EXPECT_EQ(second.completed, std::vector<std::string>{OmbrixPurchasingManager::NO_ADS_PRODUCT});
    // The second GUI has already received the completion, so it must not be delivered again.
    RecordingGui& third = BindGui();
    EXPECT_TRUE(third.completed.empty());
}

// Buying again what the store already owns delivers it again, so a lost local flag is recovered.
TEST_F(PurchaseTest, BuyingAnOwnedProductDeliversItAgain) {
    AppStoreSettings settings = Store(PurchaseOutcome::Success);
    // The store knows the product as owned while the local flag is not set, as after lost local
    // data.
    settings.owned = {OmbrixPurchasingManager::NO_ADS_PRODUCT};
    AppStore::Configure(settings);
    RecordingGui& gui = BindGui();
    BuyNoAds(gui);
    RunSeconds(1.1);
    EXPECT_EQ(gui.completed, std::vector<std::string>{OmbrixPurchasingManager::NO_ADS_PRODUCT});
    EXPECT_TRUE(SaveHelper::isNoAdsPurchased());
}

// A store call made from an ad network notification creates the store's frame hook while the
// persistent scene is stepping its hooks; the bundled settings sell the no-ads product.
TEST_F(PurchaseTest, PurchaseStartedFromAnAdCallbackCompletes) {
    RecordingGui& gui = BindGui();
    platform::AdNetworkSettings network;
    // With no start delay the SDK reports that it is ready in the single frame run below, and the
    // listener buys from inside that notification.
    network.startSeconds = 0;
    platform::AdNetwork::Configure(network);
    platform::AdNetwork::OnSdkInitialized().AddListener(
        [] { OmbrixPurchasingManager::BuyProduct(OmbrixPurchasingManager::NO_ADS_PRODUCT); });
    platform::AdNetwork::Start();
    engine.Frame();
    // Shows that the purchase has begun within that frame; otherwise the wait below would prove
    // nothing.
    ASSERT_TRUE(AppStore::Busy());
    // This test does not configure the store, so the delay is read from the settings in force.
    RunSeconds(AppStore::Settings().delaySeconds + 0.1);
    EXPECT_EQ(gui.completed, std::vector<std::string>{OmbrixPurchasingManager::NO_ADS_PRODUCT});
}
