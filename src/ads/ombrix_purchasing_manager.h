// OmbrixPurchasingManager: the game's facade to the store's in-app purchasing (the app store
// stand-in). A completed purchase, and every product a restore finds, reaches the game through
// the GUI's purchase-complete handler, on the main thread. A purchase or restore that fails or is
// cancelled hides the GUI's loading indicator and shows its error window, and so does one the
// store has not answered within the time-out, so the loader never stays up for good; an answer
// after the time-out is still delivered and honoured. The GUI controller binds itself through
// BindGui; a completion that arrives while no GUI is bound waits for the next bind, so a bought
// product is never lost. Main thread only.
#pragma once

#include <string>

#include "platform/object/component.h"
#include "platform/object/object.h"

// What the GUI controller implements to hear from the store.
class PurchaseGui {
public:
    virtual void OnPurchaseComplete(const std::string& productId) = 0;
    virtual void ShowHideLoader(bool show) = 0;
    virtual void ShowHideError(bool show) = 0;

protected:
    ~PurchaseGui() = default;
};

class OmbrixPurchasingManager {
public:
    static constexpr const char* NO_ADS_PRODUCT = "com.quilbo.base.noads";

    static constexpr float DEFAULT_TIMEOUT_SECONDS = 20;

    // The longest wait, in seconds of real time, for the store's answer (the boot passes the
    // settings' value; until then the default holds).
    static void Initialize(float timeoutSeconds);
    static void BuyProduct(const std::string& productId);
    static void RestorePurchases();
    // No effect; the GUI reports a successful no-ads purchase here.
    static void OnProductPurchasedSuccessfull(const std::string& productId);

    // The GUI controller (a component implementing PurchaseGui) binds itself at its start; the
    // binding ends when that component is destroyed. Completions held back are delivered now.
    template <class Gui>
    static void BindGui(Gui& gui) {
        BindGui(static_cast<platform::Component&>(gui), static_cast<PurchaseGui&>(gui));
    }
    static void BindGui(platform::Component& owner, PurchaseGui& gui);
    // The bound GUI, or null once its component is gone.
    static PurchaseGui* BoundGui();
};
