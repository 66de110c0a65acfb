#pragma once
// The VIP packs and the promotions in the menu scene: the wiring of their ports and of the load
// steps they own to the live scene objects.
namespace forest {

// Fills the shop's VIP ports (statistics and chat stand-ins, the calendar) and the load's offer
// slot with the scene's VIP list and promotions. Safe to call again.
void WireOffers();

}  // namespace forest
