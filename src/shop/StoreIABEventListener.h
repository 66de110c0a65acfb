#pragma once
// The store listener: the store edition this build targets (taken from the settings) and the
// rating operations behind the rating prompt's stars, with the rating plug-in's answers.
// Main thread only.
#include <string>
#include <string_view>

#include "core/StoreEdition.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Singleton.h"

namespace forest {

class StoreIABEventListener : public engine::Singleton<StoreIABEventListener>, public StoreEdition {
  public:
    engine::Ref<engine::GameObject> rateLowObj;  // the feedback popup of a low rating

    // An unknown name falls back to CafeBazaar, the settings' default edition.
    static MarketInApp MarketFromName(std::string_view name) {
        if (name == "GooglePlay") return MarketInApp::GooglePlay;
        if (name == "Myket") return MarketInApp::Myket;
        if (name == "IranApps") return MarketInApp::IranApps;
        if (name == "Bazinama") return MarketInApp::Bazinama;
        if (name == "ZarinPal") return MarketInApp::ZarinPal;
        return MarketInApp::CafeBazaar;
    }
    // The rating plug-in's name of an edition; empty for one without a rating page.
    static std::string_view RatingStoreName(MarketInApp edition);

    // The rating page of the build's edition through the rating plug-in.
    void Rate(int i);
    // The feedback popup instead of the store.
    void RateLow(int i);
    void ratingSucceeded(const std::string& result);
    void ratingFailed(const std::string& error);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::EventToken succeeded_, failed_;
};

}  // namespace forest
