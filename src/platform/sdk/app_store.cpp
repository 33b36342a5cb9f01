/*
 * Simulates a store that answers purchases and restores after a delay. Purchase and Restore build
 * an Operation and pass it to State::Start, which fixes its answer time or marks it as refused and
 * queues it in `pending`. State::Tick later takes the due operations out, and Answer picks the
 * callback from the configured outcome. The settings are loaded when the run's State is created,
 * and Configure can replace them.
 */
#include "platform/sdk/app_store.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <optional>

#include "platform/log/debug.h"
#include "platform/sdk/run_state.h"
#include "platform/sdk/sdk_config.h"
#include "platform/time/time.h"

namespace platform {
namespace {

constexpr const char* kSection = "store";
// Infinity is greater than any clock reading, so the `now < answerAt` test in Tick stays true and
// the operation remains pending.
constexpr double kNever = std::numeric_limits<double>::infinity();

std::optional<PurchaseOutcome> OutcomeNamed(std::string_view name) {
    if (name == "Success") return PurchaseOutcome::Success;
    if (name == "Fail") return PurchaseOutcome::Fail;
    if (name == "Cancel") return PurchaseOutcome::Cancel;
    if (name == "Never") return PurchaseOutcome::Never;
    return std::nullopt;
}

// A missing or empty text keeps the outcome passed in, and so does an unknown name after it is
// logged.
void ReadOutcome(const nlohmann::json& section, const char* name, PurchaseOutcome& outcome) {
    std::string text;
    ReadSdkValue(section, kSection, name, text);
    if (text.empty()) return;
    if (std::optional<PurchaseOutcome> named = OutcomeNamed(text))
        outcome = *named;
    else
        Debug::LogError(std::string("sdk.json: \"store\" ") + name +
                        " must be Success, Fail, Cancel or Never");
}

std::optional<StoreProduct> ReadProduct(const nlohmann::json& entry) {
    StoreProduct product;
    if (!entry.is_object()) return std::nullopt;
    ReadSdkValue(entry, kSection, "id", product.id);
    ReadSdkValue(entry, kSection, "title", product.title);
    ReadSdkValue(entry, kSection, "price", product.price);
    // Used when the entry has no type. Any name other than the two known ones, such as
    // "Subscription", rejects the entire product.
    std::string type = "NonConsumable";
    ReadSdkValue(entry, kSection, "type", type);
    if (type == "Consumable")
        product.type = ProductType::Consumable;
    else if (type != "NonConsumable")
        return std::nullopt;
    if (product.id.empty()) return std::nullopt;
    return product;
}

void ReadProducts(const nlohmann::json& section, AppStoreSettings& settings) {
    auto products = section.find("products");
    if (products != section.end() && products->is_array()) {
        // An array in the settings replaces the list as a whole, even when it is empty; without
        // one the existing list stays.
        settings.products.clear();
        for (const nlohmann::json& entry : *products) {
            if (std::optional<StoreProduct> product = ReadProduct(entry))
                settings.products.push_back(*product);
            else
                Debug::LogError("sdk.json: \"store\" products: skipping a product without an id or type: " +
                                entry.dump());
        }
    }
    auto owned = section.find("owned");
    if (owned != section.end() && owned->is_array()) {
        settings.owned.clear();
        for (const nlohmann::json& id : *owned) {
            if (id.is_string()) settings.owned.push_back(id.get<std::string>());
        }
    }
}

// Turns -1, NaN and infinity into 0. An infinite delay would otherwise behave like the Never
// outcome, and a NaN answer time would compare as already due.
double SanitizedDelay(double seconds) {
    if (std::isfinite(seconds) && seconds >= 0) return seconds;
    Debug::LogWarning("App store delaySeconds must be a finite value >= 0; using 0");
    return 0;
}

}  // namespace

// `settings` must stay declared before `owned`, which is initialised from it. After that the two
// part ways: purchases add to `owned`, while settings.owned keeps the configured list.
struct AppStore::State {
    struct Operation {
        bool restore = false;
        std::string productId;
        double answerAt = 0;
        std::optional<PurchaseFailure> rejection;  // refused at the call: answered at once, not busy
        ProductCallback completed;
        PurchaseFailedCallback failed;
    };

    AppStoreSettings settings = AppStore::LoadSettings();
    std::vector<std::string> owned = settings.owned;
    std::vector<Operation> pending;

    static void Tick(State& state);

