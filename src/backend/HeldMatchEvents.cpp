/*
 * Queues match events per match id while a join that may concern them is in flight. BeginJoin
 * counts the join, Hold queues what arrives meanwhile, EndJoin marks the joined match releasable
 * or discards what nobody waits for, and Release hands the rest out. Each BeginJoin needs one
 * EndJoin with the same target, or the counts stay raised and events go on being held.
 */
#include "backend/HeldMatchEvents.h"

namespace backend {

void HeldMatchEvents::BeginJoin(const MatchJoinTarget& target) {
    if (target.by == MatchJoinTarget::By::Token) {
        ++tokenJoins_;
    } else {
        ++joining_[target.matchId];
    }
}

void HeldMatchEvents::EndJoin(const MatchJoinTarget& target, const std::string& joinedMatchId,
                              Clock::time_point now) {
    if (!joinedMatchId.empty()) joined_.insert(joinedMatchId);
    if (target.by == MatchJoinTarget::By::Token) {
        if (tokenJoins_ > 0) --tokenJoins_;
    } else if (auto it = joining_.find(target.matchId); it != joining_.end() && --it->second <= 0) {
        joining_.erase(it);
    }
    if (!joinedMatchId.empty()) {
        if (auto it = held_.find(joinedMatchId); it != held_.end()) {
            it->second.releasable = true;
            it->second.deadline = now + timeout_;
        }
    }
    // Events of a failed join that no other join still waits for.
    for (auto it = held_.begin(); it != held_.end();) {
        if (!it->second.releasable && !Covered(it->first)) {
            it = held_.erase(it);
        } else {
            ++it;
        }
    }
}

// A token join may lead to any match, so it covers every id not yet joined.
bool HeldMatchEvents::Covered(const std::string& matchId) const {
    return joining_.count(matchId) > 0 || (tokenJoins_ > 0 && joined_.count(matchId) == 0);
}

bool HeldMatchEvents::Hold(const std::string& matchId, Event event) {
    auto it = held_.find(matchId);
    // An existing queue takes the event even when no join covers it any more; raising it directly
    // would overtake the earlier ones.
    if (it == held_.end()) {
        if (!Covered(matchId)) return false;
        it = held_.emplace(matchId, Held{}).first;
    }
    it->second.events.push_back(std::move(event));
    return true;
}

HeldMatchEvents::Released HeldMatchEvents::Release(bool listening, Clock::time_point now) {
    Released out;
    for (auto it = held_.begin(); it != held_.end();) {
        if (!it->second.releasable) {
            ++it;
        } else if (listening) {
            for (auto& e : it->second.events) out.events.push_back(std::move(e));
            it = held_.erase(it);
        } else if (now >= it->second.deadline) {
            out.dropped += it->second.events.size();
            it = held_.erase(it);
        } else {
            out.waiting = true;
            ++it;
        }
    }
    return out;
}

void HeldMatchEvents::Clear() {
    held_.clear();
}

}  // namespace backend
