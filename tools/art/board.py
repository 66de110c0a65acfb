"""Board sprites: ground, path tiles, step sprites, the highlight, home, key, trees, treasures,
cards, pawns, dice."""
import math

import cairo

from draw import *  # noqa: F401,F403  (palette and helpers)
from registry import sprite

TILE = 96


def _stone(ctx, size, colour, seed, moss=0.0):
    """A flat path stone filling most of a tile: lit top-left, speckled, inked."""
    w = outline_width(size)
    inset = size * 0.06
    r = size * 0.2
    box = (inset, inset, size - inset, size - inset)
    # Lip: the stone's darker side, offset down-right.
    rounded_rect(ctx, inset + 1.5, inset + 3, size - 2 * inset - 1.5, size - 2 * inset - 3, r)
    ctx.set_source_rgba(*rgb(darker(colour, 0.45)))
    ctx.fill()
    rounded_rect(ctx, inset, inset, size - 2 * inset, size - 2 * inset - 3, r)
    lit_fill(ctx, colour, *box)
    ctx.save()
    ctx.clip_preserve()
    ctx.new_path()
    rng = Rng(seed)
    for _ in range(14):
        x, y = rng.uniform(inset, size - inset), rng.uniform(inset, size - inset)
        ellipse(ctx, x, y, rng.uniform(1.2, 3.2), rng.uniform(1.0, 2.4))
        ctx.set_source_rgba(*rgb(darker(colour, 0.3), 0.5))
        ctx.fill()
    if moss > 0:
        for _ in range(5):
            x, y = rng.uniform(inset, size * 0.45), rng.uniform(size * 0.55, size - inset)
            ellipse(ctx, x, y, rng.uniform(4, 9) * moss, rng.uniform(3, 6) * moss)
            ctx.set_source_rgba(*rgb(MOSS, 0.55))
            ctx.fill()
    ctx.restore()
    # Bevel: a thin light line along the lit edges.
    ctx.new_path()
    ctx.move_to(inset + r * 0.6, size - inset - r)
    ctx.line_to(inset + size * 0.04, inset + r)
    ctx.curve_to(inset + size * 0.05, inset + 2, inset + r, inset + size * 0.04, size - inset - r,
                 inset + size * 0.04)
    ctx.set_source_rgba(1, 1, 1, 0.28)
    ctx.set_line_width(w)
    ctx.stroke()
    rounded_rect(ctx, inset, inset, size - 2 * inset, size - 2 * inset - 3, r)
    ink(ctx, w)


@sprite("board/tile", "board/tile.png", TILE, TILE)
def tile(ctx, s):
    _stone(ctx, s.w, EARTH_LIGHT, 1)


for _k, (_c, _m) in enumerate([(EARTH_LIGHT, 1.0), (mix(EARTH_LIGHT, STONE_LIGHT, 0.35), 0.0),
                              (mix(EARTH_LIGHT, EARTH, 0.3), 0.7)], start=1):

    @sprite(f"board/tile-{_k}", f"board/tile-{_k}.png", TILE, TILE)
    def tile_variant(ctx, s, colour=_c, moss=_m, seed=10 + _k):
        _stone(ctx, s.w, colour, seed, moss)


def _footprints(ctx, size, colour):
    for (x, y, a) in [(0.36, 0.66, -0.25), (0.6, 0.36, -0.25)]:
        ctx.save()
        ctx.translate(x * size, y * size)
        ctx.rotate(a)
        ellipse(ctx, 0, 0, size * 0.07, size * 0.11)
        ctx.set_source_rgba(*rgb(colour, 0.85))
        ctx.fill()
        for dx in (-0.06, -0.02, 0.02, 0.06):
            ellipse(ctx, dx * size, -size * 0.14, size * 0.018, size * 0.022)
            ctx.fill()
        ctx.restore()


@sprite("board/tile-step", "board/tile-step.png", TILE, TILE)
def tile_step(ctx, s):
    glow(ctx, s.w / 2, s.h / 2, s.w * 0.55, GOLD, 0.5)
    _stone(ctx, s.w, SAND, 3)
    _footprints(ctx, s.w, EARTH)


@sprite("board/tile-step-trigger", "board/tile-step-trigger.png", TILE, TILE)
def tile_step_trigger(ctx, s):
    glow(ctx, s.w / 2, s.h / 2, s.w * 0.6, AMBER, 0.7)
    _stone(ctx, s.w, mix(AMBER, SAND, 0.35), 4)
    pts = star_points(s.w / 2, s.h / 2 - 1, s.w * 0.3, s.w * 0.13, 8)
    polygon(ctx, pts)
    lit_fill(ctx, GOLD, s.w * 0.2, s.h * 0.2, s.w * 0.8, s.h * 0.8)
    ink(ctx, outline_width(s.w) * 0.8, GOLD_DARK)


@sprite("board/tile-highlight", "board/tile-highlight.png", TILE, TILE)
def tile_highlight(ctx, s):
    # A glowing ring around the tile; the centre stays clear so the number under it shows.
    c = s.w / 2
    g = cairo.RadialGradient(c, c, s.w * 0.3, c, c, s.w * 0.5)
    g.add_color_stop_rgba(0, *rgb(GOLD, 0))
    g.add_color_stop_rgba(0.55, *rgb(GOLD, 0.55))
    g.add_color_stop_rgba(0.8, *rgb(lighter(GOLD, 0.5), 0.95))
    g.add_color_stop_rgba(1, *rgb(GOLD, 0))
    ctx.set_source(g)
    rounded_rect(ctx, 0, 0, s.w, s.h, s.w * 0.26)
    ctx.fill()
    rounded_rect(ctx, s.w * 0.09, s.h * 0.09, s.w * 0.82, s.h * 0.82, s.w * 0.2)
    ctx.set_source_rgba(*rgb(lighter(GOLD, 0.6), 0.95))
    ctx.set_line_width(s.w * 0.035)
    ctx.stroke()


