/*
 * Turns a sprite or plain colour into triangles for the renderer. Render fits the rectangle to the
 * sprite's aspect if asked, then builds one of three shapes: nine slices, a quad that may be cut
 * short, or a radial fan. Points are worked out in local space and go through the Transform and
 * the context to the screen. The setters for sprite and fill bump the draw state epoch, so a frame
 * is not repeated with old values.
 */
#include "engine/Image.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "engine/AssetCatalogue.h"
#include "engine/RectTransform.h"
#include "engine/RenderContext.h"
#include "engine/Transform.h"

namespace engine {

void Image::SetSpriteAddress(const std::string& address) {
    SetSprite(AssetCatalogue::LoadSprite(address));
}

void Image::SetFillAmount(float v) {
    fillAmount_ = std::clamp(v, 0.0f, 1.0f);
    detail::DrawStateChanged();
}

void Image::SetNativeSize() {
    // Without a sprite the rectangle keeps its present size.
    if (!sprite_) return;
    auto* rt = rectTransform();
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, sprite_->width);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, sprite_->height);
}

float Image::preferredWidth() const {
    return sprite_ ? sprite_->width : 0;
}
float Image::preferredHeight() const {
    return sprite_ ? sprite_->height : 0;
}

namespace {

// A point on the rectangle's border in direction `angle` (radians, 0 = up, clockwise).
Vector2 BorderPoint(const Rect& r, float angle) {
    const Vector2 c = r.center();
    const float dx = std::sin(angle), dy = std::cos(angle);
    const float hx = r.width / 2, hy = r.height / 2;
    // Finds how far the ray travels before it meets a vertical and a horizontal edge; the shorter
    // distance is the border. For a 100 by 50 rectangle at 45 degrees these are about 70.7 and
    // 35.4, so the point lies 25 right of and 25 above the centre. An axis the ray hardly moves
    // along is skipped to avoid dividing by nearly zero.
    float t = 1e9f;
    if (std::fabs(dx) > 1e-6f) t = std::min(t, hx / std::fabs(dx));
    if (std::fabs(dy) > 1e-6f) t = std::min(t, hy / std::fabs(dy));
    return {c.x + dx * t, c.y + dy * t};
}

// Nine quads: corners at their pixel size, edges stretched one way, the middle both ways. Margins
// wider than the rectangle shrink together so opposite ones meet without overlapping.
void AppendSliced(std::vector<Vertex>& v, const Rect& r, const Sprite& s, Color tint,
                  const std::function<Vector2(Vector2)>& toScreen) {
    const SpriteBorder& b = s.border;
    // With left and right margins of 30 in a width of 40, the factor is 2/3: each margin becomes
    // 20 and the middle column has no width left.
    const float kx = b.left + b.right > r.width ? r.width / (b.left + b.right) : 1.0f;
    const float ky = b.bottom + b.top > r.height ? r.height / (b.bottom + b.top) : 1.0f;
    const float xs[4] = {r.xMin(), r.xMin() + b.left * kx, r.xMax() - b.right * kx, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + b.bottom * ky, r.yMax() - b.top * ky, r.yMax()};
    // Texture cuts use the unshrunk border, so a squeezed corner still shows its whole artwork.
    const float us[4] = {0, b.left / s.width, 1 - b.right / s.width, 1};
    const float vs[4] = {0, b.bottom / s.height, 1 - b.top / s.height, 1};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            // Cells without area, from a zero margin or a collapsed middle, add no triangles.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            auto at = [&](int x, int y) {
                return Vertex{toScreen({xs[x], ys[y]}), tint, {us[x], vs[y]}};
            };
            const Vertex bl = at(i, j), tl = at(i, j + 1), tr = at(i + 1, j + 1), br = at(i + 1, j);
            v.insert(v.end(), {bl, tl, tr, bl, tr, br});
        }
    }
}

}  // namespace

