#pragma once
// The text forms of call arguments in the hub's call log (`boardCalled`) and its tests.
#include <cstddef>
#include <string>
#include <vector>

namespace forest::calltext {

// "[1,2,3]".
inline std::string Ints(const std::vector<int>& values) {
    std::string out = "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) out += ",";
        out += std::to_string(values[i]);
    }
    return out + "]";
}

}  // namespace forest::calltext
