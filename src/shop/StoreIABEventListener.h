#pragma once
// The store listener, as far as the boot and the store links need it: the store edition this
// build targets, taken from the settings.
#include <string_view>

namespace forest {

enum class MarketInApp {
    CafeBazaar = 0,
    GooglePlay = 1,
    Myket = 2,
    IranApps = 3,
    Bazinama = 4,
    ZarinPal = 5
};

class StoreIABEventListener {
  public:
    // An unknown name falls back to CafeBazaar, the settings' default edition.
    static MarketInApp MarketFromName(std::string_view name) {
        if (name == "GooglePlay") return MarketInApp::GooglePlay;
        if (name == "Myket") return MarketInApp::Myket;
        if (name == "IranApps") return MarketInApp::IranApps;
        if (name == "Bazinama") return MarketInApp::Bazinama;
        if (name == "ZarinPal") return MarketInApp::ZarinPal;
        return MarketInApp::CafeBazaar;
    }

    // Set from the settings' storeEdition when the boot screen starts.
    static inline MarketInApp _marketInApp = MarketInApp::CafeBazaar;
};

}  // namespace forest
