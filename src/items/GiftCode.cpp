/*
 * Redeems a typed gift code and shows the outcome. GetGift raises the overlay and starts Redeem,
 * which sends the code and passes the reply to CallBackServer, where an error text picks a panel
 * or the Gold amount goes to the label and the wallet. Known errors are checked before Gold, so a
 * reply naming one of them never pays out.
 */
#include "items/GiftCode.h"

#include <exception>

#include "core/CurancyManager.h"
#include "core/GamePorts.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "items/Gift.h"
#include "items/ItemPorts.h"
#include "items/ShopRequests.h"

namespace forest {

namespace {

using family::Overlay;

void Show(const engine::Ref<engine::GameObject>& object) {
    family::Show(object, true);
}

}  // namespace

void GiftCode::GetGift() {
    // The overlay goes up before anything else, so a second tap meets it.
    Overlay(true);
    auto* field = input.TryGet();
    engine::Forget(Redeem(field ? field->text() : std::string()));
}

// The code is taken by value because the coroutine still needs it after the wait, when the
// caller's temporary string is gone.
engine::Task<void> GiftCode::Redeem(std::string code) {
    engine::Ref<GiftCode> self(this);
    nlohmann::json request = nlohmann::json::object();
    request["code"] = code;
    std::string payload = request.dump();
    try {
        auto reply = co_await ItemPorts::Current().Call("GetGift", std::move(payload));
        if (auto* panel = self.TryGet()) panel->CallBackServer(reply, code);
        // CallBackServer lowers the overlay too, but it is skipped when the panel no longer
        // exists.
        Overlay(false);
    } catch (const std::exception& e) {
        family::Failed("GetGift", e);
    }
}

void GiftCode::CallBackServer(const nlohmann::json& reply, const std::string& code) {
    Overlay(false);
    engine::log().info("GetGift reply: {}", reply.dump());
    const bool object = reply.is_object();
    const std::string error = object && reply.contains("Error") ? Gift::Text(reply["Error"]) : "";
    if (error == "error" || error == "no Code") {
        Show(noCode);
        return;
    }
    if (error == "no Time") {
        Show(noTime);
        return;
    }
    if (error == "used") {
        Show(used);
        return;
    }
    const std::string gold = object && reply.contains("Gold") ? Gift::Text(reply["Gold"]) : "";
    // An error text not matched above also ends here when the reply carries no Gold, and no panel
    // opens.
    if (gold.empty()) return;
    // A prize that is not a whole number is refused as a failed call is.
    const auto coins = Gift::WholeGold(reply);
    if (!coins) {
        engine::log().warn("GetGift: Gold is not a whole number: {}", gold);
        if (auto* menu = GamePorts::Menu()) menu->ShowError();
        return;
    }
    Show(rewarded);
    if (auto* label = coinText.TryGet())
        label->SetText(engine::Localization::IsPersian() ? gold + " سکه جایزه گرفتید"
                                                         : "You won " + gold + " coins");
    if (auto* wallet = CurancyManager::Instance())
        wallet->AddCurancy(static_cast<double>(*coins), "GiftCode", code, {0, 0, 0});
}

}  // namespace forest
