#include "app/scenes/GamePorts.h"

#include "app/scenes/EventItemsScene.h"
#include "app/scenes/EventPanels.h"
#include "app/scenes/FriendsLinks.h"
#include "app/scenes/GlobalChatScreen.h"
#include "app/scenes/InMatchChat.h"
#include "app/scenes/MatchSeatCalls.h"
#include "app/scenes/PartyScreen.h"
#include "app/scenes/VipScreens.h"
#include "board/GameManager.h"
#include "chat/ClanManager.h"
#include "chat/ClanPanel.h"
#include "chat/EmojiManager.h"
#include "chat/OhterPlayerChat.h"
#include "core/GamePorts.h"
#include "core/LoadServices.h"
#include "core/NakamaSessionManager.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "items/AvatarInfo.h"
#include "items/DailyGiftManager.h"
#include "items/DiceManager.h"
#include "items/Gift.h"
#include "items/ItemPorts.h"
#include "items/PetManager.h"
#include "items/SkinManager.h"
#include "items/SkinStandIns.h"
#include "items/SuitManager.h"
#include "items/VideoConfig.h"
#include "liveops/EventManager.h"
#include "liveops/GetPlayerStat.h"
#include "liveops/LeaderboardSocialStandIn.h"
#include "match/MatchOutbox.h"
#include "match/MatchPorts.h"
#include "match/MatchmakingPorts.h"
#include "match/ModeManager.h"
#include "match/NakamaManager.h"
#include "shop/ShopConfig.h"
#include "shop/TableConfig.h"
#include "social/FriendsManager.h"
#include "social/PartyManager.h"
#include "social/ProfilePanel.h"
#include "social/ProfileUpdatePanel.h"
#include "ui/ActivateOnEnable.h"
#include "ui/MenuManager.h"
#include "ui/SettingManager.h"
#include "ui/UiPorts.h"

