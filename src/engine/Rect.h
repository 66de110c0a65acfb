/*
 * Keeps one corner and a size and derives the other edges on demand, so changing x or y moves the
 * whole rectangle.
 */
#pragma once
// An axis-aligned rectangle: position of its minimum corner and its size.
#include <algorithm>

#include "engine/Vector2.h"

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    static Rect MinMax(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width / 2, y + height / 2}; }
    // Edges count as inside. Sorting them first lets a negative size work: x = 10 with width -4
    // covers 6 to 10.
    bool Contains(Vector2 p) const {
        return p.x >= std::min(x, x + width) && p.x <= std::max(x, x + width) &&
               p.y >= std::min(y, y + height) && p.y <= std::max(y, y + height);
    }
    // Strict comparisons: spans 0 to 2 and 2 to 4 only touch, so they do not overlap, although
    // Contains accepts 2 in both.
    bool Overlaps(const Rect& o) const {
        return xMax() > o.xMin() && xMin() < o.xMax() && yMax() > o.yMin() && yMin() < o.yMax();
    }
    bool operator==(const Rect&) const = default;
};

}  // namespace engine
