/*
 * Turns a finished move into a flat table of steps and plays it. The planners append steps in
 * playing order, and only Wait steps advance time: everything between two waits starts at the same
 * moment, and a glide runs on while later steps are handed out. PlayWalk sleeps on the waits and
 * gives every other step to the WalkActor. HookTime and PlanLength add up the same waits, so a
 * table can be timed without being played.
 */
#include "board/PawnWalk.h"

#include <utility>

namespace forest {
namespace {

using K = WalkStep::Kind;

struct Plan {
    std::vector<WalkStep> steps;
    void Wait(float s) { steps.push_back({.kind = K::Wait, .seconds = s}); }
    void Pawn(int tile, float s, std::string clip) {
        steps.push_back(
            {.kind = K::PawnGlide, .tile = tile, .seconds = s, .clip = std::move(clip)});
    }
    void Pet(int tile, float s, std::string clip) {
        steps.push_back({.kind = K::PetGlide, .tile = tile, .seconds = s, .clip = std::move(clip)});
    }
    void Light(int tile, float t1, float t2, bool box, bool last) {
        steps.push_back({.kind = K::Highlight,
                         .tile = tile,
                         .seconds = t1,
                         .time2 = t2,
                         .box = box,
                         .last = last});
    }
    void Face(int from, int to) { steps.push_back({.kind = K::Face, .tile = from, .toward = to}); }
    void Sound(int slot) { steps.push_back({.kind = K::Sound, .slot = slot}); }
    void Stop(bool pet = false) { steps.push_back({.kind = K::StopClip, .pet = pet}); }
    void Hook(WalkHook h) { steps.push_back({.kind = K::Hook, .hook = h}); }
};

// The two slot sets overlap: 4 is the capture sound here but the home sound in the kRemote set, so
// a planner has to stay within one set.
constexpr int kSoundStep = 2;
constexpr int kSoundCapture = 4;
constexpr int kSoundLanding = 5;
constexpr int kSoundHome = 6;

// Another seat's sound slots.
constexpr int kRemoteStep = 0;
constexpr int kRemoteFastStep = 1;
constexpr int kRemoteCapture = 2;
constexpr int kRemoteLanding = 3;
constexpr int kRemoteHome = 4;

}  // namespace

std::vector<WalkStep> PlanMovement(const WalkInput& in) {
    Plan p;
    const std::vector<int>& route = in.route;
    // The loop below has no pass for a one-tile route, so the turn toward the target is made here.
    // With an empty route the pawn walks without turning.
    if (route.size() == 1) {
        p.Wait(0.05f);
        p.Face(in.from, in.target);
    }
    // Covers every tile but the last, which the landing below handles through `in.target`. For
    // route {4, 7, 9} it passes 4 and 7, each taking 0.1 + 0.16 = 0.26 s. Writing the test as `i +
    // 1 < size` keeps an empty route from wrapping around, as the unsigned `size - 1` would.
    for (size_t i = 0; i + 1 < route.size(); ++i) {
        p.Light(route[i], 0.2f, 0.1f, false, false);
        p.Pawn(route[i], 0.2f, "movment");
        p.Sound(kSoundStep);
        p.Wait(0.1f);
        p.Pet(route[i], 0.2f, "movment");
        p.Wait(0.16f);
        p.Face(route[i], route[i + 1]);
        p.Stop();
    }
    // A capture wins over a tree when both hold: it picks the clip and the sound, and it alone
    // shakes the camera. The step sprite appears at 0.6 s, just after the 0.5 s glide ends.
    if (in.kick || in.treeTile) {
        p.Light(in.target, 0.6f, 0.5f, true, true);
        p.Pawn(in.target, 0.5f, in.kick ? "high" : "treeSeePlayer");
        p.Wait(0.5f);
        p.Pet(in.target, 0.5f, "high");
        if (in.kick) {
            p.Sound(kSoundCapture);
            p.steps.push_back({.kind = K::Shake});
        } else {
            p.Sound(kSoundLanding);
        }
        p.Sound(kSoundStep);
    } else {
        p.Light(in.target, 0.2f, 0.2f, false, true);
        p.Pawn(in.target, 0.2f, "movment");
        p.Sound(kSoundStep);
        p.Wait(0.1f);
        p.Pet(in.target, 0.2f, "movment");
        p.Wait(0.16f);
        p.Stop();
    }
    if (route.size() >= 2) p.Wait(0.25f);

    if (in.kick) p.Hook(WalkHook::Capture);
    if (in.itemThere) p.Hook(WalkHook::CollectItem);
    p.Hook(WalkHook::Arrive);
    if (in.treeTile) {
        p.Hook(WalkHook::AddMemory);
        p.Wait(0.5f);
        p.Hook(WalkHook::Peek);
        // Without a key tile, Free comes 4.5 s after Peek either way. With a die left the whole
        // wait is here; otherwise 1.0 s passes here and 3.5 s further down, so that PetMarks and
        // HideDice come early.
        p.Wait(in.secondDie ? 4.5f : 1.0f);
        p.Hook(WalkHook::PetMarks);
    }
    if (in.keyTile) {
        p.Wait(1.0f);
        p.Hook(WalkHook::GuessMode);
    }
    // On a key tile neither SecondDie nor HideDice is hooked, even with a die left: GuessMode has
    // just been issued and only Free follows.
    if (in.secondDie && !in.keyTile) {
        p.Hook(WalkHook::SecondDie);
        p.Hook(WalkHook::Free);
    } else {
        if (!in.keyTile) p.Hook(WalkHook::HideDice);
        if (in.treeTile && !in.secondDie) p.Wait(3.5f);
        p.Hook(WalkHook::Free);
    }
    p.Wait(0.5f);
    p.Hook(WalkHook::Idle);
    return p.steps;
}

std::vector<WalkStep> PlanMovementDouble(const WalkInput& in) {
    Plan p;
    const std::vector<int>& route = in.route;
    // Pawn and pet start together here, and the wait equals their glide time, so each tile takes
    // 0.15 s.
    for (size_t i = 0; i + 1 < route.size(); ++i) {
        p.Light(route[i], 0.15f, 0.2f, false, false);
        p.Pawn(route[i], 0.15f, "fastMovment");
        p.Pet(route[i], 0.15f, "fastMovment");
        p.Sound(kSoundStep);
        p.Wait(0.15f);
        p.Face(route[i], route[i + 1]);
        p.Stop(true);
    }
    p.steps.push_back({.kind = K::ZoomOnPawn});
    if (in.treeTile) {
        p.Light(in.target, 0.5f, 0.5f, true, true);
    } else {
        p.Light(in.target, 0.15f, 0.2f, false, true);
    }
    // The pawn's glide ends at 0.8 s and Arrive follows at 1.0 s. The pet sets off at 0.5 s, so
    // its glide still has 0.3 s to run when the hooks start.
    p.Pawn(in.target, 0.8f, "slow");
    p.Wait(0.5f);
    p.Sound(kSoundStep);
    p.Pet(in.target, 0.8f, "slow");
    p.Sound(in.kick ? kSoundCapture : kSoundLanding);
    p.Wait(0.5f);

    // Arrive comes before CollectItem and Capture here, while PlanMovement puts it after both.
    // Hooks with no wait between them run in table order, so the order matters to the actor.
    p.Hook(WalkHook::Arrive);
    if (in.itemThere) p.Hook(WalkHook::CollectItem);
    if (in.kick) p.Hook(WalkHook::Capture);
    if (in.treeTile) {
        p.Hook(WalkHook::AddMemory);
        p.Wait(1.0f);
        p.Hook(WalkHook::Peek);
        p.Wait(3.0f);
        p.Hook(WalkHook::HideDice);
        p.Hook(WalkHook::PetMarks);
        p.Wait(1.0f);
    } else {
        p.Hook(WalkHook::HideDice);
    }
    p.Hook(WalkHook::Free);
    p.Hook(WalkHook::Idle);
    return p.steps;
}

std::vector<WalkStep> PlanBackToHome(const std::vector<int>& path) {
    Plan p;
    p.Sound(kSoundHome);
    // Each tile takes 0.04 s, less than the 0.05 s glide, so the next glide is issued before the
    // last one ends; ten tiles take 0.4 s. An empty path leaves only the sound and PlaceAtStart.
    for (size_t i = 0; i < path.size(); ++i) {
        p.Pawn(path[i], 0.05f, "");
        p.Wait(0.01f);
        p.Pet(path[i], 0.05f, "");
        p.Wait(0.03f);
        if (i + 1 < path.size()) p.Face(path[i], path[i + 1]);
    }
    p.Hook(WalkHook::PlaceAtStart);
    return p.steps;
}

std::vector<WalkStep> PlanRemoteMovement(const RemoteWalkInput& in) {
    Plan p;
    const std::vector<int>& route = in.route;
    const bool kick = in.kickMe || in.kickSeat;
    if (route.size() == 1) p.Face(in.from, in.target);
    for (size_t i = 0; i + 1 < route.size(); ++i) {
        p.Light(route[i], 0.2f, 0.1f, false, false);
        p.Pawn(route[i], 0.2f, "movment");
        p.Sound(kRemoteStep);
        p.Wait(0.1f);
        p.Pet(route[i], 0.2f, "movment");
        p.Wait(0.16f);
        p.Face(route[i], route[i + 1]);
        p.Stop(true);
    }
    if (kick || in.treeTile) {
        p.Light(in.target, 0.6f, 0.5f, true, true);
        p.Pawn(in.target, 0.5f, kick ? "high" : "treeSeePlayer");
        p.Wait(0.5f);
        p.Pet(in.target, 0.5f, "high");
        // Only the capture of the local pawn shakes the camera; the capture sound plays for either
        // kind.
        if (in.kickMe) p.steps.push_back({.kind = K::Shake});
        p.Sound(kick ? kRemoteCapture : kRemoteLanding);
        p.Sound(kRemoteStep);
    } else {
        p.Light(in.target, 0.2f, 0.2f, false, true);
        p.Pawn(in.target, 0.2f, "movment");
        p.Sound(kRemoteStep);
        p.Wait(0.06f);
        p.Pet(in.target, 0.2f, "movment");
        p.Wait(0.2f);
        p.Stop();
    }
    // Unlike in PlanMovement, the captures come after Arrive, a 0.5 s pause and Idle.
    p.Hook(WalkHook::Arrive);
    if (in.itemThere) p.Hook(WalkHook::CollectItem);
    p.Wait(0.5f);
    p.Hook(WalkHook::Idle);
    if (in.kickMe) p.Hook(WalkHook::CaptureOwn);
    if (in.kickSeat) p.Hook(WalkHook::Capture);
    if (in.treeTile) {
        p.Hook(WalkHook::TreeJump);
        p.Wait(3.0f);
    } else if (in.keyTile) {
        p.Wait(1.0f);
        p.Hook(WalkHook::OpponentHint);
    }
    if (in.secondDie) p.Hook(WalkHook::PlayerIdle);
    // The follow-up needs a key tile or a remaining die, and the key goes first: with both, the
    // table ends on BotGuess and SecondDie is left out.
    if (in.botFollowUp && (in.keyTile || in.secondDie)) {
        p.Wait(0.5f);
        p.Hook(in.keyTile ? WalkHook::BotGuess : WalkHook::SecondDie);
    }
    return p.steps;
}

std::vector<WalkStep> PlanRemoteMovementDouble(const RemoteWalkInput& in) {
    Plan p;
    const std::vector<int>& route = in.route;
    for (size_t i = 0; i + 1 < route.size(); ++i) {
        p.Light(route[i], 0.15f, 0.2f, false, false);
        p.Pawn(route[i], 0.15f, "fastMovment");
        p.Sound(kRemoteFastStep);
        p.Wait(0.05f);
        p.Pet(route[i], 0.15f, "fastMovment");
        p.Wait(0.1f);
        p.Face(route[i], route[i + 1]);
        p.Stop();
    }
    if (in.treeTile) {
        p.Light(in.target, 0.5f, 0.5f, true, true);
    } else {
        p.Light(in.target, 0.15f, 0.2f, false, true);
    }
    p.Pawn(in.target, 0.8f, "slow");
    p.Wait(0.5f);
    p.Pet(in.target, 0.8f, "slow");
    p.Sound(kRemoteLanding);
    p.Sound(kRemoteStep);
    p.Wait(0.5f);
    p.Hook(WalkHook::Arrive);
    if (in.itemThere) p.Hook(WalkHook::CollectItem);
    if (in.kickMe || in.kickSeat) p.Sound(kRemoteCapture);
    if (in.kickMe) p.Hook(WalkHook::CaptureOwn);
    if (in.kickSeat) p.Hook(WalkHook::Capture);
    if (in.treeTile) {
        p.Hook(WalkHook::TreeJump);
        p.Wait(3.0f);
    }
    p.Hook(WalkHook::Idle);
    return p.steps;
}

std::vector<WalkStep> PlanSeatBackToHome(const std::vector<int>& path) {
    Plan p;
    p.Sound(kRemoteHome);
    for (size_t i = 0; i < path.size(); ++i) {
        // Turns before gliding, from the tile just left, so the first tile gets no turn.
        if (i > 0) p.Face(path[i - 1], path[i]);
        p.Pawn(path[i], 0.05f, "");
        p.Pet(path[i], 0.05f, "");
        p.Wait(0.04f);
    }
    p.Hook(WalkHook::PlaceAtStart);
    return p.steps;
}

// The plan is taken by value because the routine outlives the call that starts it: a reference to
// a caller's temporary would dangle after the first wait.
engine::Routine PlayWalk(std::vector<WalkStep> plan, WalkActor& actor) {
    for (const WalkStep& s : plan) {
        if (s.kind == K::Wait) {
            co_await engine::WaitForSeconds(s.seconds);
        } else {
            actor.Play(s);
        }
    }
}

int StepFacing(const BoardModel& b, int from, int to) {
    if (!b.Valid(from) || !b.Valid(to)) return 0;
    constexpr std::pair<Direction, int> kOrder[] = {
        {Direction::Right, 1}, {Direction::Left, 2}, {Direction::Up, 3}, {Direction::Down, 4}};
    for (const auto& [d, code] : kOrder) {
        const int n = b[from].Link(d);
        // The link is tested against kNoTile before it is used as an index. Tiles are matched by
        // id, and the order of kOrder settles ties: a tile linked both right and up gives 1.
        if (n != kNoTile && b[n].idPosition == b[to].idPosition) return code;
    }
    return 0;
}

double HookTime(const std::vector<WalkStep>& plan, WalkHook hook) {
    double t = 0;
    for (const WalkStep& s : plan) {
        // Waits are added before the hook test, so the result covers every wait ahead of the hook.
        // For a plain PlanMovement over three tiles, Arrive comes at 0.26 + 0.26 + 0.26 + 0.25 =
        // 1.03 s. A result of 0 means a hook ahead of any wait, which is why absence is -1.
        if (s.kind == K::Wait) t += s.seconds;
        if (s.kind == K::Hook && s.hook == hook) return t;
    }
    return -1;
}

double PlanLength(const std::vector<WalkStep>& plan) {
    double t = 0;
    for (const WalkStep& s : plan) {
        // Glide times are not counted, so movement can outlast this length: PlanSeatBackToHome
        // ends with a 0.05 s glide but waits only 0.04 s.
        if (s.kind == K::Wait) t += s.seconds;
    }
    return t;
}

}  // namespace forest