@sprite("board/home", "board/home.png", TILE, TILE)
def home(ctx, s):
    size = s.w
    glow(ctx, size / 2, size / 2, size * 0.55, AMBER, 0.35)
    _stone(ctx, size, mix(SAND, EARTH_LIGHT, 0.3), 5)
    w = outline_width(size)
    # A small cottage: log walls, a red roof, a lit window and door; high on the stone, clear of
    # the marker plate low on it.
    ctx.save()
    ctx.translate(0, -size * 0.13)
    x0, x1, y0, y1 = size * 0.27, size * 0.73, size * 0.45, size * 0.76
    shape(ctx, lambda: (ctx.rectangle(x0, y0, x1 - x0, y1 - y0)), BARK_LIGHT, (x0, y0, x1, y1), w)
    shape(ctx, lambda: polygon(ctx, [(size * 0.2, y0 + 1), (size / 2, size * 0.2),
                                    (size * 0.8, y0 + 1)]), EMBER,
          (size * 0.2, size * 0.2, size * 0.8, y0), w)
    ctx.rectangle(size * 0.44, size * 0.58, size * 0.13, y1 - size * 0.58)
    ctx.set_source_rgba(*rgb(GOLD))
    ctx.fill_preserve()
    ink(ctx, w * 0.7)
    ctx.rectangle(size * 0.31, size * 0.52, size * 0.09, size * 0.08)
    ctx.set_source_rgba(*rgb(lighter(GOLD, 0.3)))
    ctx.fill_preserve()
    ink(ctx, w * 0.6)
    ctx.restore()


def key_shape(ctx, cx, cy, size, angle=-0.6, colour=GOLD):
    """A key: ring bow, shaft, two teeth."""
    w = outline_width(size) * 1.2
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(angle)
    r = size * 0.18

    def path():
        ctx.new_sub_path()
        ctx.arc(-size * 0.22, 0, r, 0, 2 * math.pi)
        ctx.rectangle(-size * 0.08, -size * 0.05, size * 0.44, size * 0.1)
        ctx.rectangle(size * 0.22, size * 0.04, size * 0.06, size * 0.11)
        ctx.rectangle(size * 0.3, size * 0.04, size * 0.06, size * 0.15)

    path()
    ctx.set_fill_rule(cairo.FILL_RULE_WINDING)
    ink(ctx, w * 2.2)
    path()
    lit_fill(ctx, colour, -size * 0.4, -size * 0.2, size * 0.4, size * 0.2)
    ctx.new_path()
    ctx.arc(-size * 0.22, 0, r * 0.45, 0, 2 * math.pi)
    ctx.set_source_rgba(*rgb(darker(colour, 0.55)))
    ctx.fill()
    ctx.restore()


@sprite("board/key", "board/key.png", TILE, TILE)
def key_tile(ctx, s):
    glow(ctx, s.w / 2, s.h / 2, s.w * 0.6, LILAC, 0.7)
    _stone(ctx, s.w, mix(LILAC, STONE_LIGHT, 0.45), 6)
    key_shape(ctx, s.w * 0.52, s.h * 0.37, s.w * 0.82)  # high, clear of the marker plate


@sprite("ui/icon-key", "ui/icon-key.png", 64, 64)
def icon_key(ctx, s):
    key_shape(ctx, s.w * 0.52, s.h * 0.5, s.w)


# Tile labels: a small dark plate low on each path stone that carries the tile's number (drawn
# by the client as text over it), or the home or key marker. They sit above everything standing
# on the board, so they are kept small and dark with a light ink to read over stone and crown.
LABEL_W, LABEL_H = 56, 32


def _label_plate(ctx, s):
    w = outline_width(s.h) * 0.9
    rounded_rect(ctx, w, w, s.w - 2 * w, s.h - 2 * w, (s.h - 2 * w) / 2)
    ctx.set_source_rgba(*rgb(NIGHT))  # opaque: reads the same over stone, crown or pawn
    ctx.fill_preserve()
    ink(ctx, w)
    rounded_rect(ctx, w * 2.2, w * 2.2, s.w - 4.4 * w, s.h - 4.4 * w, (s.h - 4.4 * w) / 2)
    ink(ctx, w * 0.5, GOLD_DARK, 0.8)


@sprite("board/tile-label", "board/tile-label.png", LABEL_W, LABEL_H)
def tile_label(ctx, s):
    _label_plate(ctx, s)


@sprite("board/tile-label-home", "board/tile-label-home.png", LABEL_W, LABEL_H)
def tile_label_home(ctx, s):
    _label_plate(ctx, s)
    w = outline_width(s.h) * 0.7
    cx, base, half = s.w / 2, s.h * 0.74, s.h * 0.2
    shape(ctx, lambda: ctx.rectangle(cx - half, base - half * 1.3, half * 2, half * 1.3),
          BARK_LIGHT, (cx - half, base - half * 1.3, cx + half, base), w)
    shape(ctx, lambda: polygon(ctx, [(cx - half * 1.5, base - half * 1.2), (cx, s.h * 0.2),
                                    (cx + half * 1.5, base - half * 1.2)]), EMBER,
          (cx - half * 1.5, s.h * 0.2, cx + half * 1.5, base - half), w)
    ctx.rectangle(cx - half * 0.3, base - half * 0.8, half * 0.6, half * 0.8)
    ctx.set_source_rgba(*rgb(GOLD))
    ctx.fill()


@sprite("board/tile-label-key", "board/tile-label-key.png", LABEL_W, LABEL_H)
def tile_label_key(ctx, s):
    _label_plate(ctx, s)
    key_shape(ctx, s.w * 0.52, s.h * 0.5, s.h * 0.95, angle=0)


# Ground under and around the path: seamless grass patches, drawn wrapped at the edges.
GROUND = 128


