#include "core/StreamNakama.h"

#include "engine/Log.h"

namespace forest {

void StreamNakama::Join(const std::string& name) {
    engine::log().info("join stream {}", name);
    joined.push_back(name);
}

}  // namespace forest