namespace forest {

namespace {

// The item managers are separate scene objects; each call goes to the one live now, if any.
class SceneItems final : public ItemsLink {
  public:
    void SetOrderDice() override {
        if (auto* m = DiceManager::Instance()) m->SetOrderDice();
    }
    void SetOrderPet() override {
        if (auto* m = PetManager::Instance()) m->SetOrderPet();
    }
    void SetOrderSuit() override {
        if (auto* m = SuitManager::Instance()) m->SetOrderSuit();
    }
    void SetOrderSkin() override {
        if (auto* m = SkinManager::Instance()) m->SetOrderSkin();
    }
    void ShowDailyReward() override {
        if (auto* g = Gift::Instance()) g->ShowDailyReward();
    }
};

// The load's shop replies go to the coin shop and the table configuration live now.
class SceneShop final : public ShopCatalogue {
  public:
    void SetPackConfig(const nlohmann::json& goldResource) override {
        if (auto* shop = ShopConfig::Instance()) shop->SetPackConfig(goldResource);
    }
    void SetPackTag(const nlohmann::json& lastCoinPack) override {
        if (auto* shop = ShopConfig::Instance()) shop->SetPackTag(lastCoinPack);
    }
    void SetTableConfig(const nlohmann::json& coinErned, const nlohmann::json& coinFee) override {
        if (auto* tables = TableConfig::Instance()) tables->SetTableConfig(coinErned, coinFee);
    }
    int CoinFee(int slot) const override {
        auto* tables = TableConfig::Instance();
        return tables ? tables->coinFee[static_cast<std::size_t>(slot)] : 0;
    }
};

// The friend list and the profile popup from the friends code, the player's clan by the clan
// screens' lookup (any role, join requests excluded), whatever filter the caller names.
class SceneLeaderboardSocial final : public LeaderboardSocial {
  public:
    engine::Task<std::optional<backend::FriendList>> LoadFriendsAsync(int state) override {
        auto* session = NakamaSessionManager::Instance();
        if (!session || !session->Session)
            return engine::FromResult(std::optional<backend::FriendList>());
        return FriendsManager::LoadFriendsAsync(state, session->Client(), *session->Session);
    }
    engine::Task<std::optional<backend::UserGroup>> GetUserClanAsync(int, int,
                                                                     std::string) override {
        auto* session = NakamaSessionManager::Instance();
        if (!session || !session->Session)
            return engine::FromResult(std::optional<backend::UserGroup>());
        return ClanManager::OwnClanAsync(session->Client(), *session->Session);
    }
    void ShowProfile(const std::string& userId) override {
        if (auto* popup = ProfilePopup::Instance()) engine::Forget(popup->Show(userId));
    }
};

// The clan screen's member rows open the profile popup.
class SceneClanProfiles final : public ClanProfiles {
  public:
    void Show(const backend::User& user) override {
        if (auto* popup = ProfilePopup::Instance()) engine::Forget(popup->Show(user.id));
    }
};

MatchOutbox& SceneOutbox() {
    static MatchOutbox outbox;
    return outbox;
}

// The dispatcher's room and start calls go back to the hub, which posts them itself.
class SceneMatchPorts final : public MatchPorts {
  public:
    explicit SceneMatchPorts(NakamaManager& hub) : hub_(&hub) {}
    bool HasCurrentRoom() const override {
        NakamaManager* hub = hub_.TryGet();
        return hub && hub->currentRoom;
    }
    void ResetRoomSlots() override {
        if (NakamaManager* hub = hub_.TryGet())
            if (auto* room = hub->currentRoom.TryGet()) room->ResetSlots();
    }
    void RoomMatchFound() override {
        if (NakamaManager* hub = hub_.TryGet())
            if (auto* room = hub->currentRoom.TryGet()) room->MatchFound();
    }
    void DeActiveBack() override {
        if (NakamaManager* hub = hub_.TryGet()) hub->DeActiveBack();
    }
    void AddPlayerPlayer(const std::string& name) override {
        if (NakamaManager* hub = hub_.TryGet()) engine::Forget(hub->AddPlayerPlayer(name));
    }
    void SetStatus() override {
        if (NakamaManager* hub = hub_.TryGet()) hub->SetStatus();
    }
    void removeAll() override {
        if (NakamaManager* hub = hub_.TryGet()) hub->removeAll();
    }
    void SetStartGame() override {
        if (NakamaManager* hub = hub_.TryGet()) hub->SetStartGame();
    }
    void HideLoading() override {
        if (auto* menu = MenuManager::Instance()) menu->HideLoading();
    }
    // The seat records on the pawns.
    void GoToStart(const engine::Ref<engine::GameObject>& pawn) override {
        scenes::SeatGoToStart(pawn);
    }
    void CheckForCurrentSee(const engine::Ref<engine::GameObject>& pawn) override {
        scenes::SeatCheckForCurrentSee(pawn);
    }
    void SetPlayerBackToGame(const engine::Ref<engine::GameObject>& pawn, int tile) override {
        scenes::SeatBackToGame(pawn, tile);
    }
    // The hub calls it only when a match that started here ends.
    void DecSkin() override {
        if (auto* loadout = AvatarInfo::Instance()) loadout->DecSkin();
    }
    // The statistics panel's win counters and rating dialog.
    void AddWin(const std::string& counter) override {
        auto* menu = MenuManager::Instance();
        PlayerStatPanel* stat = menu ? menu->myGetPlayerStat.TryGet() : nullptr;
        if (!stat) return;
        if (counter == "Win2") ++stat->Win2;
        if (counter == "Win4") ++stat->Win4;
        if (counter == "Win6") ++stat->Win6;
    }
    // The match's first items, on the online board the scene wired.
    void PlaceEventItems(const std::vector<int>& tileIds) override {
        if (auto* items = dynamic_cast<SceneEventItems*>(EventItemsLinks::Current().board.get()))
            items->Place(tileIds);
    }
    void Rate() override {
        auto* menu = MenuManager::Instance();
        auto* stat = menu ? dynamic_cast<GetPlayerStat*>(menu->myGetPlayerStat.TryGet()) : nullptr;
        if (auto* dialog = stat ? stat->Rate.TryGet() : nullptr) dialog->SetActive(true);
    }

