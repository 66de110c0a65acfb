#pragma once
// What one other seat shows of the in-match chat: its bubbles, its sticker and its emoji bursts,
// from the records the match hub relays. Records naming items outside the catalogue are dropped
// (logged); an emoji count is clamped to a batch. Main thread only.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/RtlText.h"

namespace forest {

class OhterPlayerChat : public engine::Behaviour {
  public:
    static constexpr int kSlots = 15;
    static constexpr double kFirstDelay = 1.0;
    static constexpr double kBetween = 0.5;

    engine::Ref<engine::GameObject> chat;
    engine::Ref<engine::GameObject> chat2;
    engine::Ref<engine::GameObject> sticker;
    engine::Ref<engine::Image> stickerImage;
    engine::Ref<engine::RtlText> text;
    engine::Ref<engine::RtlText> text2;
    // Sprite pool; slots 1..15 are used, slot 0 never.
    std::vector<engine::Ref<engine::GameObject>> emojis;
    int counter = 0;

    // Records as JSON text, as the match hub hands them over.
    void ReceivedEmoji(const std::string& record);
    void ReceivedText(const std::string& record);
    void ReceivedSticker(const std::string& record);
    void ReceivedTextInput(const std::string& record);

  protected:
    void OnDisable() override;

  private:
    engine::Routine Burst(int pack, int index, int count);
    // The line on both bubbles, hidden again after the bubble time.
    void ShowLine(const std::string& line);
    void ShowNext(int pack, int index);
};

}  // namespace forest
