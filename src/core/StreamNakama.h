#pragma once
// Room presence streams and online counters: once per login the server's online counts of the
// rooms and the event, shown on three room labels (small counts read as a random number in a
// range, never stored), and kept for the matchmaking wait estimate; joining a big table's
// presence stream over the realtime socket. Main thread only.
#include <string>

#include "engine/Ref.h"
#include "engine/RtlText.h"
#include "engine/Singleton.h"
#include "engine/Task.h"

namespace forest {

class StreamNakama : public engine::Singleton<StreamNakama> {
  public:
    engine::Ref<engine::RtlText> room1text;
    engine::Ref<engine::RtlText> room2text;
    engine::Ref<engine::RtlText> room3text;
    int room1Count = 0;
    int room2Count = 0;
    int room3Count = 0;
    int eventCount = 0;

    // Each starts its requests and returns at once; the task is for callers that must wait.
    engine::Task<void> Count();
    engine::Task<void> Join(const std::string& room);
    // The server keeps no leave request: this sends the same request as Join.
    engine::Task<void> Leave(const std::string& room);

    // A label's text for a shown count.
    static std::string RoomText(int shown);

  private:
    engine::Task<void> RunCount();
    engine::Task<void> RunJoin(std::string room);
};

}  // namespace forest
