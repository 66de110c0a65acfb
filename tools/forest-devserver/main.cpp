// Runs the stand-in game server for local play until SIGINT or SIGTERM.
#include <pthread.h>

#include <csignal>
#include <cstdio>

#include <CLI/CLI.hpp>

#include "engine/Log.h"
#include "testkit/server/ChatHandlers.h"
#include "testkit/server/ClanSeed.h"
#include "testkit/server/DevHandlers.h"
#include "testkit/server/GameMaster.h"
#include "testkit/server/GiftHandlers.h"
#include "testkit/server/ItemHandlers.h"
#include "testkit/server/LeaderboardSeed.h"
#include "testkit/server/LiveOpsHandlers.h"
#include "testkit/server/LoadHandlers.h"
#include "testkit/server/OfflineHandlers.h"
#include "testkit/server/PartyHandlers.h"
#include "testkit/server/PurchaseHandlers.h"
#include "testkit/server/SocialHandlers.h"
#include "testkit/server/StandInServer.h"
#include "testkit/server/TournamentHandlers.h"
#include "testkit/server/VipHandlers.h"
#include "testkit/server/VideoHandlers.h"
#include "testkit/server/StatsHandlers.h"
#include "testkit/server/TutorialHandlers.h"
#include "testkit/server/StreamHandlers.h"

int main(int argc, char** argv) {
    testkit::StandInServer::Options options;
    options.port = 7350;
    options.httpKey = "defaulthttpkey";
    options.serverKey = "defaultkey";
    options.dataDir = std::string(FOREST_ASSETS_DIR) + "/devserver";
    options.logRequests = true;
    int tokenLifetime = int(options.tokenLifetime.count());
    int refreshLifetime = int(options.refreshTokenLifetime.count());

    CLI::App app{"Stand-in game server for local play"};
    app.add_option("--port", options.port, "Port on 127.0.0.1")->capture_default_str();
    app.add_option("--http-key", options.httpKey, "Runtime HTTP key for http_key RPC calls");
    app.add_option("--server-key", options.serverKey, "Server key for authentication");
    app.add_option("--data", options.dataDir, "Folder of the default data set")
        ->capture_default_str();
    app.add_option("--token-lifetime", tokenLifetime, "Session token lifetime in seconds")
        ->capture_default_str();
    app.add_option("--refresh-lifetime", refreshLifetime, "Refresh token lifetime in seconds")
        ->capture_default_str();
    bool tutorialDone = false;
    app.add_flag("--tutorial-done", tutorialDone, "New accounts start past the tutorial");
    CLI11_PARSE(app, argc, argv);
    options.tokenLifetime = std::chrono::seconds(tokenLifetime);
    options.refreshTokenLifetime = std::chrono::seconds(refreshLifetime);

    // Block the stop signals before any thread starts, so that only sigwait below sees them.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);

    try {
        testkit::StandInServer server(options);
        testkit::ItemHandlers items(server);          // buying and equipping dice, pets and suits
        testkit::LoadHandlers load(server);           // the load's account RPCs
        testkit::LeaderboardSeed boards(server);      // the game boards and their seeded players
        testkit::PurchaseHandlers purchases(server);  // the store's purchase check
        // Promotion limits; the VIP and promotion grants of the purchase check.
        testkit::VipHandlers vips(server, purchases);
        // Player searches and the moderation account.
        testkit::SocialHandlers social(server);
        testkit::GiftHandlers gifts(server);          // gift timers, wheel, codes and the calendar
        testkit::PartyHandlers parties(server);       // party invitations and member loadouts
        testkit::OfflineHandlers offlineFee(server);  // the offline game's entry fee
        testkit::ChatHandlers chatPacks(server);      // the in-match chat packs
        testkit::TutorialHandlers tutorial(server, tutorialDone ? "finished" : "step1");
        testkit::VideoHandlers videoPage(server);     // the video page's views and claims
        testkit::DevHandlers developer(server);       // the developer RPC check
        testkit::TournamentHandlers tournaments(server);  // the developer tournament RPCs
        testkit::StatsHandlers stats(server);         // the random avatar's check and set
        testkit::LiveOpsHandlers liveOps(server);     // the two events, per player
        testkit::StreamHandlers streams(server);      // the table rooms' streams and counts
        // Plays the online matches: bots, turns and results on a real clock. Made after the
        // handlers its match-end hook reaches, so its timer stops before they go.
        testkit::GameMaster master(server);
        master.AddMatchEndHook([&server, &items](const std::vector<testkit::MatchEndSeat>& seats) {
            testkit::LeaderboardSeed::RecordMatch(server, seats);
            for (const auto& s : seats) items.TakeOneGame(s.userId);  // one use off counted items
        });
        master.AddMatchEndHook([&server](const std::vector<testkit::MatchEndSeat>& seats) {
            testkit::StatsHandlers::RecordMatch(server, seats);  // the account's statistics keys
        });
        master.AddMatchEndHook([&liveOps](const std::vector<testkit::MatchEndSeat>& seats) {
            liveOps.RecordMatch(seats);  // event wins, losses and items
        });
        master.RunRealTimer();
        engine::log().info("stand-in server listening on {}:{} (data {})", server.Host(),
                           server.Port(), options.dataDir);
        testkit::SeedClans(server, options.dataDir + "/clans.json");  // six open clans
        int sig = 0;
        sigwait(&stop, &sig);
        engine::log().info("stand-in server stopping (signal {})", sig);
    } catch (const std::exception& e) {
        engine::log().error("stand-in server failed: {}", e.what());
        return 1;
    }
    return 0;
}
