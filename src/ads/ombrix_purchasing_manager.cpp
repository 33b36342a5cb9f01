#include "ads/ombrix_purchasing_manager.h"

#include <vector>

#include "platform/sdk/app_store.h"
#include "platform/sdk/run_state.h"
#include "services/sdk_logger.h"

namespace {

struct PurchasingState {
    platform::Ref<platform::Component> owner;
    PurchaseGui* gui = nullptr;
    std::vector<std::string> heldCompletions;
};

PurchasingState& State() {
    return platform::RunState<PurchasingState>();
}

void Complete(const std::string& productId) {
    SdkLogger::Info("Purchase complete: " + productId);
    if (PurchaseGui* gui = OmbrixPurchasingManager::BoundGui())
        gui->OnPurchaseComplete(productId);
    else
        State().heldCompletions.push_back(productId);
}

void Fail(const std::string& productId, const platform::PurchaseFailure& failure) {
    SdkLogger::Warning("Purchase " + (productId.empty() ? std::string("restore") : productId) + " failed (" +
                       std::string(platform::PurchaseFailureReasonName(failure.reason)) +
                       "): " + failure.message);
    PurchaseGui* gui = OmbrixPurchasingManager::BoundGui();
    if (!gui) return;
    gui->ShowHideLoader(false);
    gui->ShowHideError(true);
}

}  // namespace

void OmbrixPurchasingManager::Initialize() {}

void OmbrixPurchasingManager::BuyProduct(const std::string& productId) {
    platform::AppStore::Purchase(productId, &Complete, &Fail);
}

void OmbrixPurchasingManager::RestorePurchases() {
    platform::AppStore::Restore(&Complete, &Fail);
}

void OmbrixPurchasingManager::OnProductPurchasedSuccessfull(const std::string&) {}

void OmbrixPurchasingManager::BindGui(platform::Component& owner, PurchaseGui& gui) {
    PurchasingState& state = State();
    state.owner = &owner;
    state.gui = &gui;
    std::vector<std::string> held = std::move(state.heldCompletions);
    state.heldCompletions.clear();
    for (const std::string& productId : held) gui.OnPurchaseComplete(productId);
}

PurchaseGui* OmbrixPurchasingManager::BoundGui() {
    PurchasingState& state = State();
    return state.owner ? state.gui : nullptr;
}
