#pragma once
// The store listener, as far as the boot and the store links need it: the store edition this
// build targets, taken from the settings.
#include <string_view>

#include "core/StoreEdition.h"

namespace forest {

class StoreIABEventListener : public StoreEdition {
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
};

}  // namespace forest