def _grass(ctx, size, base, seed, flowers):
    ctx.rectangle(0, 0, size, size)
    ctx.set_source_rgba(*rgb(base))
    ctx.fill()
    rng = Rng(seed)
    blobs = [(rng.uniform(0, size), rng.uniform(0, size), rng.uniform(10, 26)) for _ in range(10)]
    blades = [(rng.uniform(0, size), rng.uniform(0, size), rng.uniform(-0.4, 0.4),
               rng.uniform(5, 10)) for _ in range(70)]
    dots = [(rng.uniform(0, size), rng.uniform(0, size), rng.next()) for _ in range(flowers)]
    for ox in (-size, 0, size):
        for oy in (-size, 0, size):
            for (x, y, r) in blobs:
                ellipse(ctx, x + ox, y + oy, r, r * 0.6)
                ctx.set_source_rgba(*rgb(darker(base, 0.18), 0.5))
                ctx.fill()
            for (x, y, a, h) in blades:
                ctx.move_to(x + ox, y + oy)
                ctx.line_to(x + ox + math.sin(a) * h, y + oy - math.cos(a) * h)
                ctx.set_source_rgba(*rgb(lighter(base, 0.22), 0.7))
                ctx.set_line_width(1.4)
                ctx.stroke()
            for (x, y, t) in dots:
                ctx.arc(x + ox, y + oy, 2.0, 0, 2 * math.pi)
                ctx.set_source_rgba(*rgb(LILAC if t < 0.5 else SAND, 0.85))
                ctx.fill()


for _k, (_base, _fl) in enumerate([(PINE, 0), (mix(PINE, MOSS, 0.3), 3),
                                   (mix(PINE, PINE_DARK, 0.4), 0), (mix(PINE, DUSK, 0.25), 5)],
                                  start=1):

    @sprite(f"board/ground-{_k}", f"board/ground-{_k}.png", GROUND, GROUND)
    def ground(ctx, s, base=_base, flowers=_fl, seed=40 + _k):
        _grass(ctx, s.w, base, seed, flowers)


# Small things beside the path.
@sprite("board/decor-bush", "board/decor-bush.png", 64, 48, pivot=(0.5, 0.1))
def decor_bush(ctx, s):
    w = outline_width(48)
    shadow(ctx, 34, 42, 26, 5)
    for (x, y, r, c) in [(18, 30, 13, MOSS), (44, 30, 13, MOSS), (31, 22, 16, LEAF)]:
        shape(ctx, lambda x=x, y=y, r=r: ellipse(ctx, x, y, r, r * 0.9), c, (x - r, y - r, x + r,
                                                                               y + r), w)
    for (x, y) in [(24, 20), (38, 28), (30, 32)]:
        ctx.arc(x, y, 2.2, 0, 2 * math.pi)
        ctx.set_source_rgba(*rgb(ROSE))
        ctx.fill()


@sprite("board/decor-mushrooms", "board/decor-mushrooms.png", 48, 48, pivot=(0.5, 0.1))
def decor_mushrooms(ctx, s):
    w = outline_width(48)
    shadow(ctx, 26, 42, 18, 4)
    for (x, h, r) in [(17, 20, 9), (32, 14, 7)]:
        shape(ctx, lambda x=x, h=h: ctx.rectangle(x - 3, 42 - h, 6, h), PAPER, (x - 3, 42 - h, x + 3,
                                                                                 42), w)
        shape(ctx, lambda x=x, h=h, r=r: (ctx.new_sub_path(), ctx.arc(x, 42 - h, r, math.pi, 0),
                                          ctx.close_path()), EMBER, (x - r, 42 - h - r, x + r,
                                                                     42 - h), w)
        ctx.arc(x - r * 0.35, 42 - h - r * 0.45, 1.6, 0, 2 * math.pi)
        ctx.set_source_rgba(1, 1, 1, 0.9)
        ctx.fill()


@sprite("board/decor-rock", "board/decor-rock.png", 48, 36, pivot=(0.5, 0.15))
def decor_rock(ctx, s):
    w = outline_width(36)
    shadow(ctx, 26, 30, 20, 4)
    shape(ctx, lambda: polygon(ctx, [(6, 30), (10, 14), (22, 6), (36, 9), (43, 22), (40, 30)]),
          STONE, (6, 6, 43, 30), w)
    ellipse(ctx, 20, 24, 7, 3)
    ctx.set_source_rgba(*rgb(MOSS, 0.8))
    ctx.fill()


@sprite("board/decor-fern", "board/decor-fern.png", 48, 48, pivot=(0.5, 0.1))
def decor_fern(ctx, s):
    for (a, l) in [(-0.9, 20), (-0.45, 26), (0, 30), (0.45, 26), (0.9, 20)]:
        ctx.save()
        ctx.translate(24, 44)
        ctx.rotate(a)
        ctx.move_to(0, 0)
        ctx.curve_to(-4, -l * 0.4, 4, -l * 0.7, 0, -l)
        ctx.set_source_rgba(*rgb(LEAF))
        ctx.set_line_width(2.4)
        ctx.stroke()
        for k in range(1, 5):
            y = -l * k / 5
            ellipse(ctx, -3, y, 3.2, 1.4)
            ellipse(ctx, 3, y, 3.2, 1.4)
            ctx.set_source_rgba(*rgb(mix(LEAF, LEAF_LIGHT, 0.3)))
            ctx.fill()
        ctx.restore()


# Trees: four kinds, thirteen trees. The crown stays in the top part of the sprite so a pawn
# standing on the tile below it shows.
TREE_W, TREE_H = 96, 128
TREE_KINDS = ["pine", "oak", "birch", "maple"]


def _trunk(ctx, w, colour, x, top, bottom, width):
    shape(ctx, lambda: polygon(ctx, [(x - width * 0.5, bottom), (x - width * 0.3, top),
                                     (x + width * 0.3, top), (x + width * 0.5, bottom)]),
          colour, (x - width, top, x + width, bottom), w)


