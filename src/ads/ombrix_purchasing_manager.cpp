/*
 * Keeps one real-time deadline and one bound GUI between the game's purchase calls and the store's
 * callbacks. Buying or restoring arms the deadline, then hands Complete and Fail to the store;
 * either of them clears it. Tick, finding it passed, shows the GUI's error without cancelling the
 * request. Completions go to the bound GUI, or into a list that BindGui delivers at the next bind.
 */
#include "ads/ombrix_purchasing_manager.h"

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/sdk_logger.h"
#include "platform/sdk/app_store.h"
#include "platform/sdk/run_state.h"
#include "platform/time/time.h"

namespace {

struct PurchasingState {
    platform::Ref<platform::Component> owner;
    PurchaseGui* gui = nullptr;
    std::vector<std::string> heldCompletions;
    float timeoutSeconds = OmbrixPurchasingManager::DEFAULT_TIMEOUT_SECONDS;
    // Real time by which the store's answer is due; none while no purchase or restore waits.
    std::optional<double> answerDue;

    // A wait past its time-out ends the GUI's wait; the store's answer may still come.
    static void Tick(PurchasingState& state) {
        // With the default 20 s, a purchase begun at 100 s is due at 120 s: 119.9 returns here,
        // 120 goes on. Clearing the deadline keeps the warning to one per wait.
        if (!state.answerDue || platform::Time::realtimeSinceStartup() < *state.answerDue) return;
        state.answerDue.reset();
        std::ostringstream line;
        line << "The store has not answered within " << state.timeoutSeconds
             << " s; its answer is still taken when it comes";
        SdkLogger::Warning(line.str());
        if (PurchaseGui* gui = OmbrixPurchasingManager::BoundGui()) {
            gui->ShowHideLoader(false);
            gui->ShowHideError(true);
        }
    }
};

PurchasingState& State() {
    return platform::RunState<PurchasingState>();
}

void StartWait() {
    PurchasingState& state = State();
    state.answerDue = platform::Time::realtimeSinceStartup() + state.timeoutSeconds;
}

void Complete(const std::string& productId) {
    State().answerDue.reset();
    SdkLogger::Info("Purchase complete: " + productId);
    if (PurchaseGui* gui = OmbrixPurchasingManager::BoundGui())
        gui->OnPurchaseComplete(productId);
    else
        State().heldCompletions.push_back(productId);
}

void Fail(const std::string& productId, const platform::PurchaseFailure& failure) {
    State().answerDue.reset();
    SdkLogger::Warning("Purchase " + (productId.empty() ? std::string("restore") : productId) + " failed (" +
                       std::string(platform::PurchaseFailureReasonName(failure.reason)) +
                       "): " + failure.message);
    PurchaseGui* gui = OmbrixPurchasingManager::BoundGui();
    if (!gui) return;
    gui->ShowHideLoader(false);
    gui->ShowHideError(true);
}

}  // namespace

void OmbrixPurchasingManager::Initialize(float timeoutSeconds) {
    // The negated comparison also catches NaN, for which any ordering test is false.
    if (!(timeoutSeconds > 0)) {
        std::ostringstream line;
        line << "The purchase time-out must be above 0 s; using " << DEFAULT_TIMEOUT_SECONDS << " s";
        SdkLogger::Warning(line.str());
        timeoutSeconds = DEFAULT_TIMEOUT_SECONDS;
    }
    State().timeoutSeconds = timeoutSeconds;
}

void OmbrixPurchasingManager::BuyProduct(const std::string& productId) {
    // Armed before the request: if the store answered within the call, arming afterwards would
    // leave a deadline running for a finished purchase.
    StartWait();
    platform::AppStore::Purchase(productId, &Complete, &Fail);
}

void OmbrixPurchasingManager::RestorePurchases() {
    StartWait();
    platform::AppStore::Restore(&Complete, &Fail);
}

void OmbrixPurchasingManager::OnProductPurchasedSuccessfull(const std::string&) {}

void OmbrixPurchasingManager::BindGui(platform::Component& owner, PurchaseGui& gui) {
    PurchasingState& state = State();
    state.owner = &owner;
    state.gui = &gui;
    // Emptied before delivery, so a handler that leads to another bind cannot hand out the same
    // products twice.
    std::vector<std::string> held = std::move(state.heldCompletions);
    state.heldCompletions.clear();
    for (const std::string& productId : held) gui.OnPurchaseComplete(productId);
}

PurchaseGui* OmbrixPurchasingManager::BoundGui() {
    PurchasingState& state = State();
    // The owner reference turns empty with the component, while the raw gui pointer would dangle,
    // so the owner decides.
    return state.owner ? state.gui : nullptr;
}
