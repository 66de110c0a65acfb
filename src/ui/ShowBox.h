#pragma once
// A marker component: scenes find the objects that carry it.
#include "engine/Behaviour.h"

namespace forest {

class ShowBox : public engine::Behaviour {};

}  // namespace forest
