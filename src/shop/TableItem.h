#pragma once
// One table button's texts: the entry fee and up to three prizes. Main thread only.
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/RtlText.h"

namespace forest {

class TableItem : public engine::Behaviour {
  public:
    engine::Ref<engine::RtlText> cityFee, reward1, reward2, reward3;
};

}  // namespace forest