    // The pointer refers into settings.products, so it must not be kept across a Configure, which
    // replaces that vector. It is null for an unknown id.
    const StoreProduct* Find(std::string_view productId) const {
        auto found = std::find_if(settings.products.begin(), settings.products.end(),
                                  [&](const StoreProduct& product) { return product.id == productId; });
        return found == settings.products.end() ? nullptr : &*found;
    }
    bool IsNonConsumable(std::string_view productId) const {
        const StoreProduct* product = Find(productId);
        return product && product->type == ProductType::NonConsumable;
    }
    bool Owns(std::string_view productId) const {
        return std::find(owned.begin(), owned.end(), productId) != owned.end();
    }
    // Refused operations also wait in `pending` but are not counted, so a refused call does not
    // block the next one. An operation with the Never outcome does count and keeps the store busy.
    bool Busy() const {
        return std::any_of(pending.begin(), pending.end(), [](const Operation& op) { return !op.rejection; });
    }
    void Start(Operation operation) {
        // An earlier rejection is kept, so an unknown product requested while the store is busy
        // reports UnknownProduct and not OperationInProgress.
        if (!operation.rejection && Busy())
            operation.rejection = PurchaseFailure{PurchaseFailureReason::OperationInProgress,
                                                  "Another purchase or restore is in progress"};
        PurchaseOutcome outcome = operation.restore ? settings.restoreOutcome : settings.purchaseOutcome;
        double now = Time::realtimeSinceStartup();
        // Even a refusal goes through `pending`, so its callback runs from Tick and not inside the
        // caller's Purchase. With a delay of 1, a purchase at 10.0 is due at 11.0; a second one at
        // 10.5 is refused and due at 10.5, ahead of the first.
        if (operation.rejection)
            operation.answerAt = now;
        else
            operation.answerAt = outcome == PurchaseOutcome::Never ? kNever : now + settings.delaySeconds;
        pending.push_back(std::move(operation));
    }
    void Answer(Operation& operation);
};

void AppStore::State::Answer(Operation& operation) {
    auto fail = [&](const PurchaseFailure& failure) {
        if (operation.failed) operation.failed(operation.productId, failure);
    };
    auto complete = [&](const std::string& productId) {
        if (operation.completed) operation.completed(productId);
    };
    // Read again at answer time, so a Configure that switches Success to Fail during the wait
    // changes the answer, while the time set by Start stands.
    PurchaseOutcome outcome = operation.restore ? settings.restoreOutcome : settings.purchaseOutcome;
    if (operation.rejection) return fail(*operation.rejection);
    if (outcome == PurchaseOutcome::Fail)
        return fail({PurchaseFailureReason::StoreFailure, settings.failText});
    if (outcome == PurchaseOutcome::Cancel)
        return fail({PurchaseFailureReason::UserCancelled, "Cancelled by the player"});
    if (!operation.restore) {
        // Only non-consumables are recorded, and once each; a repeated purchase adds nothing but
        // still completes. Consumables complete without ever being added here.
        if (IsNonConsumable(operation.productId) && !Owns(operation.productId))
            owned.push_back(operation.productId);
        return complete(operation.productId);
    }
    // Works on a copy because a callback may call Configure, which replaces `owned` during the
    // loop. Ids that are consumable or not in the product list are left out.
    std::vector<std::string> restored;
    std::copy_if(owned.begin(), owned.end(), std::back_inserter(restored),
                 [&](const std::string& id) { return IsNonConsumable(id); });
    for (const std::string& id : restored) complete(id);
}

void AppStore::State::Tick(State& state) {
    if (state.pending.empty()) return;
    double now = Time::realtimeSinceStartup();
    // Answered operations leave the list before their callbacks run: a callback may start another.
    std::vector<Operation> due;
    // An answer time equal to `now` counts as due. Returning true right after the move removes the
    // emptied operation, and `due` keeps the order of the calls.
    std::erase_if(state.pending, [&](Operation& operation) {
        if (now < operation.answerAt) return false;
        due.push_back(std::move(operation));
        return true;
    });
    // An operation started by a callback lands in `pending`, not in this list, so it waits for a
    // later Tick even with a delay of 0.
    for (Operation& operation : due) state.Answer(operation);
}

void AppStore::Configure(const AppStoreSettings& settings) {
    State& state = RunState<State>();
    state.settings = settings;
    // Settings passed in by a caller have not been through LoadSettings, so the delay is checked
    // here too.
    state.settings.delaySeconds = SanitizedDelay(settings.delaySeconds);
    // Drops products bought earlier in this run unless the new settings list them. Operations
    // already pending are left in place.
    state.owned = settings.owned;
}

const AppStoreSettings& AppStore::Settings() {
    return RunState<State>().settings;
}

AppStoreSettings AppStore::LoadSettings() {
    AppStoreSettings settings;
    nlohmann::json section = LoadSdkSection(kSection);
    ReadSdkValue(section, kSection, "delaySeconds", settings.delaySeconds);
    ReadSdkValue(section, kSection, "failText", settings.failText);
    ReadOutcome(section, "purchaseOutcome", settings.purchaseOutcome);
    ReadOutcome(section, "restoreOutcome", settings.restoreOutcome);
    ReadProducts(section, settings);
    settings.delaySeconds = SanitizedDelay(settings.delaySeconds);
    return settings;
}

const StoreProduct* AppStore::FindProduct(std::string_view productId) {
    return RunState<State>().Find(productId);
}

bool AppStore::Owns(std::string_view productId) {
    return RunState<State>().Owns(productId);
}

bool AppStore::Busy() {
    return RunState<State>().Busy();
}

void AppStore::Purchase(const std::string& productId, ProductCallback completed,
                        PurchaseFailedCallback failed) {
    State& state = RunState<State>();
    // The values are positional and must follow the field order of Operation: restore, productId,
    // answerAt, rejection, completed, failed. Start fills in the real answer time.
    State::Operation operation{false, productId, 0, std::nullopt, std::move(completed), std::move(failed)};
    if (!state.Find(productId))
        operation.rejection =
            PurchaseFailure{PurchaseFailureReason::UnknownProduct, "Unknown product " + productId};
    state.Start(std::move(operation));
}

void AppStore::Restore(ProductCallback restored, PurchaseFailedCallback failed) {
    // The empty product id is what the failure callback receives for a restore.
    RunState<State>().Start({true, "", 0, std::nullopt, std::move(restored), std::move(failed)});
}

std::string_view PurchaseFailureReasonName(PurchaseFailureReason reason) {
    switch (reason) {
        case PurchaseFailureReason::StoreFailure:
            return "StoreFailure";
        case PurchaseFailureReason::UserCancelled:
            return "UserCancelled";
        case PurchaseFailureReason::UnknownProduct:
            return "UnknownProduct";
        case PurchaseFailureReason::OperationInProgress:
            return "OperationInProgress";
    }
    // Reached only by a value outside the enumerators. Without a default case, compilers can warn
    // when a new reason is not handled.
    return "Unknown";
}

}  // namespace platform