void Image::Render(RenderContext& ctx, float alpha) {
    Rect r = rectTransform()->rect();
    if (preserveAspect && sprite_ && sprite_->width > 0 && sprite_->height > 0) {
        const float aspect = sprite_->width / sprite_->height;
        // A 200 by 100 sprite has aspect 2. In a 300 by 100 rectangle the width is cut to 200 and
        // centred; in a 100 by 100 one the height is cut to 50 and centred.
        if (r.width / r.height > aspect) {
            const float w = r.height * aspect;
            r = Rect(r.center().x - w / 2, r.y, w, r.height);
        } else {
            const float h = r.width / aspect;
            r = Rect(r.x, r.center().y - h / 2, r.width, h);
        }
    }
    Color tint = color();
    tint.a *= alpha;
    // Besides skipping invisible images, this keeps the texture coordinates below from dividing by
    // a zero width or height.
    if (tint.a <= 0.0f || r.width == 0 || r.height == 0) return;
    Transform* t = transform();
    auto vert = [&](Vector2 local) {
        // Coordinates are relative to the whole rectangle r, not to the filled part, so a partial
        // fill uncovers the sprite instead of squashing it.
        const Vector2 uv{(local.x - r.x) / r.width, (local.y - r.y) / r.height};
        return Vertex{ctx.ToScreen(t->TransformPoint({local.x, local.y, 0})), tint, uv};
    };
    static std::vector<Vertex> v;  // kept between frames: no allocation per draw
    v.clear();
    if (type == Type::Sliced && sprite_ && !sprite_->IsShape() && sprite_->border.Any()) {
        AppendSliced(v, rectTransform()->rect(), *sprite_, tint, [&](Vector2 local) {
            return ctx.ToScreen(t->TransformPoint({local.x, local.y, 0}));
        });
        ctx.renderer().DrawTriangles(sprite_.get(), v);
        return;
    }
    // A full fill is drawn as a plain quad whatever its method, so the fan handles only amounts
    // between 0 and 1.
    const bool filled = type == Type::Filled && fillAmount_ < 1.0f;
    if (filled && fillAmount_ <= 0.0f) return;
    if (!filled || fillMethod != FillMethod::Radial360) {
        Rect q = r;
        if (filled && fillMethod == FillMethod::Horizontal) {
            q.width = r.width * fillAmount_;
            // Filling from the right keeps the right edge fixed: at width 200 and amount 0.25 the
            // quad is 50 wide and shows the sprite from u 0.75 to 1.
            if (fillOrigin == 1) q.x = r.xMax() - q.width;
        } else if (filled && fillMethod == FillMethod::Vertical) {
            q.height = r.height * fillAmount_;
            if (fillOrigin == 1) q.y = r.yMax() - q.height;
        }
        const Vertex bl = vert({q.xMin(), q.yMin()}), tl = vert({q.xMin(), q.yMax()}),
                     tr = vert({q.xMax(), q.yMax()}), br = vert({q.xMax(), q.yMin()});
        v = {bl, tl, tr, bl, tr, br};
    } else {
        // Radial fill from the top, clockwise unless set otherwise.
        constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
        // A whole turn would take 48 steps, and smaller amounts take proportionally fewer: 0.25
        // gives 12 steps of 7.5 degrees. Tiny amounts still get two.
        const int steps = std::max(2, static_cast<int>(std::ceil(fillAmount_ * 48)));
        const Vertex center = vert(r.center());
        for (int i = 0; i < steps; ++i) {
            float a0 = kTwoPi * fillAmount_ * static_cast<float>(i) / static_cast<float>(steps);
            float a1 = kTwoPi * fillAmount_ * static_cast<float>(i + 1) / static_cast<float>(steps);
            // BorderPoint measures clockwise from the top, so negated angles sweep the other way
            // from the same start.
            if (!fillClockwise) {
                a0 = -a0;
                a1 = -a1;
            }
            // Each step is one triangle from the centre to two border points; its end angle is the
            // next step's start, so the fan has no gaps.
            v.push_back(center);
            v.push_back(vert(BorderPoint(r, a0)));
            v.push_back(vert(BorderPoint(r, a1)));
        }
    }
    ctx.renderer().DrawTriangles(sprite_.get(), v);
}

}  // namespace engine