    // In-match chat: the seat's display on its pawn, the history on the scene's panel.
    void ReceivedEmoji(const engine::Ref<engine::GameObject>& pawn,
                       const std::string& record) override {
        if (auto* seat = SeatChat(pawn)) seat->ReceivedEmoji(record);
    }
    void ReceivedText(const engine::Ref<engine::GameObject>& pawn,
                      const std::string& record) override {
        if (auto* seat = SeatChat(pawn)) seat->ReceivedText(record);
    }
    void ReceivedTextInput(const engine::Ref<engine::GameObject>& pawn,
                           const std::string& record) override {
        if (auto* seat = SeatChat(pawn)) seat->ReceivedTextInput(record);
    }
    void ReceivedSticker(const engine::Ref<engine::GameObject>& pawn,
                         const std::string& record) override {
        if (auto* seat = SeatChat(pawn)) seat->ReceivedSticker(record);
    }
    void HistoryMessageReceivedText(const std::string& record) override {
        if (auto* panel = EmojiManager::Instance()) panel->HistoryMessageReceivedText(record);
    }
    void HistoryMessageReceivedTextInput(const std::string& record) override {
        if (auto* panel = EmojiManager::Instance()) panel->HistoryMessageReceivedTextInput(record);
    }
    void HistoryMessageReceivedSticker(const std::string& record) override {
        if (auto* panel = EmojiManager::Instance()) panel->HistoryMessageReceivedSticker(record);
    }
    void HistoryMessageReceivedTextMy(const std::string& record) override {
        if (auto* panel = EmojiManager::Instance()) panel->HistoryMessageReceivedTextMy(record);
    }
    void HistoryMessageReceivedTextInputMy(const std::string& record) override {
        if (auto* panel = EmojiManager::Instance())
            panel->HistoryMessageReceivedTextInputMy(record);
    }
    void HistoryMessageReceivedStickerMy(const std::string& record) override {
        if (auto* panel = EmojiManager::Instance()) panel->HistoryMessageReceivedStickerMy(record);
    }
    bool ItemEventActive() const override {
        auto* screen = EventManagerVer2::Instance();
        return screen && screen->activeEvent;
    }
    bool WinLadderEventActive() const override {
        auto* screen = EventManager::Instance();
        return screen && screen->activeEvent;
    }
    void AcceptInvitationsAgain(const std::string& partyId) override {
        if (auto* party = PartyManager::Instance())
            engine::Forget(party->AcceptInvitationsAgain(partyId));
    }
    // A friends match starts: every slot's voice item binds its seat's indicator.
    void SetRosterInGame() override {
        auto* party = PartyManager::Instance();
        if (!party) return;
        for (auto& ref : party->avatarParty) {
            auto* slot = ref.TryGet();
            if (auto* item = slot ? slot->rosterItem.TryGet() : nullptr) item->SetRosterInGame();
        }
    }

  private:
    static OhterPlayerChat* SeatChat(const engine::Ref<engine::GameObject>& pawn) {
        auto* go = pawn.TryGet();
        auto* seat = go ? go->GetComponent<OhterPlayerChat>() : nullptr;
        if (!seat) engine::log().warn("in-match chat: no chat display at that seat");
        return seat;
    }
    engine::Ref<NakamaManager> hub_;
};

class SceneMatchmakingPorts final : public MatchmakingPorts {
  public:
    explicit SceneMatchmakingPorts(NakamaManager& hub) : hub_(&hub) {}
    void ShowLoading() override {
        if (auto* menu = MenuManager::Instance()) menu->ShowLoading();
    }
    void ShowMenuError() override {
        if (auto* menu = MenuManager::Instance()) menu->ShowError();
    }
    void HideMode() override {
        if (auto* menu = MenuManager::Instance()) menu->HideMode();
    }
    // The table fee at a slot, from the table configuration the load filled.
    int CoinFee(int slot) const override {
        if (auto* shop = LoadServices::Shop()) return shop->CoinFee(slot);
        auto* load = LoadStandIns::Instance();
        return load ? load->CoinFee(slot) : 0;
    }
    bool InTheParty() const override {
        auto* party = PartyManager::Instance();
        return party && party->inTheParty;
    }
    int PartyMemberCount() const override {
        auto* party = PartyManager::Instance();
        return party ? static_cast<int>(party->partyMember.size()) : 0;
    }
    void CloseParty() override {
        if (auto* party = PartyManager::Instance()) engine::Forget(party->CloseParty());
    }
    void SendMatchMakerData(const std::string& matchId) override {
        if (auto* party = PartyManager::Instance()) party->SendMatchMakerData(matchId);
    }
    void CloseSearchScreen() override {
        NakamaManager* hub = hub_.TryGet();
        engine::GameObject* screen = hub ? hub->matchMakeMenu.TryGet() : nullptr;
        if (!screen) return;
        if (auto* popup = screen->GetComponent<ActivateOnEnable>()) {
            popup->EndAnim();
        } else {
            screen->SetActive(false);
        }
    }

