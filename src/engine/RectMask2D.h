#pragma once
// Clips drawing and raycasts of everything below it to its rectangle.
#include "engine/UIBehaviour.h"

namespace engine {

class RectMask2D : public UIBehaviour {};

}  // namespace engine
