// AppStore: the local stand-in for the store's in-app purchasing. It knows a list of products
// and which of them this player owns; a purchase or a restore is answered after a set delay of
// real time, by the outcome the settings choose: success, failure with a text, cancellation by
// the player, or no answer at all. One operation runs at a time; a second one, or a purchase of
// an unknown product, fails. Buying a non-consumable that is already owned succeeds again (the
// product is delivered, as a restore would), so the game can always recover a lost flag.
//
// Answers run the callbacks handed to the call, from the frame (the persistent scene's Update)
// on the main thread, never from inside the call. State lasts one engine run; settings come from
// the "store" section of settings/sdk.json, then the same section of sdk.json in the data folder.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class ProductType { Consumable, NonConsumable };

struct StoreProduct {
    std::string id;
    ProductType type = ProductType::NonConsumable;
    std::string title;
    std::string price;
};

enum class PurchaseOutcome { Success, Fail, Cancel, Never };

enum class PurchaseFailureReason { StoreFailure, UserCancelled, UnknownProduct, OperationInProgress };

struct PurchaseFailure {
    PurchaseFailureReason reason = PurchaseFailureReason::StoreFailure;
    std::string message;
};

struct AppStoreSettings {
    std::vector<StoreProduct> products;
    // Owned before this run (bought on another install): a restore finds them.
    std::vector<std::string> owned;
    double delaySeconds = 1;
    PurchaseOutcome purchaseOutcome = PurchaseOutcome::Success;
    PurchaseOutcome restoreOutcome = PurchaseOutcome::Success;
    std::string failText = "The store could not complete the purchase";
};

using ProductCallback = std::function<void(const std::string& productId)>;
using PurchaseFailedCallback =
    std::function<void(const std::string& productId, const PurchaseFailure& failure)>;

class AppStore {
public:
    // Replaces this run's settings and owned products (tests and tools).
    static void Configure(const AppStoreSettings& settings);
    static const AppStoreSettings& Settings();
    static AppStoreSettings LoadSettings();

    static const StoreProduct* FindProduct(std::string_view productId);
    static bool Owns(std::string_view productId);
    // A purchase or restore is waiting for its answer.
    static bool Busy();

    // On success `completed(productId)`, else `failed(productId, failure)`; one of them, once.
    static void Purchase(const std::string& productId, ProductCallback completed,
                         PurchaseFailedCallback failed);
    // On success `restored(id)` for every owned non-consumable (none when nothing is owned), else
    // `failed("", failure)`.
    static void Restore(ProductCallback restored, PurchaseFailedCallback failed);

    // The state of one run (defined with the implementation).
    struct State;
};

std::string_view PurchaseFailureReasonName(PurchaseFailureReason reason);

}  // namespace platform