def _tree(ctx, kind, seed):
    rng = Rng(seed)
    w = outline_width(TREE_W)
    cx = TREE_W / 2 + rng.uniform(-3, 3)
    base = TREE_H - 10
    shadow(ctx, cx + 8, base, 30, 7, 0.4)
    if kind == "pine":
        _trunk(ctx, w, BARK, cx, base - 26, base, 12)
        tint = mix(PINE, MOSS, rng.uniform(0, 0.5))
        for k, (y, half) in enumerate([(base - 18, 40), (base - 42, 32), (base - 64, 24)]):
            top = y - 40 + k * 4
            shape(ctx, lambda y=y, half=half, top=top: polygon(
                ctx, [(cx - half, y), (cx, top), (cx + half, y)]), tint,
                (cx - half, top, cx + half, y), w)
        ctx.arc(cx - 10, base - 60, 2, 0, 2 * math.pi)
        ctx.set_source_rgba(*rgb(GOLD, 0.9))
        ctx.fill()
    elif kind == "oak":
        _trunk(ctx, w, BARK, cx, base - 40, base, 16)
        tint = mix(MOSS, LEAF, rng.uniform(0, 0.4))
        for (dx, dy, r) in [(-20, -56, 22), (20, -58, 22), (0, -74, 26), (-4, -50, 20)]:
            shape(ctx, lambda dx=dx, dy=dy, r=r: ellipse(ctx, cx + dx, base + dy, r, r * 0.92),
                  tint, (cx - 45, base - 100, cx + 45, base - 30), w)
        for _ in range(5):
            ctx.arc(cx + rng.uniform(-30, 30), base + rng.uniform(-90, -45), 2.6, 0, 2 * math.pi)
            ctx.set_source_rgba(*rgb(EMBER))
            ctx.fill()
    elif kind == "birch":
        _trunk(ctx, w, PAPER, cx, base - 58, base, 10)
        for k in range(4):
            y = base - 10 - k * 12
            ctx.rectangle(cx - 3, y, 4 + rng.uniform(0, 2), 2)
            ctx.set_source_rgba(*rgb(INK))
            ctx.fill()
        tint = mix(LEAF, LEAF_LIGHT, rng.uniform(0, 0.5))
        shape(ctx, lambda: ellipse(ctx, cx, base - 78, 26, 36), tint,
              (cx - 26, base - 114, cx + 26, base - 42), w)
        ellipse(ctx, cx - 8, base - 92, 6, 9)
        ctx.set_source_rgba(1, 1, 1, 0.25)
        ctx.fill()
    else:  # maple in autumn: the warm note of the board
        _trunk(ctx, w, BARK, cx, base - 40, base, 14)
        tint = mix(AMBER, EMBER, rng.uniform(0, 0.6))
        pts = []
        for i in range(16):
            a = -math.pi / 2 + i * math.pi / 8
            r = 40 if i % 2 == 0 else 30
            pts.append((cx + r * math.cos(a), base - 68 + r * 0.85 * math.sin(a)))
        shape(ctx, lambda: polygon(ctx, pts), tint, (cx - 40, base - 106, cx + 40, base - 34), w)
        ellipse(ctx, cx - 14, base - 84, 8, 6)
        ctx.set_source_rgba(1, 1, 1, 0.22)
        ctx.fill()


@sprite("board/tree", "board/tree.png", TREE_W, TREE_H, pivot=(0.5, 0.08))
def tree_default(ctx, s):
    _tree(ctx, "pine", 100)


for _i in range(13):

    @sprite(f"board/tree-{_i}", f"board/tree-{_i}.png", TREE_W, TREE_H, pivot=(0.5, 0.08))
    def tree_n(ctx, s, i=_i):
        _tree(ctx, TREE_KINDS[i % len(TREE_KINDS)], 200 + i)


@sprite("board/tree-out", "board/tree-out.png", 64, 64)
def tree_out(ctx, s):
    # The not-here mark of the pet aids: a red cross in a white disc.
    shape(ctx, lambda: ctx.arc(32, 32, 26, 0, 2 * math.pi), PAPER, (6, 6, 58, 58), 2.4)
    for a in (math.pi / 4, -math.pi / 4):
        ctx.save()
        ctx.translate(32, 32)
        ctx.rotate(a)
        rounded_rect(ctx, -18, -5, 36, 10, 4)
        ctx.restore()
    lit_fill(ctx, EMBER, 10, 10, 54, 54)
    ink(ctx, 2.0)


@sprite("board/tree-remember", "board/tree-remember.png", 80, 80)
def tree_remember(ctx, s):
    # A thought bubble the remembered picture sits in.
    shape(ctx, lambda: ellipse(ctx, 40, 36, 34, 30), PAPER, (6, 6, 74, 66), 2.4)
    for (x, y, r) in [(20, 68, 5), (12, 76, 3)]:
        shape(ctx, lambda x=x, y=y, r=r: ctx.arc(x, y, r, 0, 2 * math.pi), PAPER,
              (x - r, y - r, x + r, y + r), 2)


@sprite("board/tree-shadow", "board/tree-shadow.png", 96, 32)
def tree_shadow(ctx, s):
    shadow(ctx, 48, 16, 44, 12, 0.45)


# Treasure pictures 0..12: thirteen silhouettes that differ in outline and colour, drawn big and
# simple so they read at 48 px.
TREASURES = ["crown", "gem", "chalice", "ring", "lantern", "hourglass", "compass", "scroll",
             "apple", "bell", "feather", "shell", "amulet"]


