/*
 * Keeps one shared set of slots, created on the first call.
 */
#include "ui/UiPorts.h"

namespace forest {

UiPorts& UiPorts::Current() {
    static UiPorts ports;
    return ports;
}

}  // namespace forest