  private:
    engine::Ref<NakamaManager> hub_;
};

}  // namespace

void WireMatchHub(NakamaManager& hub, ModeManager& picker, GameManager& game) {
    game.state().SetOutbox(&SceneOutbox());
    hub.SetPorts(std::make_shared<SceneMatchPorts>(hub));
    auto matchmaking = std::make_shared<SceneMatchmakingPorts>(hub);
    hub.SetMatchmakingPorts(matchmaking);
    picker.SetPorts(matchmaking);
}

void WireGamePorts() {
    auto& ports = GamePorts::Current();
    ports.menu = []() -> MenuPresenter* { return MenuManager::Instance(); };
    ports.loginMode = []() -> LoginModePresenter* { return SettingManager::Instance(); };
    ports.matchHub = []() -> MatchHubLink* { return NakamaManager::Inst.TryGet(); };
    ports.rewardedVideo = []() -> RewardedVideo* { return VideoConfig::Instance(); };
    ports.items = []() -> ItemsLink* {
        static SceneItems items;
        return &items;
    };
    UiPorts::Current().setIp = [](const std::string& ip) {
        if (auto* session = NakamaSessionManager::Instance()) session->SetIp(ip);
    };
    UiPorts::Current().showUpdatePanel = [](bool canTerminate) {
        if (auto* editor = ProfileUpdatePanel::Instance()) editor->ShowUpdatePanel(canTerminate);
    };
    // The board's sends reach the server: each loaded scene's GameManager gets the match outbox,
    // which sends through whichever hub is live.
    static engine::EventToken outboxWiring;
    engine::SceneManager::sceneLoaded().Remove(outboxWiring);
    outboxWiring =
        engine::SceneManager::sceneLoaded().Add([](engine::Scene*, engine::LoadSceneMode) {
            if (auto* game = GameManager::Instance()) game->state().SetOutbox(&SceneOutbox());
        });
    // The load's gift-timer and calendar steps reach the live gift screen and calendar.
    GiftLoadSlots::Current().gift = []() -> GiftLoadOwner* { return Gift::Instance(); };
    GiftLoadSlots::Current().calendar = []() -> CalendarLoadOwner* {
        return DailyGiftManager::Instance();
    };
    // The loadout the item cards report to, the face skin a suit change takes off, and the
    // load's face-skin steps on each loaded scene's shop.
    auto& itemPorts = ItemPorts::Current();
    itemPorts.loadout = []() -> ItemLoadout* { return AvatarInfo::Instance(); };
    itemPorts.skinOnEquipCue = [](const std::string& skin) {
        auto* shop = SkinManager::Instance();
        if (auto* card = shop ? shop->Find(skin) : nullptr) card->OnEquipCue();
    };
    static SkinStandIns vipAndParty;
    vipAndParty.Wire(itemPorts);
    static engine::EventToken skinWiring;
    engine::SceneManager::sceneLoaded().Remove(skinWiring);
    skinWiring = engine::SceneManager::sceneLoaded().Add([](engine::Scene*, engine::LoadSceneMode) {
        auto* load = LoadStandIns::Instance();
        if (load == nullptr) return;
        load->setSkin = []() -> engine::Task<bool> {
            auto* shop = SkinManager::Instance();
            return shop ? shop->SetSkin() : engine::FromResult(true);
        };
        load->skinInv = [](const nlohmann::json& reply) {
            if (auto* shop = SkinManager::Instance()) shop->SkinInv(reply);
        };
    });
    // The shop takes the load's catalogue replies while it is in the scene.
    LoadServices::ShopSlot() = []() -> ShopCatalogue* {
        static SceneShop shop;
        if (!ShopConfig::Instance() && !TableConfig::Instance()) return nullptr;
        return &shop;
    };
    // Chat and clans: the leaderboard asks the clan screens' own-clan lookup, and the clan
    // screen's profile requests are recorded until the profile pop-up is wired here.
    LeaderboardSocial::Slot() = []() -> LeaderboardSocial* {
        static SceneLeaderboardSocial social;
        return &social;
    };
    ClanProfiles::Slot() = []() -> ClanProfiles* {
        static SceneClanProfiles profiles;
        return &profiles;
    };
    // The friends screens: the post-login friends calls, party and chat links, inbox rows.
    WireFriendsLinks();
    // The VIP packs and promotions: their ports and the load's offer steps.
    WireOffers();
    // The in-match chat: its load steps, the match sends and the seats' avatars.
    scenes::WireInMatchChat();
    // The conversation window and the inbox rows over the friends links wired just above.
    scenes::WireGlobalChat();
    // The event screens: cards, wheels, event matchmaking and their load steps.
    WireEventPorts();
    // The friends party: the load's party calls, the items' loadout, the loadout messages.
    WirePartyPorts();
}

}  // namespace forest
