// The game's floors reach each other through ports the app wires when it registers its scenes.
// These tests build their scenes by hand, so the program wires the ports once, the app's way.
#include "app/scenes/GamePorts.h"

namespace {

[[maybe_unused]] const bool kPortsWired = (forest::WireGamePorts(), true);

}  // namespace