def _treasure(ctx, name, S):
    w = outline_width(S) * 1.3
    c = S / 2
    if name == "crown":
        pts = [(S * 0.14, S * 0.74), (S * 0.14, S * 0.32), (S * 0.32, S * 0.52), (c, S * 0.2),
               (S * 0.68, S * 0.52), (S * 0.86, S * 0.32), (S * 0.86, S * 0.74)]
        shape(ctx, lambda: polygon(ctx, pts), GOLD, (0, S * 0.2, S, S * 0.74), w)
        for x in (S * 0.3, c, S * 0.7):
            ctx.arc(x, S * 0.64, S * 0.05, 0, 2 * math.pi)
            ctx.set_source_rgba(*rgb(EMBER))
            ctx.fill()
    elif name == "gem":
        pts = [(S * 0.3, S * 0.2), (S * 0.7, S * 0.2), (S * 0.88, S * 0.4), (c, S * 0.86),
               (S * 0.12, S * 0.4)]
        shape(ctx, lambda: polygon(ctx, pts), SKY, (0, 0, S, S), w, light=0.5)
        ctx.move_to(S * 0.12, S * 0.4)
        ctx.line_to(S * 0.88, S * 0.4)
        ctx.move_to(S * 0.36, S * 0.4)
        ctx.line_to(c, S * 0.86)
        ctx.line_to(S * 0.64, S * 0.4)
        ink(ctx, w * 0.6, darker(SKY, 0.5))
    elif name == "chalice":
        shape(ctx, lambda: (ctx.move_to(S * 0.2, S * 0.16), ctx.line_to(S * 0.8, S * 0.16),
                            ctx.curve_to(S * 0.8, S * 0.5, S * 0.62, S * 0.56, S * 0.56, S * 0.58),
                            ctx.line_to(S * 0.56, S * 0.72), ctx.line_to(S * 0.74, S * 0.84),
                            ctx.line_to(S * 0.26, S * 0.84), ctx.line_to(S * 0.44, S * 0.72),
                            ctx.line_to(S * 0.44, S * 0.58),
                            ctx.curve_to(S * 0.38, S * 0.56, S * 0.2, S * 0.5, S * 0.2, S * 0.16),
                            ctx.close_path()), STONE_LIGHT, (0, 0, S, S), w)
        ctx.arc(c, S * 0.34, S * 0.06, 0, 2 * math.pi)
        ctx.set_source_rgba(*rgb(ROSE))
        ctx.fill()
    elif name == "ring":
        ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
        shape(ctx, lambda: (ctx.arc(c, S * 0.6, S * 0.3, 0, 2 * math.pi), ctx.new_sub_path(),
                            ctx.arc(c, S * 0.6, S * 0.2, 0, 2 * math.pi)), GOLD, (0, S * 0.3, S, S),
              w)
        ctx.set_fill_rule(cairo.FILL_RULE_WINDING)
        shape(ctx, lambda: polygon(ctx, [(c, S * 0.1), (S * 0.64, S * 0.22), (c, S * 0.36),
                                         (S * 0.36, S * 0.22)]), ICE, (S * 0.3, 0, S * 0.7, S * 0.4),
              w, light=0.6)
    elif name == "lantern":
        shape(ctx, lambda: ctx.arc(c, S * 0.16, S * 0.08, math.pi, 0), BARK, (0, 0, S, S * 0.2), w)
        glow(ctx, c, S * 0.52, S * 0.45, GOLD, 0.55)
        shape(ctx, lambda: rounded_rect(ctx, S * 0.3, S * 0.24, S * 0.4, S * 0.56, S * 0.08),
              lighter(GOLD, 0.35), (S * 0.3, S * 0.24, S * 0.7, S * 0.8), w)
        ctx.rectangle(S * 0.24, S * 0.2, S * 0.52, S * 0.08)
        ctx.rectangle(S * 0.24, S * 0.76, S * 0.52, S * 0.08)
        ctx.set_source_rgba(*rgb(BARK))
        ctx.fill_preserve()
        ink(ctx, w)
        ellipse(ctx, c, S * 0.54, S * 0.06, S * 0.1)
        ctx.set_source_rgba(*rgb(AMBER))
        ctx.fill()
    elif name == "hourglass":
        ctx.rectangle(S * 0.2, S * 0.1, S * 0.6, S * 0.08)
        ctx.rectangle(S * 0.2, S * 0.82, S * 0.6, S * 0.08)
        ctx.set_source_rgba(*rgb(BARK_LIGHT))
        ctx.fill_preserve()
        ink(ctx, w)
        shape(ctx, lambda: polygon(ctx, [(S * 0.28, S * 0.18), (S * 0.72, S * 0.18),
                                         (S * 0.54, S * 0.5), (S * 0.72, S * 0.82),
                                         (S * 0.28, S * 0.82), (S * 0.46, S * 0.5)]), ICE,
              (0, 0, S, S), w, light=0.6)
        polygon(ctx, [(S * 0.34, S * 0.8), (S * 0.66, S * 0.8), (c, S * 0.62)])
        polygon(ctx, [(S * 0.38, S * 0.28), (S * 0.62, S * 0.28), (c, S * 0.44)])
        ctx.set_source_rgba(*rgb(SAND))
        ctx.fill()
    elif name == "compass":
        shape(ctx, lambda: ctx.arc(c, c, S * 0.38, 0, 2 * math.pi), GOLD, (0, 0, S, S), w)
        shape(ctx, lambda: ctx.arc(c, c, S * 0.3, 0, 2 * math.pi), PAPER, (0, 0, S, S), w * 0.7)
        polygon(ctx, [(c, S * 0.24), (S * 0.56, c), (c, S * 0.76), (S * 0.44, c)])
        ctx.set_source_rgba(*rgb(INK))
        ctx.fill()
        polygon(ctx, [(c, S * 0.24), (S * 0.56, c), (S * 0.44, c)])
        ctx.set_source_rgba(*rgb(EMBER))
        ctx.fill()
    elif name == "scroll":
        shape(ctx, lambda: ctx.rectangle(S * 0.2, S * 0.22, S * 0.6, S * 0.56), PAPER,
              (0, 0, S, S), w)
        for y in (S * 0.22, S * 0.78):
            shape(ctx, lambda y=y: rounded_rect(ctx, S * 0.12, y - S * 0.07, S * 0.76, S * 0.14,
                                                S * 0.07), SAND, (0, y - 10, S, y + 10), w)
        for k in range(3):
            y = S * (0.38 + k * 0.11)
            ctx.move_to(S * 0.3, y)
            ctx.line_to(S * (0.7 - 0.08 * (k % 2)), y)
            ink(ctx, w * 0.7, EARTH)
        ctx.move_to(S * 0.56, S * 0.36)
        ctx.line_to(S * 0.66, S * 0.46)
        ctx.move_to(S * 0.66, S * 0.36)
        ctx.line_to(S * 0.56, S * 0.46)
        ink(ctx, w * 0.8, EMBER)
    elif name == "apple":
        shape(ctx, lambda: (ctx.move_to(c, S * 0.3),
                            ctx.curve_to(S * 0.8, S * 0.12, S * 0.98, S * 0.56, S * 0.62, S * 0.86),
                            ctx.curve_to(S * 0.56, S * 0.9, S * 0.44, S * 0.9, S * 0.38, S * 0.86),
                            ctx.curve_to(S * 0.02, S * 0.56, S * 0.2, S * 0.12, c, S * 0.3),
                            ctx.close_path()), GOLD, (0, S * 0.2, S, S * 0.9), w)
        ctx.move_to(c, S * 0.3)
        ctx.curve_to(c, S * 0.2, S * 0.54, S * 0.14, S * 0.58, S * 0.1)
        ink(ctx, w * 1.2, BARK)
        shape(ctx, lambda: ellipse(ctx, S * 0.66, S * 0.18, S * 0.12, S * 0.06), LEAF,
              (S * 0.5, S * 0.1, S * 0.8, S * 0.26), w * 0.8)
    elif name == "bell":
        shape(ctx, lambda: (ctx.move_to(S * 0.14, S * 0.74),
                            ctx.curve_to(S * 0.26, S * 0.66, S * 0.22, S * 0.18, c, S * 0.18),
                            ctx.curve_to(S * 0.78, S * 0.18, S * 0.74, S * 0.66, S * 0.86, S * 0.74),
                            ctx.close_path()), AMBER, (0, S * 0.18, S, S * 0.74), w)
        shape(ctx, lambda: ctx.arc(c, S * 0.8, S * 0.08, 0, 2 * math.pi), GOLD_DARK,
              (0, S * 0.72, S, S * 0.88), w)
        ctx.arc(c, S * 0.14, S * 0.05, 0, 2 * math.pi)
        ink(ctx, w)
    elif name == "feather":
        ctx.save()
        ctx.translate(c, c)
        ctx.rotate(0.6)
        shape(ctx, lambda: (ctx.move_to(0, -S * 0.42),
                            ctx.curve_to(S * 0.22, -S * 0.2, S * 0.16, S * 0.2, 0, S * 0.3),
                            ctx.curve_to(-S * 0.16, S * 0.2, -S * 0.22, -S * 0.2, 0, -S * 0.42),
                            ctx.close_path()), ROSE, (-S * 0.2, -S * 0.4, S * 0.2, S * 0.3), w)
        ctx.move_to(0, -S * 0.36)
        ctx.line_to(0, S * 0.44)
        ink(ctx, w, PAPER)
        ctx.restore()
    elif name == "shell":
        def fan():
            ctx.move_to(c, S * 0.84)
            ctx.line_to(S * 0.12, S * 0.42)
            ctx.curve_to(S * 0.2, S * 0.12, S * 0.8, S * 0.12, S * 0.88, S * 0.42)
            ctx.close_path()
        shape(ctx, fan, mix(ROSE, SAND, 0.5), (0, S * 0.1, S, S * 0.84), w)
        for t in (0.28, 0.42, 0.58, 0.72):
            ctx.move_to(c, S * 0.8)
            ctx.line_to(S * t, S * 0.22 + abs(t - 0.5) * S * 0.3)
            ink(ctx, w * 0.6, darker(ROSE, 0.3))
    else:  # amulet: a star in a ring on a chain
        ctx.move_to(S * 0.2, S * 0.08)
        ctx.curve_to(S * 0.22, S * 0.36, S * 0.78, S * 0.36, S * 0.8, S * 0.08)
        ink(ctx, w * 0.9, STONE_LIGHT)
        shape(ctx, lambda: ctx.arc(c, S * 0.6, S * 0.28, 0, 2 * math.pi), LILAC, (0, S * 0.3, S, S),
              w)
        shape(ctx, lambda: polygon(ctx, star_points(c, S * 0.6, S * 0.2, S * 0.09)), GOLD,
              (0, S * 0.4, S, S * 0.8), w * 0.7)


