#include "shop/StoreIABEventListener.h"

#include "core/GamePorts.h"
#include "core/GameSettings.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "platform/Analytics.h"
#include "platform/StoreRating.h"

namespace forest {

std::string_view StoreIABEventListener::RatingStoreName(MarketInApp edition) {
    switch (edition) {
        case MarketInApp::CafeBazaar:
            return "bazaar";
        case MarketInApp::GooglePlay:
            return "googleplay";
        case MarketInApp::Myket:
            return "myket";
        case MarketInApp::IranApps:
            return "iranapps";
        case MarketInApp::Bazinama:
            return "bazinama";
        case MarketInApp::ZarinPal:
            break;
    }
    return {};
}

void StoreIABEventListener::OnEnable() {
    succeeded_ = platform::StoreRating::RatingSucceeded().Add(
        this, [this](const std::string& result) { ratingSucceeded(result); });
    failed_ = platform::StoreRating::RatingFailed().Add(
        this, [this](const std::string& error) { ratingFailed(error); });
}

void StoreIABEventListener::OnDisable() {
    platform::StoreRating::RatingSucceeded().Remove(succeeded_);
    platform::StoreRating::RatingFailed().Remove(failed_);
}

void StoreIABEventListener::Rate(int i) {
    platform::Analytics::NewDesignEvent("rate:" + std::to_string(i));
    engine::Prefs::SetInt("Rated", 4);
    const std::string_view store = RatingStoreName(_marketInApp);
    if (store.empty()) return;
    platform::StoreRating::OpenRatingPage(std::string(store), GameSettings::Current().packageId);
}

void StoreIABEventListener::RateLow(int i) {
    if (rateLowObj) rateLowObj->SetActive(true);
    engine::Prefs::SetInt("Rated", 4);
    platform::Analytics::NewDesignEvent("rate:" + std::to_string(i));
}

void StoreIABEventListener::ratingSucceeded(const std::string& result) {
    engine::log().info("ratingSucceededEvent: {}", result);
    if (auto* menu = GamePorts::Menu()) menu->HideLoading();
}

void StoreIABEventListener::ratingFailed(const std::string& error) {
    engine::log().info("ratingFailedEvent: {}", error);
    if (auto* menu = GamePorts::Menu()) menu->HideLoading();
}

}  // namespace forest
