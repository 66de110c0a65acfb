#pragma once
// The two event screens in the lobby, and the wiring of their ports to the item shops, the
// wheels, the match hub and the post-login load. Safe to wire again.
namespace forest {

void WireEventPorts();

}  // namespace forest
