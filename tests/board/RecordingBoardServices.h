/*
 * One object plays five of the service roles itself and the sixth through a nested Seat, and All()
 * bundles pointers to them for the code under test. Queries read the public fields at the time of
 * the call, so a test can change an answer between steps, and commands from both objects land in
 * one calls list, which keeps their relative order.
 */
#pragma once
// Stand-in for every board service: answers from plain fields and records each call, in order, as
// a short text ("Move 12", "SeatMove 12", "ZoomIn 3,4", "HideSeatPawns"; tile indices). Used until
// the real components are wired, and by tests.
#include <string>
#include <vector>

#include "board/BoardServices.h"

namespace forest {

class RecordingBoardServices final : public MatchTurnView,
                                     public TurnControllerLink,
                                     public BoardCamera,
                                     public PawnLooks,
                                     public PanelDice {
  public:
    std::string turn;
    std::string localUser;
    int controllerTile = kNoTile;
    int seatTile = kNoTile;
    BoardPoint controllerPosition;
    std::vector<std::string> calls;

    RecordingBoardServices() : seat_(*this) {}
    // Copying is off because seat_ holds a reference to its owner: the seat of a copy would go on
    // reading and recording in the first object. Pointers from All() likewise last only as long as
    // this object.
    RecordingBoardServices(const RecordingBoardServices&) = delete;
    RecordingBoardServices& operator=(const RecordingBoardServices&) = delete;

    BoardServices All() { return BoardServices{this, this, &seat_, this, this, this}; }

    std::string Turn() const override { return turn; }
    std::string LocalUserName() const override { return localUser; }
    int CurrentTile() const override { return controllerTile; }
    void Move(int tile) override { Record("Move " + std::to_string(tile)); }
    BoardPoint WorldPosition() const override { return controllerPosition; }
    void ZoomIn(const BoardPoint& p) override {
        Record("ZoomIn " + Number(p.x) + "," + Number(p.y));
    }
    void ZoomOut() override { Record("ZoomOut"); }
    void HideSeatPawns() override { Record("HideSeatPawns"); }
    void HideOwnPawn() override { Record("HideOwnPawn"); }
    void ShowSeatPawns() override { Record("ShowSeatPawns"); }
    void ShowOwnPawn() override { Record("ShowOwnPawn"); }
    void HidePanelDie(int die) override { Record("HidePanelDie " + std::to_string(die)); }

  private:
    // A class of its own because its Move(int) has the same signature as the controller's.
    // Overriding both in one class would give them one body, and "Move 12" could not be told from
    // "SeatMove 12".
    class Seat final : public OfflineSeatLink {
      public:
        explicit Seat(RecordingBoardServices& owner) : owner_(owner) {}
        int CurrentSeatTile() const override { return owner_.seatTile; }
        void Move(int tile) override { owner_.Record("SeatMove " + std::to_string(tile)); }

      private:
        RecordingBoardServices& owner_;
    };

    static std::string Number(float v) {
        std::string s = std::to_string(v);
        // std::to_string writes six decimals, so 3 arrives as "3.000000", is cut to "3." here and
        // loses the point below; 2.5 ends as "2.5". The point stops the cut, so 10 keeps its own
        // zero.
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }
    void Record(std::string call) { calls.push_back(std::move(call)); }

    Seat seat_;
};

}  // namespace forest
