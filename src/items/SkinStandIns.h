#pragma once
// Recording stand-ins for what the face skins and the loadout need of the VIP list and the
// friends party until those exist: the VIP list's bought flags by entry and the pop-ups asked
// for, and the party's look messages. Main thread only.
#include <optional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "items/ItemPorts.h"

namespace forest {

class SkinStandIns {
  public:
    // The VIP list's entries (slot 9, the starter pack, is entry 8); none bought.
    static constexpr int kVipEntries = 10;

    struct Look {
        std::string skin, suit, pet;
    };
    std::vector<bool> packBuy = std::vector<bool>(kVipEntries, false);
    std::vector<int> popUps;
    std::vector<Look> sentLooks;

    std::optional<bool> PackBought(int entry) const {
        if (entry < 0 || entry >= static_cast<int>(packBuy.size())) return std::nullopt;
        return packBuy[static_cast<std::size_t>(entry)];
    }
    void ShowPopUp2(int entry) {
        engine::log().info("VIP pop-up of entry {} (no VIP list yet)", entry);
        popUps.push_back(entry);
    }
    void SendChangeSkin(const std::string& skin, const std::string& suit, const std::string& pet) {
        engine::log().info("party look: skin {} suit {} pet {} (no party yet)", skin, suit, pet);
        sentLooks.push_back({skin, suit, pet});
    }
    // Fills the ports' VIP list and party slots with this stand-in.
    void Wire(ItemPorts& ports) {
        ports.vipPackBuy = [this](int entry) { return PackBought(entry); };
        ports.showPopUp2 = [this](int entry) { ShowPopUp2(entry); };
        ports.sendChangeSkin = [this](const std::string& skin, const std::string& suit,
                                      const std::string& pet) { SendChangeSkin(skin, suit, pet); };
    }
};

}  // namespace forest
