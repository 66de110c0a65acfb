#pragma once
// Board state of the current match, shared by the match dispatcher, the board view, the bots and
// the offline game. Main thread only.
#include <string>
#include <vector>

#include "engine/Singleton.h"
#include "engine/Ref.h"

namespace forest {

class GameManager : public engine::Singleton<GameManager> {
  public:
    std::vector<int> image;  // the treasure deck: entry k is the picture of the k-th treasure
    std::vector<int> box;    // entry t is the picture hidden under tree t
    std::vector<int> items;  // tiles (from 1) where event items appear, in order
    std::vector<engine::Ref<engine::GameObject>> itemsObj;  // event items now on the board
    std::vector<std::string> Pos;                           // user names in seat order
    int currentImageNumber = 0;  // 0..12 a treasure is sought; 13 or more: deck used up
    std::string turn;            // user name whose turn it is
    int dice1 = 0;
    int dice2 = 0;
    int itemNumber = 0;         // event items collected in this match
    int itemEvent = 6;          // event items on the board at once
    std::string BotUserHandle;  // the client the server chose to play the bots
    int allTurnNumber = 0;      // the server's running turn number
};

}  // namespace forest