for _i, _name in enumerate(TREASURES):

    @sprite(f"board/treasure-{_i}", f"board/treasure-{_i}.png", 96, 96)
    def treasure(ctx, s, name=_name):
        _treasure(ctx, name, s.w)


@sprite("board/card", "board/card.png", 70, 100, border=(14, 14, 14, 14))
def card(ctx, s):
    shape(ctx, lambda: rounded_rect(ctx, 2, 2, s.w - 4, s.h - 4, 10), PAPER, (0, 0, s.w, s.h), 2.4)
    rounded_rect(ctx, 7, 7, s.w - 14, s.h - 14, 6)
    ink(ctx, 1.5, GOLD_DARK)


@sprite("board/card-back", "board/card-back.png", 140, 200)
def card_back(ctx, s):
    # The hidden side of a deck card: the same for every picture, so the pile gives nothing away.
    shape(ctx, lambda: rounded_rect(ctx, 3, 3, s.w - 6, s.h - 6, 18), PINE, (0, 0, s.w, s.h), 3.2)
    rounded_rect(ctx, 12, 12, s.w - 24, s.h - 24, 10)
    ink(ctx, 2.4, GOLD)
    rounded_rect(ctx, 20, 20, s.w - 40, s.h - 40, 6)
    ink(ctx, 1.2, GOLD_DARK)
    for (x, y) in [(30, 32), (s.w - 30, 32), (30, s.h - 32), (s.w - 30, s.h - 32)]:
        polygon(ctx, star_points(x, y, 7, 3))
        ctx.set_source_rgba(*rgb(GOLD))
        ctx.fill()
    _tree_icon(ctx, s.w / 2, s.h / 2, 60)


