"""Drawing helpers shared by every sprite: palette, outlines, the top-left light, shapes.

All sizes are in sprite pixels. Each helper leaves the cairo context as it found it.
"""
import math

import cairo

# Palette: a forest at dusk. Names are what ART.md lists.
INK = "#17201d"  # every outline
NIGHT = "#1c2638"
DUSK = "#2c3a56"
DUSK_VIOLET = "#4a3d63"
PINE_DARK = "#173325"
PINE = "#24503a"
MOSS = "#3f7a4a"
LEAF = "#6aa85a"
LEAF_LIGHT = "#a6d07a"
BARK = "#5a3b26"
BARK_LIGHT = "#8a6040"
EARTH = "#8c6b47"
EARTH_LIGHT = "#c29c6a"
SAND = "#e5c993"
GOLD = "#f2c14e"
GOLD_DARK = "#b07d1e"
AMBER = "#e8913a"
EMBER = "#d2553a"
ROSE = "#d9687a"
LILAC = "#9b86d1"
SKY = "#6fa6d6"
ICE = "#cfe7f2"
PAPER = "#f3e8cf"
STONE = "#8d8f93"
STONE_LIGHT = "#c2c5c8"
WHITE = "#ffffff"

# The six seat colours, by colour name.
SEATS = {
    "Red": "#d94b3d",
    "Blue": "#3f7fd9",
    "Yellow": "#f0c330",
    "Green": "#4fb35a",
    "Purple": "#9a5bd1",
    "Black": "#3a3d47",
}


def rgb(hex_colour, alpha=1.0):
    h = hex_colour.lstrip("#")
    return (int(h[0:2], 16) / 255, int(h[2:4], 16) / 255, int(h[4:6], 16) / 255, alpha)


def mix(a, b, t):
    ca, cb = rgb(a), rgb(b)
    return "#%02x%02x%02x" % tuple(round((ca[i] * (1 - t) + cb[i] * t) * 255) for i in range(3))


def lighter(c, t=0.35):
    return mix(c, WHITE, t)


def darker(c, t=0.35):
    return mix(c, "#000000", t)


def outline_width(size):
    """Outline thickness for a sprite whose short side is `size` pixels."""
    return max(1.5, size / 36)


def rounded_rect(ctx, x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    ctx.close_path()


def ellipse(ctx, cx, cy, rx, ry):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(rx, ry)
    ctx.new_sub_path()
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()


def polygon(ctx, points):
    ctx.move_to(*points[0])
    for p in points[1:]:
        ctx.line_to(*p)
    ctx.close_path()


def star_points(cx, cy, r_out, r_in, n=5, turn=-math.pi / 2):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = turn + i * math.pi / n
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def lit_fill(ctx, colour, x0, y0, x1, y1, light=0.28, shade=0.25):
    """Fills the current path with `colour`, lighter towards the top-left corner of the box."""
    g = cairo.LinearGradient(x0, y0, x1, y1)
    g.add_color_stop_rgba(0, *rgb(lighter(colour, light)))
    g.add_color_stop_rgba(0.55, *rgb(colour))
    g.add_color_stop_rgba(1, *rgb(darker(colour, shade)))
    ctx.set_source(g)
    ctx.fill_preserve()


def ink(ctx, width, colour=INK, alpha=1.0):
    ctx.set_source_rgba(*rgb(colour, alpha))
    ctx.set_line_width(width)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.stroke()


def shape(ctx, path_fn, colour, box, width, light=0.28, shade=0.25):
    """Path, lit fill and ink outline in one go; `box` is the fill gradient's (x0, y0, x1, y1)."""
    path_fn()
    lit_fill(ctx, colour, *box, light=light, shade=shade)
    ink(ctx, width)


def shadow(ctx, cx, cy, rx, ry, alpha=0.35):
    """A soft contact shadow under a standing thing (light from the top-left: it falls right)."""
    g = cairo.RadialGradient(0, 0, 0, 0, 0, 1)
    g.add_color_stop_rgba(0, 0, 0, 0, alpha)
    g.add_color_stop_rgba(1, 0, 0, 0, 0)
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(rx, ry)
    ctx.set_source(g)
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.fill()
    ctx.restore()


def glow(ctx, cx, cy, r, colour, alpha=0.6):
    g = cairo.RadialGradient(cx, cy, 0, cx, cy, r)
    g.add_color_stop_rgba(0, *rgb(colour, alpha))
    g.add_color_stop_rgba(1, *rgb(colour, 0))
    ctx.set_source(g)
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    ctx.fill()


def shine(ctx, cx, cy, rx, ry, alpha=0.45):
    """The small white highlight on the lit side of a rounded thing."""
    ellipse(ctx, cx, cy, rx, ry)
    ctx.set_source_rgba(1, 1, 1, alpha)
    ctx.fill()


class Rng:
    """A tiny seeded generator, so every run draws the same speckles."""

    def __init__(self, seed):
        self.state = (seed * 2654435761 + 1013904223) & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state / 0x100000000

    def uniform(self, a, b):
        return a + (b - a) * self.next()
