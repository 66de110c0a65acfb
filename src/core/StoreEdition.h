#pragma once
// The app store a build targets. The store listener (shop floor) derives from StoreEdition, so
// its `_marketInApp` is this one value; the boot reads it here without reaching the shop.
namespace forest {

enum class MarketInApp {
    CafeBazaar = 0,
    GooglePlay = 1,
    Myket = 2,
    IranApps = 3,
    Bazinama = 4,
    ZarinPal = 5
};

struct StoreEdition {
    // Set from the settings' storeEdition when the boot screen starts.
    static inline MarketInApp _marketInApp = MarketInApp::CafeBazaar;
};

}  // namespace forest
