#pragma once
// A request to the realtime socket's matchmaker.
#include <map>
#include <string>

namespace forest {

struct MatchmakingParams {
    std::string query = "*";
    int minUserCount = 2;
    int maxUserCount = 2;
    std::map<std::string, std::string> stringProperties;
    std::map<std::string, double> numericProperties;
};

}  // namespace forest
