// The development ad overlays built from their templates.
#include <gtest/gtest.h>

#include "ads/fake_editor_ads.h"
#include "platform/ui/selectable.h"
#include "support/engine_fixture.h"

// Follows one overlay object through a rewarded show, a close and an interstitial show.
// CreateInstance returns the same object on a second call, so whatever the rewarded show left
// behind is still there when the interstitial takes its place.
TEST_F(EngineTest, FullScreenOverlayShowsItsPanelAndItsCloseButtonRunsTheCallbackOnce) {
    OmbrixFakeFSEditorAdsCanvas* overlay = OmbrixFakeFSEditorAdsCanvas::CreateInstance();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(OmbrixFakeFSEditorAdsCanvas::CreateInstance(), overlay) << "one overlay per run";
    EXPECT_FALSE(overlay->Overlay->activeSelf());
    int closed = 0;
    overlay->ShowRewarded(AdsProvider::MoPub, [&] { ++closed; });
    EXPECT_TRUE(overlay->Overlay->activeSelf());
    EXPECT_TRUE(overlay->RewardedPanel->activeSelf());
    EXPECT_FALSE(overlay->InterstitialPanel->activeSelf());
    EXPECT_EQ(overlay->ProviderLabel->text, "MoPub");
    platform::Transform* close = overlay->transform().Find("Overlay/CloseButton");
    ASSERT_NE(close, nullptr);
    close->gameObject().GetComponent<platform::Button>()->onClick.Invoke();
    EXPECT_FALSE(overlay->Overlay->activeSelf());
    EXPECT_EQ(closed, 1);
    // The button click has already used up the callback, so a second close must leave the count at
    // 1.
    overlay->Close_GUIAction();
    EXPECT_EQ(closed, 1);
    overlay->ShowInterstitial(AdsProvider::Pellam, [&] { closed += 10; });
    // The panel of the earlier rewarded show has to go off when the other one comes on.
    EXPECT_TRUE(overlay->InterstitialPanel->activeSelf());
    EXPECT_FALSE(overlay->RewardedPanel->activeSelf());
    EXPECT_EQ(overlay->ProviderLabel->text, "Pellam");
}

TEST_F(EngineTest, BannerOverlayShowsAndHides) {
    OmbrixFakeBannerEditorAdsCanvas* overlay = OmbrixFakeBannerEditorAdsCanvas::CreateInstance();
    ASSERT_NE(overlay, nullptr);
    overlay->ShowBanner();
    EXPECT_TRUE(overlay->Overlay->activeSelf());
    overlay->HideBanner();
    EXPECT_FALSE(overlay->Overlay->activeSelf());
}
