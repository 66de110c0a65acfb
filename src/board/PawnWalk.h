#pragma once
// The pawn walks as tables of steps: glides, waits, clips, sound slots, the pet's glides and the
// landing hooks, in order. The planners below write each walk's table; one walker routine
// (PlayWalk) plays any table for any pawn, so the timings live here and nowhere else. Tiles are
// indices into the board's list.
#include <string>
#include <vector>

#include "board/BoardModel.h"
#include "engine/Routine.h"

namespace forest {

// What a walk does to the match at a point of its table.
enum class WalkHook {
    Capture,       // the captured seat's pawn walks home
    CollectItem,   // the event item on the target is collected
    Arrive,        // the pawn stands on the target (`currentPosition`)
    AddMemory,     // the target's tree joins the trees seen
    Peek,          // the target's tree shows its picture to this player
    PetMarks,      // the pet marks are redrawn
    GuessMode,     // guess mode opens
    SecondDie,     // the second-die banner restarts and the remaining die's tiles light
    HideDice,      // the panel dice hide
    Free,          // the pawn is free (`myUnderTurn` false)
    Idle,          // the pawn's clip stops and "Idle" plays
    PlaceAtStart,  // pawn and pet jump to their start positions facing down
    // Another seat's pawn (replayed walks).
    CaptureOwn,    // the local pawn walks home
    TreeJump,      // the target's tree jumps and leaves the seat's unseen trees
    OpponentHint,  // the key hint shows and the camera zooms out
    PlayerIdle,    // "playerIdle" plays: a die is left
    BotGuess,      // the bot handler asks the server for the bot's guess (op 55)
};

struct WalkStep {
    enum class Kind {
        Wait,        // seconds
        PawnGlide,   // to tile in seconds, clip on the pawn when set
        PetGlide,    // to tile in seconds, clip on the pet when set
        Highlight,   // tile: PlayAnimation(seconds, time2, box, last)
        Face,        // the pawn turns from tile toward `toward`
        Sound,       // slot
        StopClip,    // the pawn's clip stops (and the pet's with `pet`)
        ZoomOnPawn,  // the camera zooms on the pawn with a shake
        Shake,       // the camera shakes
        Hook,
    };
    Kind kind = Kind::Wait;
    int tile = -1;
    int toward = -1;
    float seconds = 0;
    float time2 = 0;
    bool box = false;
    bool last = false;
    bool pet = false;
    int slot = -1;
    std::string clip;
    WalkHook hook = WalkHook::Idle;
};

struct WalkInput {
    int from = -1;           // the pawn's tile before the walk
    std::vector<int> route;  // start excluded, target last (may be empty: target only)
    int target = -1;
    bool secondDie = false;  // a die is left after this move
    bool kick = false;       // the landing captures a pawn
    bool treeTile = false;
    bool keyTile = false;
    bool itemThere = false;  // an event item lies on the target (and the event runs)
};

// The die walk along the echoed route.
std::vector<WalkStep> PlanMovement(const WalkInput& in);
// The doubles jump along the path-found route.
std::vector<WalkStep> PlanMovementDouble(const WalkInput& in);
// The quick walk home along `path`, ending on the start position.
std::vector<WalkStep> PlanBackToHome(const std::vector<int>& path);

// Another seat's walk along the echoed route, and the bot handler's follow-up after it
// (`botFollowUp`: this client plays the bots and the turn is a bot's).
struct RemoteWalkInput {
    int from = -1;
    std::vector<int> route;  // start excluded, target last (may be empty: target only)
    int target = -1;
    bool secondDie = false;  // a die is left after this move
    bool kickMe = false;     // the landing captures the local pawn
    bool kickSeat = false;   // the landing captures another seat's pawn
    bool treeTile = false;
    bool keyTile = false;
    bool itemThere = false;
    bool botFollowUp = false;
};
std::vector<WalkStep> PlanRemoteMovement(const RemoteWalkInput& in);
// Another seat's doubles jump along the path-found route: no follow-up, no key hint.
std::vector<WalkStep> PlanRemoteMovementDouble(const RemoteWalkInput& in);
// Another seat's walk home: a glide per tile, then its start position facing down.
std::vector<WalkStep> PlanSeatBackToHome(const std::vector<int>& path);

// Whoever a table moves: the walker hands it every step that is no wait.
class WalkActor {
  public:
    virtual ~WalkActor() = default;
    virtual void Play(const WalkStep& step) = 0;
};

// The one walker: plays the table on `actor`, waiting where it says. Host it on the pawn's
// component so that stopping its routines stops the walk; the actor must outlive it.
engine::Routine PlayWalk(std::vector<WalkStep> plan, WalkActor& actor);

// The facing of a step from tile `from` to tile `to`: the code (1 right, 2 left, 3 up, 4 down)
// of the first of from's neighbours right, left, up, down with to's id; 0 for none.
int StepFacing(const BoardModel& board, int from, int to);

// Seconds from the start of a table to the first step of this hook; negative when absent.
double HookTime(const std::vector<WalkStep>& plan, WalkHook hook);
// Seconds the whole table waits.
double PlanLength(const std::vector<WalkStep>& plan);

}  // namespace forest
