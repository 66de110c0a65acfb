#pragma once
// The in-match chat in the match screen: the catalogue, the chat panel (tabs, quick-text pages
// with their locks, stickers, history, typed field, chat-pack shop, the not-enough-coins notice,
// the typed-chat offer and the report box), the own seat's bubbles and a 17-sprite pool, and on
// every other seat's pawn its bubbles, sticker and a 16-sprite pool.
#include "engine/Transform.h"
#include "match/NakamaManager.h"

namespace forest::scenes {

// Fills the chat's slots: the load's chat steps, the match sends, seat lookups and avatars, the
// moderation report and the error panel. Safe to call again.
void WireInMatchChat();

// `uiRoot` takes the panel, `world` the match screen's world (the pawns' root).
void BuildInMatchChat(NakamaManager& hub, engine::Transform* uiRoot, engine::Transform* world);

}  // namespace forest::scenes
