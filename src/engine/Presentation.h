#pragma once
// The presentation layer's frame stages: input sampling and pointer events, tweens, animations
// (animators, clips, particles, audio), and the layout and render passes. Install registers them
// with the frame loop; an engine reset drops them, and the next EnsureInstalled (called when
// tweens, canvases, animators and the like are made) registers them again. Main thread only.
namespace engine {

class Canvas;
class RenderContext;
class Renderer;

class Presentation {
  public:
    static void Install();
    static void EnsureInstalled();
    static bool IsInstalled();

    // Places canvases for the screen and camera, then runs fitters and layout groups.
    static void LayoutPass();
    // Draws the world (by sorting order, camera distance, creation) and then the canvases.
    static void RenderFrame(Renderer& renderer);

  private:
    static void DrawCanvas(Canvas& canvas, RenderContext& ctx, Renderer& renderer);
};

}  // namespace engine
