// The server data fetchers of the session manager, and the server-address setter.
#include "core/NakamaSessionManager.h"

#include <gtest/gtest.h>

#include <string>

#include "Loopback.h"

namespace forest {
namespace {

TEST(SessionSetIp, TakenOnlyWithoutALiveSession) {
    loopback::Loopback w;
    w.Connect();
    w.session->SetIp("10.0.0.8");
    EXPECT_EQ(NakamaSessionManager::serverAdress, "");
    w.session->Session.reset();
    w.session->SetIp("10.0.0.7");
    EXPECT_EQ(NakamaSessionManager::serverAdress, "10.0.0.7");
    NakamaSessionManager::serverAdress.clear();
}

}  // namespace
}  // namespace forest
