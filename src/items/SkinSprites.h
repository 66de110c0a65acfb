#pragma once
// Sprite loads by catalogue address for the face-skin shop, the loadout and the avatar pictures.
// When several loads target one object the most recent request wins, whichever finishes last;
// an address the catalogue lacks keeps the target's picture (logged). Main thread only.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "engine/Task.h"

namespace forest::skinsprites {

enum class Outcome {
    Set,         // the target shows the sprite
    Superseded,  // a later request for the target came first; nothing written
    Missing,     // unknown address or target gone; the picture is kept
};

engine::Task<Outcome> Load(engine::Ref<engine::Image> target, std::string address);
engine::Task<Outcome> Load(engine::Ref<engine::SpriteRenderer> target, std::string address);
// A load still running for the target no longer writes its picture (the target keeps it).
void Supersede(std::uint64_t targetId);

// Where loads get their sprites: the asset catalogue unless a test puts another source here
// (an empty function restores the catalogue).
using Source = std::function<engine::Task<engine::SpritePtr>(const std::string&)>;
void SetSource(Source source);

}  // namespace forest::skinsprites