# The face of a deck card: a paper card with one treasure picture in a gold-beaded frame. The
# picture sits in the upper part, a ribbon below it, so a card reads at pile size.
CARD_W, CARD_H = 140, 200


def _card_face(ctx, name, seed):
    w = 3.2
    shape(ctx, lambda: rounded_rect(ctx, 3, 3, CARD_W - 6, CARD_H - 6, 18), PAPER,
          (0, 0, CARD_W, CARD_H), w)
    rounded_rect(ctx, 12, 12, CARD_W - 24, CARD_H - 24, 10)
    ink(ctx, 2.0, GOLD_DARK)
    # A dusk window behind the picture.
    rounded_rect(ctx, 20, 22, CARD_W - 40, 112, 12)
    lit_fill(ctx, mix(DUSK, DUSK_VIOLET, Rng(seed).uniform(0, 1)), 20, 22, CARD_W - 20, 134)
    ink(ctx, 2.0)
    glow(ctx, CARD_W / 2, 78, 48, GOLD, 0.35)
    ctx.save()
    ctx.translate(CARD_W / 2 - 44, 34)
    ctx.scale(88 / 96, 88 / 96)
    _treasure(ctx, name, 96)
    ctx.restore()
    # The ribbon under the window.
    pts = [(18, 148), (CARD_W - 18, 148), (CARD_W - 28, 162), (CARD_W - 18, 176), (18, 176),
           (28, 162)]
    shape(ctx, lambda: polygon(ctx, pts), GOLD, (18, 148, CARD_W - 18, 176), 2.0)
    for x in (CARD_W / 2 - 16, CARD_W / 2, CARD_W / 2 + 16):
        ctx.arc(x, 162, 3, 0, 2 * math.pi)
        ctx.set_source_rgba(*rgb(GOLD_DARK))
        ctx.fill()


for _i, _name in enumerate(TREASURES):

    @sprite(f"board/card-face-{_i}", f"board/card-face-{_i}.png", CARD_W, CARD_H)
    def card_face(ctx, s, name=_name, i=_i):
        _card_face(ctx, name, 300 + i)


def _banner(ctx, s, colour, mark):
    # A ribbon with folded tails and one sign on a paper disc: a star for a right guess, a
    # cross for a wrong one. No words, so it reads in either language.
    w = 3.2
    h = s.h
    for x0, x1 in ((6, 46), (s.w - 6, s.w - 46)):
        pts = [(x0, h * 0.3), (x1, h * 0.3), (x1, h * 0.86), (x0, h * 0.86),
               ((x0 + x1) / 2 + (10 if x0 < x1 else -10), h * 0.58)]
        shape(ctx, lambda pts=pts: polygon(ctx, pts), darker(colour, 0.3),
              (min(x0, x1), h * 0.3, max(x0, x1), h * 0.86), w)
    shape(ctx, lambda: rounded_rect(ctx, 30, h * 0.14, s.w - 60, h * 0.6, 12), colour,
          (30, h * 0.14, s.w - 30, h * 0.74), w)
    rounded_rect(ctx, 38, h * 0.2, s.w - 76, h * 0.48, 8)
    ink(ctx, 1.6, lighter(colour, 0.5))
    c, cy, r = s.w / 2, h * 0.44, h * 0.36
    shape(ctx, lambda: ctx.arc(c, cy, r, 0, 2 * math.pi), PAPER, (c - r, cy - r, c + r, cy + r), w)
    if mark == "star":
        shape(ctx, lambda: polygon(ctx, star_points(c, cy, r * 0.78, r * 0.34)), GOLD,
              (c - r, cy - r, c + r, cy + r), w * 0.8)
    else:
        for a in (math.pi / 4, -math.pi / 4):
            ctx.save()
            ctx.translate(c, cy)
            ctx.rotate(a)
            rounded_rect(ctx, -r * 0.62, -r * 0.16, r * 1.24, r * 0.32, 4)
            ctx.restore()
        lit_fill(ctx, EMBER, c - r, cy - r, c + r, cy + r)
        ink(ctx, w * 0.7)
    for x in (70, s.w - 70):
        polygon(ctx, star_points(x, h * 0.44, 9, 4))
        ctx.set_source_rgba(*rgb(lighter(colour, 0.6)))
        ctx.fill()


@sprite("board/banner-right", "board/banner-right.png", 320, 110)
def banner_right(ctx, s):
    _banner(ctx, s, GOLD_DARK, "star")


@sprite("board/banner-wrong", "board/banner-wrong.png", 320, 110)
def banner_wrong(ctx, s):
    _banner(ctx, s, EMBER, "cross")


@sprite("board/reveal-glow", "board/reveal-glow.png", 256, 256)
def reveal_glow(ctx, s):
    # Behind a found treasure: warm rays around a soft gold light.
    c = s.w / 2
    for i in range(16):
        a0 = i * math.pi / 8
        ctx.move_to(c, c)
        ctx.arc(c, c, c - 2, a0, a0 + math.pi / 16)
        ctx.close_path()
        grad = cairo.RadialGradient(c, c, 10, c, c, c)
        grad.add_color_stop_rgba(0, *rgb(GOLD, 0.55))
        grad.add_color_stop_rgba(1, *rgb(AMBER, 0.0))
        ctx.set_source(grad)
        ctx.fill()
    glow(ctx, c, c, c * 0.55, GOLD, 0.7)


def _tree_icon(ctx, cx, cy, size):
    polygon(ctx, [(cx - size * 0.5, cy + size * 0.35), (cx, cy - size * 0.6),
                  (cx + size * 0.5, cy + size * 0.35)])
    ctx.set_source_rgba(*rgb(GOLD))
    ctx.fill()
    ctx.rectangle(cx - size * 0.08, cy + size * 0.35, size * 0.16, size * 0.2)
    ctx.fill()


