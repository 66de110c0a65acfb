#include "testkit/server/StandInServer.h"

namespace testkit {

struct StandInServer::Impl {
    Options options;
};

StandInServer::StandInServer() : StandInServer(Options{}) {}
StandInServer::StandInServer(Options options) : impl_(std::make_unique<Impl>()) {
    impl_->options = std::move(options);
}
StandInServer::~StandInServer() = default;

std::uint16_t StandInServer::Port() const {
    return impl_->options.port;
}
const std::string& StandInServer::Host() const {
    return impl_->options.host;
}
const StandInServer::Options& StandInServer::options() const {
    return impl_->options;
}
void StandInServer::Stop() {}
void StandInServer::SetTokenLifetime(std::chrono::seconds) {}
void StandInServer::SetRefreshTokenLifetime(std::chrono::seconds) {}
void StandInServer::AdvanceClock(std::chrono::seconds) {}
std::int64_t StandInServer::NowUnix() const {
    return 0;
}
void StandInServer::SimulateRestart() {}
std::string StandInServer::CreateDeviceAccount(const std::string&, const std::string&) {
    return {};
}
std::string StandInServer::IssueToken(const std::string&) {
    return {};
}
std::string StandInServer::UserIdByUsername(const std::string&) const {
    return {};
}
std::string StandInServer::UsernameOf(const std::string&) const {
    return {};
}
bool StandInServer::IsOnline(const std::string&) const {
    return false;
}
void StandInServer::SetWallet(const std::string&, const std::string&) {}
void StandInServer::SetMetadata(const std::string&, const std::string&) {}
std::size_t StandInServer::AccountCount() const {
    return 0;
}
void StandInServer::RegisterRpc(const std::string&, RpcHandler) {}
void StandInServer::UnregisterRpc(const std::string&) {}
std::size_t StandInServer::LoadDataSet(const std::string&) {
    return 0;
}
void StandInServer::WriteStorageObject(const std::string&, const std::string&, const std::string&,
                                       const std::string&, int, int) {}
std::optional<std::string> StandInServer::ReadStorageObject(const std::string&, const std::string&,
                                                            const std::string&) const {
    return std::nullopt;
}
std::string StandInServer::SendNotification(const std::string&, int, const std::string&,
                                            const std::string&, bool, const std::string&) {
    return {};
}
void StandInServer::CreateLeaderboard(const std::string&, int, int) {}
void StandInServer::WriteLeaderboardRecord(const std::string&, const std::string&, std::int64_t,
                                           std::int64_t, const std::string&) {}
void StandInServer::CreateTournament(const TournamentSpec&) {}
std::string StandInServer::CreateGroup(const std::string&, const std::string&, bool, int) {
    return {};
}
std::string StandInServer::CreateAuthoritativeMatch(const std::string&) {
    return {};
}
void StandInServer::SetMatchJoinHandler(const std::string&, MatchJoinHandler) {}
void StandInServer::OnMatchState(std::function<void(const MatchStateIn&)>) {}
void StandInServer::OnMatchPresence(std::function<void(const MatchPresenceChange&)>) {}
std::vector<MatchStateIn> StandInServer::MatchStates(const std::string&) const {
    return {};
}
bool StandInServer::WaitForMatchStates(const std::string&, std::size_t,
                                       std::chrono::milliseconds) const {
    return false;
}
std::vector<StandInPresence> StandInServer::MatchMembers(const std::string&) const {
    return {};
}
bool StandInServer::WaitForMatchMembers(const std::string&, std::size_t,
                                        std::chrono::milliseconds) const {
    return false;
}
void StandInServer::SendMatchState(const std::string&, std::int64_t, const std::string&,
                                   const std::vector<std::string>&) {}
void StandInServer::SendMatchStateAs(const std::string&, const std::string&, std::int64_t,
                                     const std::string&, const std::vector<std::string>&) {}
void StandInServer::EndMatch(const std::string&) {}
void StandInServer::FailMatch(const std::string&) {}
void StandInServer::DropConnections() {}
void StandInServer::DropConnections(const std::string&) {}
std::size_t StandInServer::ConnectionCount() const {
    return 0;
}
std::size_t StandInServer::ConnectionCount(const std::string&) const {
    return 0;
}
bool StandInServer::WaitForConnections(std::size_t, std::chrono::milliseconds) const {
    return false;
}
void StandInServer::SetReplyDelay(std::chrono::milliseconds) {}
void StandInServer::RefuseConnects(RefuseMode) {}
void StandInServer::SendMalformedFrame(const std::string&) {}
void StandInServer::SendRawText(const std::string&, const std::string&) {}
void StandInServer::SetKeepAliveEnabled(bool) {}
std::size_t StandInServer::RequestCount(const std::string&) const {
    return 0;
}
std::size_t StandInServer::TotalRequestCount() const {
    return 0;
}
std::size_t StandInServer::SocketMessageCount(const std::string&) const {
    return 0;
}
void StandInServer::ResetCounters() {}

}  // namespace testkit
