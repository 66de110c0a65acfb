#pragma once
// The friends-party lobby in the menu: five member slots (name, character, pet, four accessory
// layers, kick, voice item), the own voice item, the two voice buttons and the voice notice, the
// invitation pop-up, and the party core, voice manager and roster behind them. WirePartyPorts
// hands the load's party calls, the items' loadout and the match hub's party calls to them.
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace forest {

class InvationObj;
class PartyManager;
class RosterManager;
class VivoxManager;

struct PartyScreenObjects {
    engine::GameObject* lobby = nullptr;
    PartyManager* party = nullptr;
    VivoxManager* voice = nullptr;
    RosterManager* roster = nullptr;
    InvationObj* invitation = nullptr;
};

// The managers and the invitation pop-up under `root`, the member slots under `lobbyParent`.
PartyScreenObjects BuildPartyScreen(engine::Transform* root, engine::Transform* lobbyParent);

// Safe to call again.
void WirePartyPorts();

}  // namespace forest
