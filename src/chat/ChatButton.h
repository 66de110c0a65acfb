#pragma once
// One catalogue button of the in-match chat panel: a quick text, an emoji of the bar or a
// sticker, named by pack and index. Each template binds one of the three actions, which hand the
// pair to the panel. Main thread only.
#include "engine/Behaviour.h"
#include "engine/Image.h"
#include "engine/Ref.h"

namespace forest {

class ChatButton : public engine::Behaviour {
  public:
    engine::Ref<engine::Image> image;
    int pack = 0;
    int index = 0;

    void SendChat();
    void SendEmoji();
    void SendSticker();
};

}  // namespace forest
