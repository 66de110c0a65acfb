/*
 * Connects the voice sessions of one process through a shared registry. Sessions hold their own
 * states and participants, while the registry keeps a list of weak members per channel name and
 * writes joins, leaves and speech into each member's session. BeginLogin and BeginConnect set the
 * interim state at once and post the outcome to the main thread; Disconnect and Logout take effect
 * inside the call. A scripted failure waits in the registry until the next attempt takes it.
 */
#include "platform/VoiceService.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/MainThread.h"

namespace platform {

std::string UnsignedVoiceTokens::LoginToken(const VoiceAccountId& account) {
    return "unsigned:login:" + account.name;
}

std::string UnsignedVoiceTokens::ConnectToken(const VoiceAccountId& account,
                                              const VoiceChannelId& channel) {
    return "unsigned:connect:" + account.name + ":" + channel.name;
}

void VoiceParticipant::SetLocalMute(bool muted) {
    // Setting the same value again raises no event.
    if (localMute_ == muted) return;
    localMute_ = muted;
    PropertyChanged.Raise("LocalMute");
}

// --- channel sessions -------------------------------------------------------------------------

void VoiceChannelSession::BeginConnect(bool connectAudio, bool /*connectText*/, bool /*transmit*/,
                                       std::string token, VoiceDone done) {
    audio_ = VoiceConnectionState::Connecting;
    PropertyChanged.Raise("AudioState");
    // The posted job holds only a weak pointer, so a pending connect does not keep a discarded
    // session alive. This relies on the session being owned by a shared_ptr.
    std::weak_ptr<VoiceChannelSession> weak = weak_from_this();
    engine::MainThread::Post([weak, connectAudio, token, done] {
        auto self = weak.lock();
        auto& registry = VoiceRegistry::Shared();
        // Taken before the deletion check, so the token is recorded and a scripted failure used up
        // even when the session is gone. The deletion message then replaces the scripted one.
        auto failure = registry.TakeConnectFailure(token);
        if (!self || self->deleted_) failure = "channel session deleted";
        if (failure) {
            if (self) {
                self->audio_ = VoiceConnectionState::Disconnected;
                self->PropertyChanged.Raise("AudioState");
            }
            if (done) done(failure);
            return;
        }
        // Without audio the session ends Disconnected and joins no channel, yet done still reports
        // success.
        self->audio_ =
            connectAudio ? VoiceConnectionState::Connected : VoiceConnectionState::Disconnected;
        // audio_ is already Connected here, so ParticipantAdded handlers see the new state; the
        // AudioState event follows once the participants are in place.
        if (connectAudio) registry.Connect(self);
        self->PropertyChanged.Raise("AudioState");
        if (done) done(std::nullopt);
    });
}

void VoiceChannelSession::Disconnect() {
    if (audio_ == VoiceConnectionState::Disconnected) return;
    // The registry goes first, so ParticipantRemoving handlers still read the old audio state.
    VoiceRegistry::Shared().Disconnect(*this);
    audio_ = VoiceConnectionState::Disconnected;
    PropertyChanged.Raise("AudioState");
}

// --- login sessions ---------------------------------------------------------------------------

void VoiceLoginSession::SetState(VoiceLoginState state) {
    if (state_ == state) return;
    state_ = state;
    PropertyChanged.Raise("State");
}

void VoiceLoginSession::BeginLogin(std::string token, VoiceDone done) {
    SetState(VoiceLoginState::LoggingIn);
    std::weak_ptr<VoiceLoginSession> weak = weak_from_this();
    engine::MainThread::Post([weak, token, done] {
        auto self = weak.lock();
        // With the session gone, the job ends before it asks the registry: a scripted failure
        // stays for the next login and done is not called.
        if (!self) return;
        auto failure = VoiceRegistry::Shared().TakeLoginFailure(token);
        // A Logout between the call and this job has already moved the state on. The login then
        // counts as cancelled, and SetState raises nothing because the state is LoggedOut already.
        if (self->state_ != VoiceLoginState::LoggingIn) failure = "login cancelled";
        self->SetState(failure ? VoiceLoginState::LoggedOut : VoiceLoginState::LoggedIn);
        if (done) done(failure);
    });
}

std::shared_ptr<VoiceChannelSession> VoiceLoginSession::GetChannelSession(
    const VoiceChannelId& channel) {
    // Both name and type must match, so the same name with another type gets a session of its own.
    for (auto& s : channels_)
        if (s->channel == channel) return s;
    auto made = std::make_shared<VoiceChannelSession>();
    made->channel = channel;
    made->account = account;
    channels_.push_back(made);
    return made;
}

std::vector<std::shared_ptr<VoiceChannelSession>> VoiceLoginSession::ChannelSessions() const {
    return channels_;
}

void VoiceLoginSession::DeleteChannelSession(const VoiceChannelId& channel) {
    auto it = std::find_if(channels_.begin(), channels_.end(),
                           [&](const auto& s) { return s->channel == channel; });
    if (it == channels_.end()) return;
    // This copy keeps the session alive once it is erased from the list. Erasing first means
    // handlers run by Disconnect no longer find it there, and deleted_ makes a connect still in
    // the queue fail.
    auto session = *it;
    channels_.erase(it);
    session->Disconnect();
    session->deleted_ = true;
}

void VoiceLoginSession::Logout() {
    // The list is emptied before any session disconnects, so a handler that asks for or deletes
    // channel sessions cannot disturb the loop.
    auto channels = std::move(channels_);
    channels_.clear();
    for (auto& s : channels) {
        s->Disconnect();
        s->deleted_ = true;
    }
    SetState(VoiceLoginState::LoggedOut);
}

// --- client and service -----------------------------------------------------------------------

std::shared_ptr<VoiceLoginSession> VoiceClient::GetLoginSession(const VoiceAccountId& account) {
    // Sessions are keyed by account name alone: a later call with another displayName returns the
    // existing session with its first account data.
    auto& session = sessions_[account.name];
    if (!session) {
        session = std::make_shared<VoiceLoginSession>();
        session->account = account;
    }
    return session;
}

void VoiceClient::Cleanup() {
    // Moved out first for the same reason as in Logout: handlers may call back into the client.
    auto sessions = std::move(sessions_);
    sessions_.clear();
    for (auto& [name, session] : sessions) session->Logout();
}

engine::Task<void> VoiceService::InitializeAsync() {
    engine::TaskCompletionSource<void> done;
    // The registry is asked when finish runs. From another thread that is later than the call, so
    // a FailInitialize made in between still counts.
    auto finish = [done]() mutable {
        if (VoiceRegistry::Shared().InitializeFails()) {
            done.SetException(std::make_exception_ptr(std::runtime_error("voice service down")));
        } else {
            done.SetResult();
        }
    };
    // On the main thread the answer is there at once: a posted answer that no frame runs (a
    // scene torn down first) would keep the waiting caller alive for ever.
    if (engine::MainThread::IsMainThread()) {
        finish();
    } else {
        engine::MainThread::Post(std::move(finish));
    }
    return done.GetTask();
}

// --- registry ---------------------------------------------------------------------------------

VoiceRegistry& VoiceRegistry::Shared() {
    static VoiceRegistry registry;
    return registry;
}

// Drops memberships, scripted failures and tokens in one assignment. Sessions are not told: they
// raise no event and keep their participants and states.
void VoiceRegistry::Reset() {
    *this = VoiceRegistry();
}

std::optional<std::string> VoiceRegistry::TakeLoginFailure(const std::string& token) {
    lastLoginToken_ = token;
    // The exchange clears the failure as it is read, so one FailNextLogin fails one login.
    return std::exchange(loginFailure_, std::nullopt);
}

std::optional<std::string> VoiceRegistry::TakeConnectFailure(const std::string& token) {
    lastConnectToken_ = token;
    return std::exchange(connectFailure_, std::nullopt);
}

void VoiceRegistry::Add(VoiceChannelSession& session, const Member& member) {
    auto p = std::make_shared<VoiceParticipant>();
    p->key = member.account.name;
    p->account = member.account;
    // Compared by account name, so the participant that stands for the session's own account is
    // marked as self.
    p->isSelf = member.account.name == session.account.name;
    p->channelSession = &session;
    p->inAudio_ = member.inAudio;
    p->speech_ = member.speaking;
    // Stored before the event, so a handler can look the participant up by its key. An earlier
    // participant with the same key is replaced by a new object.
    session.participants_[p->key] = p;
    session.ParticipantAdded.Raise(p->key);
}

void VoiceRegistry::Remove(VoiceChannelSession& session, const std::string& key) {
    if (!session.participants_.count(key)) return;
    // Raised while the participant is still in the map, so handlers can read it one last time. An
    // unknown key has already returned without an event.
    session.ParticipantRemoving.Raise(key);
    session.participants_.erase(key);
}

void VoiceRegistry::Connect(const std::shared_ptr<VoiceChannelSession>& session) {
    auto& members = channels_[session->channel.name];
    std::erase_if(members, [](const Member& m) { return m.session.expired(); });
    const Member joining{session, session->account};
    // The joiner is added before the loop so that it also receives itself. If A is in the channel
    // and B joins, B gets A and B, and A gets B.
    members.push_back(joining);
    for (const auto& m : members) {
        auto other = m.session.lock();
        if (!other) continue;
        Add(*session, m);
        if (other != session) Add(*other, joining);
    }
}

void VoiceRegistry::Disconnect(VoiceChannelSession& session) {
    auto it = channels_.find(session.channel.name);
    if (it == channels_.end()) return;
    auto& members = it->second;
    // The leaving session is taken off the list first, so the next loop reaches only the others.
    // If B leaves A, A loses B, then B loses both A and B.
    std::erase_if(members, [&](const Member& m) {
        auto s = m.session.lock();
        return !s || s.get() == &session;
    });
    for (const auto& m : members)
        if (auto other = m.session.lock()) Remove(*other, session.account.name);
    // Keys are copied because Remove erases from the map that would otherwise be walked.
    std::vector<std::string> keys;
    for (const auto& [key, p] : session.participants_) keys.push_back(key);
    for (const auto& key : keys) Remove(session, key);
}

void VoiceRegistry::SetSpeaking(const std::string& accountName, bool speaking) {
    for (auto& [name, members] : channels_) {
        for (auto& m : members) {
            // The member record is kept up to date as well, because Add copies it into the
            // participants of sessions that join later. An account in no channel has no record, so
            // the call leaves nothing behind for it.
            if (m.account.name == accountName) m.speaking = speaking;
            auto s = m.session.lock();
            if (!s) continue;
            auto p = s->participants_.find(accountName);
            // Sessions that already show this value raise no events.
            if (p == s->participants_.end() || p->second->speech_ == speaking) continue;
            p->second->speech_ = speaking;
            p->second->PropertyChanged.Raise("SpeechDetected");
            s->ParticipantUpdated.Raise(accountName);
        }
    }
}

void VoiceRegistry::SetInAudio(const std::string& accountName, bool inAudio) {
    for (auto& [name, members] : channels_) {
        for (auto& m : members) {
            // Works as in SetSpeaking: the record serves later joiners, the participants serve
            // sessions already connected.
            if (m.account.name == accountName) m.inAudio = inAudio;
            auto s = m.session.lock();
            if (!s) continue;
            auto p = s->participants_.find(accountName);
            if (p == s->participants_.end() || p->second->inAudio_ == inAudio) continue;
            p->second->inAudio_ = inAudio;
            p->second->PropertyChanged.Raise("InAudio");
            s->ParticipantUpdated.Raise(accountName);
        }
    }
}

void VoiceRegistry::Drop(const std::string& accountName) {
    // Collected first because each Disconnect erases from the member lists being walked here.
    std::vector<std::shared_ptr<VoiceChannelSession>> dropped;
    for (auto& [name, members] : channels_)
        for (auto& m : members)
            if (auto s = m.session.lock(); s && m.account.name == accountName) dropped.push_back(s);
    for (auto& s : dropped) s->Disconnect();
}

std::vector<std::string> VoiceRegistry::Members(const std::string& channelName) const {
    std::vector<std::string> names;
    const auto it = channels_.find(channelName);
    if (it == channels_.end()) return names;
    for (const auto& m : it->second)
        if (!m.session.expired()) names.push_back(m.account.name);
    return names;
}

}  // namespace platform
