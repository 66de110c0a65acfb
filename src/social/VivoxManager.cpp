/*
 * Runs party voice from sign-in to logout. Login starts the sign-in and returns; the session's
 * change to LoggedIn then makes OnLoginState join the channel named after the party. JoinChannel
 * watches that channel, whose participant keys are turned into participants and raised as this
 * class's own events, which RosterManager listens to. `channel_` is the one channel watched:
 * Unwatch clears it, and the channel handlers do nothing while it is null. Logout undoes this and
 * initialises the service again.
 */
#include "social/VivoxManager.h"

#include <exception>
#include <utility>

#include "engine/Log.h"
#include "platform/VoicePermissions.h"
#include "social/PartyManager.h"
#include "social/RosterManager.h"

namespace forest {

void VivoxManager::SetTokenSource(std::shared_ptr<platform::VoiceTokenSource> tokens) {
    tokens_ = tokens ? std::move(tokens) : std::make_shared<platform::UnsignedVoiceTokens>();
}

PartyManager* VivoxManager::Party() const {
    if (auto* own = party.TryGet()) return own;
    return PartyManager::Instance();
}

RosterManager* VivoxManager::Roster() const {
    if (auto* own = roster.TryGet()) return own;
    return RosterManager::Instance();
}

void VivoxManager::Start() {
    ready_ = Initialize();
}

engine::Task<void> VivoxManager::Initialize() {
    try {
        co_await platform::VoiceService::InitializeAsync();
        client_.Initialize();
    } catch (const std::exception& e) {
        // A standard exception is logged and not passed on, so `ready_` completes normally in that
        // case too.
        engine::log().warn("voice: service not initialised: {}", e.what());
    }
}

void VivoxManager::OnDestroy() {
    Unwatch();
    if (LoginSession) LoginSession->PropertyChanged.Remove(loginToken_);
    // Quitting: the voice client is cleaned up and, when there is one, uninitialised.
    client_.Cleanup();
    if (client_.Initialized()) client_.Uninitialize();
    Singleton::OnDestroy();
}

void VivoxManager::Login(const std::string& displayName) {
    // The token belongs to the old session's event, so it is removed before `LoginSession` is
    // replaced.
    if (LoginSession) LoginSession->PropertyChanged.Remove(loginToken_);
    m_Account = {displayName, displayName};
    LoginSession = client_.GetLoginSession(m_Account);
    // Subscribed before BeginLogin, so the change to LoggedIn, which starts the join, can't be
    // missed.
    loginToken_ = LoginSession->PropertyChanged.Add(
        this, [this](const std::string& property) { OnLoginState(property); });
    // This copy keeps the session alive through the call even if a handler replaces
    // `LoginSession`.
    auto session = LoginSession;
    session->BeginLogin(tokens_->LoginToken(m_Account), [](std::optional<std::string> error) {
        if (error) engine::log().error("voice: login failed: {}", *error);
    });
}

void VivoxManager::OnLoginState(const std::string& property) {
    if (property != "State" || !LoginSession) return;
    if (LoginSession->State() != platform::VoiceLoginState::LoggedIn) return;
    PartyManager* core = Party();
    JoinChannel(core ? core->lastParty : std::string{}, platform::VoiceChannelType::NonPositional,
                true, false, true);
}

void VivoxManager::JoinChannel(const std::string& channelName,
                               platform::VoiceChannelType channelType, bool connectAudio,
                               bool connectText, bool transmissionSwitch) {
    if (!LoginSession || LoginSession->State() != platform::VoiceLoginState::LoggedIn) {
        engine::log().error("Can't join a channel when not logged in.");
        return;
    }
    const platform::VoiceChannelId id{channelName, channelType};
    auto channel = LoginSession->GetChannelSession(id);
    // The watch and the roster come before the connect, so participants that appear while
    // connecting already find their listeners.
    Watch(channel);
    if (RosterManager* r = Roster()) r->StartRosterManager(*this);
    channel->BeginConnect(connectAudio, connectText, transmissionSwitch,
                          tokens_->ConnectToken(m_Account, id),
                          [](std::optional<std::string> error) {
                              if (error)
                                  engine::log().error("Could not connect to channel: {}", *error);
                          });
    PartyManager* core = Party();
    if (!core) return;
    // Without waiting for the connect: a rejoin binds the seats' indicators now.
    if (core->joinAfterDis) {
        for (auto& ref : core->avatarParty) {
            auto* slot = ref.TryGet();
            if (auto* item = slot ? slot->rosterItem.TryGet() : nullptr) item->SetRosterInGame();
        }
        // The flag stands for one rejoin; left set, it would bind the indicators again at the next
        // join.
        core->joinAfterDis = false;
    }
    if (auto* b = core->voiceButton.TryGet()) b->SetActive(true);
    if (auto* b = core->voiceButton2.TryGet()) b->SetActive(true);
}

void VivoxManager::Watch(const std::shared_ptr<platform::VoiceChannelSession>& channel) {
    // The three tokens are overwritten below, so the former channel's handlers must go first.
    Unwatch();
    channel_ = channel;
    propertyToken_ = channel_->PropertyChanged.Add(
        this, [this](const std::string& property) { OnChannelProperty(property); });
    addedToken_ = channel_->ParticipantAdded.Add(
        this, [this](const std::string& key) { OnParticipantAdded(key); });
    removingToken_ = channel_->ParticipantRemoving.Add(
        this, [this](const std::string& key) { OnParticipantRemoving(key); });
}

void VivoxManager::Unwatch() {
    if (!channel_) return;
    channel_->PropertyChanged.Remove(propertyToken_);
    channel_->ParticipantAdded.Remove(addedToken_);
    channel_->ParticipantRemoving.Remove(removingToken_);
    channel_.reset();
}

void VivoxManager::OnParticipantAdded(const std::string& key) {
    if (!channel_) return;
    const auto& participants = channel_->Participants();
    const auto it = participants.find(key);
    if (it == participants.end() || !it->second) return;
    const auto participant = it->second;
    OnParticipantAddedEvent.Raise(participant->account.name, channel_->channel, participant);
}

void VivoxManager::OnParticipantRemoving(const std::string& key) {
    if (!channel_) return;
    const auto& participants = channel_->Participants();
    const auto it = participants.find(key);
    if (it == participants.end() || !it->second) return;
    const auto participant = it->second;
    // Copied, not referenced: Unwatch below clears `channel_`, and the id is still needed for the
    // delete and the event.
    const platform::VoiceChannelId channel = channel_->channel;
    // The own participant going means the channel is over for this player, so its session is
    // deleted as well. A later OnChannelProperty then finds `channel_` null and doesn't delete it
    // a second time.
    if (participant->isSelf) {
        Unwatch();
        if (LoginSession) LoginSession->DeleteChannelSession(channel);
    }
    OnParticipantRemovedEvent.Raise(participant->account.name, channel, participant);
}

void VivoxManager::OnChannelProperty(const std::string& property) {
    if (!channel_ || (property != "AudioState" && property != "TextState")) return;
    using platform::VoiceConnectionState;
    // Both parts must be down: with audio Disconnected but text still connected nothing happens,
    // and the session is deleted when text follows.
    if (channel_->AudioState() != VoiceConnectionState::Disconnected ||
        channel_->TextState() != VoiceConnectionState::Disconnected)
        return;
    const platform::VoiceChannelId channel = channel_->channel;
    Unwatch();
    if (LoginSession) LoginSession->DeleteChannelSession(channel);
}

void VivoxManager::SpeakToVivox() {
    // A grant is remembered and ends the checks. A first call without the permission only asks for
    // it; a later call, such as the next MuteMe, finds the grant and sets the flag.
    if (Permissions) return;
    if (platform::RuntimePermissions::IsGranted(platform::RuntimePermissions::kRecordAudio)) {
        Permissions = true;
    } else {
        platform::RuntimePermissions::Request(platform::RuntimePermissions::kRecordAudio);
    }
}

void VivoxManager::UnSpeakToVivox() {
    if (auto* alert = alertVoice.TryGet()) alert->SetActive(false);
    client_.AudioInputDevices().muted = true;
}

void VivoxManager::Logout() {
    RosterManager* r = Roster();
    // Listening stops before the items are cleared, so no participant event can fill an item again
    // during the logout.
    if (r) r->DisableRoster();
    // The removals of this channel are no longer seen: free every item for the next party.
    if (PartyManager* core = Party()) {
        for (auto& ref : core->avatarParty) {
            auto* slot = ref.TryGet();
            if (auto* item = slot ? slot->rosterItem.TryGet() : nullptr) item->ClearVoice();
        }
    }
    if (auto* own = r ? r->myRoster.TryGet() : nullptr) own->ClearVoice();
    Unwatch();
    if (LoginSession) {
        LoginSession->PropertyChanged.Remove(loginToken_);
        LoginSession->Logout();
    }
    client_.Cleanup();
    if (client_.Initialized()) client_.Uninitialize();
    // The client has just been shut down, so it is started again for the next Login.
    ready_ = Initialize();
}

std::vector<std::shared_ptr<platform::VoiceChannelSession>> VivoxManager::ActiveChannels() const {
    // Before a first login there are no channels, and a caller's loop simply does nothing.
    if (!LoginSession) return {};
    return LoginSession->ChannelSessions();
}

}  // namespace forest