# Pawns: a round-headed peg in a seat colour, in four facings (right, left, up, down).
PAWN_W, PAWN_H = 64, 80
FACINGS = ["right", "left", "up", "down"]


def _pawn(ctx, colour, facing):
    w = outline_width(PAWN_W) * 1.3
    shadow(ctx, 36, 72, 22, 6, 0.5)
    body = lambda: (ctx.move_to(12, 70), ctx.curve_to(12, 50, 22, 40, 32, 38),
                    ctx.curve_to(42, 40, 52, 50, 52, 70),
                    ctx.curve_to(44, 75, 20, 75, 12, 70), ctx.close_path())
    shape(ctx, body, colour, (10, 36, 54, 74), w)
    shape(ctx, lambda: ctx.arc(32, 26, 16, 0, 2 * math.pi), colour, (16, 10, 48, 42), w)
    shine(ctx, 26, 19, 5, 3.5)
    ctx.set_source_rgba(*rgb(WHITE))
    if facing == "down":
        eyes = [(26, 28), (38, 28)]
    elif facing == "up":
        eyes = []
    elif facing == "right":
        eyes = [(38, 27), (45, 27)]
    else:
        eyes = [(19, 27), (26, 27)]
    for (x, y) in eyes:
        ellipse(ctx, x, y, 3.2, 4)
        ctx.set_source_rgba(1, 1, 1, 1)
        ctx.fill()
        ctx.arc(x + (1 if facing == "right" else -1 if facing == "left" else 0), y + 0.8, 1.7, 0,
                2 * math.pi)
        ctx.set_source_rgba(*rgb(INK))
        ctx.fill()
    if facing == "up":
        # The back of the head: a band in a darker shade.
        ctx.arc(32, 26, 16, math.pi * 0.15, math.pi * 0.85)
        ink(ctx, w, darker(colour, 0.3))


for _colour, _hex in SEATS.items():
    for _facing in FACINGS:

        @sprite(f"board/pawn-{_colour}-{_facing}", f"board/pawn-{_colour}-{_facing}.png", PAWN_W,
                PAWN_H, pivot=(0.5, 0.1))
        def pawn(ctx, s, colour=_hex, facing=_facing):
            _pawn(ctx, colour, facing)


@sprite("board/pawn", "board/pawn-Red-down.png", PAWN_W, PAWN_H, pivot=(0.5, 0.1), alias=True)
def pawn_default(ctx, s):
    pass


# Dice: six skins, faces 1..6. Skin 0 is the plain die a seat without a dice skin rolls.
DICE = 64
DICE_SKINS = [
    ("Dice0", PAPER, INK),
    ("Dice1", MOSS, GOLD),
    ("Dice2", DUSK, ICE),
    ("Dice3", BARK_LIGHT, SAND),
    ("Dice4", ROSE, WHITE),
    ("Dice5", mix(INK, DUSK_VIOLET, 0.4), GOLD),
]
PIPS = {1: [(0, 0)], 2: [(-1, -1), (1, 1)], 3: [(-1, -1), (0, 0), (1, 1)],
        4: [(-1, -1), (1, -1), (-1, 1), (1, 1)], 5: [(-1, -1), (1, -1), (0, 0), (-1, 1), (1, 1)],
        6: [(-1, -1), (1, -1), (-1, 0), (1, 0), (-1, 1), (1, 1)]}


def die_face(ctx, x, y, size, body, pip, face, star=False):
    w = outline_width(size) * 1.2
    rounded_rect(ctx, x + 3, y + 5, size - 6, size - 6, size * 0.2)
    ctx.set_source_rgba(*rgb(darker(body, 0.45)))
    ctx.fill()
    shape(ctx, lambda: rounded_rect(ctx, x + 3, y + 3, size - 6, size - 7, size * 0.2), body,
          (x, y, x + size, y + size), w, light=0.35)
    step = size * 0.24
    cx, cy = x + size / 2, y + size / 2 - 1
    for (dx, dy) in PIPS[face]:
        px, py = cx + dx * step, cy + dy * step
        r = size * (0.1 if face == 1 else 0.075)
        if star:
            polygon(ctx, star_points(px, py, r * 1.5, r * 0.65))
        else:
            ctx.new_sub_path()
            ctx.arc(px, py, r, 0, 2 * math.pi)
        ctx.set_source_rgba(*rgb(pip))
        ctx.fill()


for _name, _body, _pip in DICE_SKINS:
    for _face in range(1, 7):

        @sprite(f"dice/{_name}-{_face}", f"dice/{_name}-{_face}.png", DICE, DICE)
        def die(ctx, s, body=_body, pip=_pip, face=_face, star=(_name == "Dice2")):
            die_face(ctx, 0, 0, s.w, body, pip, face, star)

    # The shop card's picture of a skin: two of its dice.
    @sprite(_name, f"dice/{_name}.png", 96, 96)
    def die_pair(ctx, s, body=_body, pip=_pip, star=(_name == "Dice2")):
        die_face(ctx, 4, 30, 58, body, pip, 5, star)
        die_face(ctx, 36, 6, 56, body, pip, 3, star)

for _face in range(1, 7):

    @sprite(f"board/dice-{_face}", f"dice/Dice0-{_face}.png", DICE, DICE, alias=True)
    def die_default(ctx, s):
        pass


@sprite("board/dice", "dice/Dice0-6.png", DICE, DICE, alias=True)
def die_board(ctx, s):
    pass


@sprite("board/dice-faces", "dice/Dice0-faces.png", DICE * 6, DICE, texture=True)
def dice_strip(ctx, s):
    for face in range(1, 7):
        die_face(ctx, (face - 1) * DICE, 0, DICE, PAPER, INK, face)
