/*
 * Holds the process-wide set of slots, built on first use.
 */
#include "core/GamePorts.h"

namespace forest {

GamePorts& GamePorts::Current() {
    static GamePorts ports;
    return ports;
}

}  // namespace forest
