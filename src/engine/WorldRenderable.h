#pragma once
// What the world pass draws: sprites, world-space labels, particles. Drawn by sorting order,
// then distance to the camera (farther first), then creation.
#include <cstdint>

namespace engine {

class RenderContext;

class WorldRenderable {
  public:
    WorldRenderable();
    virtual ~WorldRenderable();
    WorldRenderable(const WorldRenderable&) = delete;
    WorldRenderable& operator=(const WorldRenderable&) = delete;
    virtual int worldSortingOrder() const = 0;
    virtual void RenderWorld(RenderContext& ctx) = 0;
    std::uint64_t creationOrder() const { return creationOrder_; }

  private:
    std::uint64_t creationOrder_;
};

}  // namespace engine
