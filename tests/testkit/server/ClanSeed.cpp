/*
 * Fills the server with clans read from a JSON list. For each entry the founder's account is made
 * and used to create the group, then every listed member gets an account, a token and one HTTP
 * join request to the server's own port. The server must therefore already be listening. Trouble
 * inside one clan is logged and the loop goes on with the next.
 */
#include "testkit/server/ClanSeed.h"

#include <fstream>
#include <utility>

#include <boost/asio.hpp>
#include <boost/beast.hpp>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "testkit/server/StandInServer.h"

namespace testkit {
namespace {

namespace http = boost::beast::http;

// A join over the server's HTTP API, so membership follows the same rules as a client's.
int Join(const StandInServer& server, const std::string& token, const std::string& groupId) {
    boost::asio::io_context io;
    boost::asio::ip::tcp::socket socket(io);
    socket.connect({boost::asio::ip::make_address("127.0.0.1"), server.Port()});
    http::request<http::string_body> req(http::verb::post, "/v2/group/" + groupId + "/join", 11);
    req.set(http::field::host, "127.0.0.1");
    req.set(http::field::authorization, "Bearer " + token);
    // Sets the Content-Length for the empty body, so the server knows where the POST ends.
    req.prepare_payload();
    http::write(socket, req);
    boost::beast::flat_buffer buffer;
    http::response<http::string_body> res;
    http::read(socket, buffer, res);
    boost::system::error_code ec;
    // The reply is already read, so an error from closing is dropped here rather than thrown.
    socket.shutdown(boost::asio::ip::tcp::socket::shutdown_both, ec);
    return int(res.result_int());
}

// The device id depends on the username alone, so a name listed in two clans asks for the same
// account both times.
std::string Account(StandInServer& server, const std::string& username) {
    return server.CreateDeviceAccount("clan-seed-" + username, username);
}

}  // namespace

std::size_t SeedClans(StandInServer& server, const std::string& file) {
    std::ifstream in(file);
    // With exceptions off, a missing file or bad JSON gives a discarded value, which fails the
    // array check below.
    const auto clans = nlohmann::json::parse(in, nullptr, false);
    if (!clans.is_array()) {
        engine::log().warn("clan seed: {} is missing or not a list", file);
        return 0;
    }
    std::size_t made = 0;
    for (const auto& clan : clans) {
        const std::string name = clan.value("name", "");
        const std::string founder = clan.value("founder", "");
        if (name.empty() || founder.empty()) continue;
        try {
            const std::string groupId = server.CreateGroup(Account(server, founder), name, true);
            for (const auto& member : clan.value("members", nlohmann::json::array())) {
                if (!member.is_string()) continue;
                const int status = Join(
                    server, server.IssueToken(Account(server, member.get<std::string>())), groupId);
                if (status != 200) engine::log().warn("clan seed: join {} -> {}", name, status);
            }
            // Reached only when nothing threw: a refused join is logged and the clan still counts,
            // while a failed connection skips the count.
            ++made;
        } catch (const std::exception& e) {
            engine::log().warn("clan seed: {}: {}", name, e.what());
        }
    }
    return made;
}

}  // namespace testkit
