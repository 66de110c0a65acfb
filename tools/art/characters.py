"""Avatars (the Boy-/Girl- bodies in the six colours), suits, face skins and pets."""
import math

from draw import *  # noqa: F401,F403
from registry import sprite

AV_W, AV_H = 128, 160
SKIN_TONES = ["#f1c8a0", "#d9a47a", "#b57a52"]


def figure(ctx, girl, shirt, pants, hair, skin=SKIN_TONES[0], extra=None):
    """A front-facing character, feet at the bottom of the sprite."""
    w = outline_width(AV_W) * 1.2
    cx = AV_W / 2
    shadow(ctx, cx + 6, 152, 34, 6, 0.45)
    # Legs or skirt.
    if girl and pants is None:
        shape(ctx, lambda: polygon(ctx, [(cx - 26, 128), (cx - 18, 96), (cx + 18, 96),
                                         (cx + 26, 128)]), shirt, (cx - 26, 96, cx + 26, 128), w)
        for dx in (-10, 10):
            shape(ctx, lambda dx=dx: ctx.rectangle(cx + dx - 5, 126, 10, 20), skin,
                  (cx - 20, 126, cx + 20, 146), w)
    else:
        for dx in (-11, 11):
            shape(ctx, lambda dx=dx: rounded_rect(ctx, cx + dx - 9, 100, 18, 46, 5),
                  pants or darker(shirt, 0.4), (cx - 20, 100, cx + 20, 146), w)
    for dx in (-12, 12):
        shape(ctx, lambda dx=dx: ellipse(ctx, cx + dx, 148, 11, 5), INK, (0, 140, AV_W, 154), w * 0.5)
    # Body and arms.
    for side in (-1, 1):
        shape(ctx, lambda side=side: rounded_rect(ctx, cx + side * 30 - 8, 68, 16, 40, 8), shirt,
              (cx - 40, 68, cx + 40, 108), w)
        shape(ctx, lambda side=side: ctx.arc(cx + side * 30, 110, 7, 0, 2 * math.pi), skin,
              (cx - 40, 102, cx + 40, 118), w * 0.8)
    shape(ctx, lambda: rounded_rect(ctx, cx - 24, 64, 48, 44, 14), shirt, (cx - 24, 64, cx + 24, 108),
          w)
    if extra:
        extra(ctx, cx)
    # Head, hair, face.
    if girl:
        shape(ctx, lambda: rounded_rect(ctx, cx - 30, 22, 60, 56, 22), hair, (cx - 30, 22, cx + 30,
                                                                             78), w)
    shape(ctx, lambda: ctx.arc(cx, 44, 26, 0, 2 * math.pi), skin, (cx - 26, 18, cx + 26, 70), w)
    if girl:
        shape(ctx, lambda: (ctx.arc(cx, 40, 27, math.pi * 1.02, math.pi * 1.98),
                            ctx.curve_to(cx + 14, 30, cx - 14, 32, cx - 27, 39)), hair,
              (cx - 27, 13, cx + 27, 40), w)
        shape(ctx, lambda: ctx.arc(cx + 20, 20, 7, 0, 2 * math.pi), ROSE, (cx + 13, 13, cx + 27, 27),
              w * 0.7)
    else:
        shape(ctx, lambda: (ctx.arc(cx, 42, 27, math.pi * 1.05, math.pi * 1.95),
                            ctx.line_to(cx + 20, 30), ctx.line_to(cx + 8, 34),
                            ctx.line_to(cx - 4, 28), ctx.line_to(cx - 18, 34), ctx.close_path()),
              hair, (cx - 27, 15, cx + 27, 36), w)
    for dx in (-9, 9):
        ellipse(ctx, cx + dx, 47, 3.2, 4.2)
        ctx.set_source_rgba(*rgb(INK))
        ctx.fill()
        ctx.arc(cx + dx - 1, 45.5, 1.2, 0, 2 * math.pi)
        ctx.set_source_rgba(1, 1, 1, 1)
        ctx.fill()
    for dx in (-16, 16):
        ellipse(ctx, cx + dx, 55, 4, 2.5)
        ctx.set_source_rgba(*rgb(ROSE, 0.45))
        ctx.fill()
    ctx.arc(cx, 56, 7, 0.2 * math.pi, 0.8 * math.pi)
    ink(ctx, w * 0.8)


COLOUR_NAMES = list(SEATS.keys())
HAIR = {"Boy": "#4a2f1e", "Girl": "#7a3b22"}

for _body in ("Boy", "Girl"):
    for _k, _colour in enumerate(COLOUR_NAMES):

        @sprite(f"{_body}-{_colour}", f"avatars/{_body}-{_colour}.png", AV_W, AV_H,
                pivot=(0.5, 0.05))
        def avatar(ctx, s, girl=(_body == "Girl"), colour=SEATS[_colour], k=_k):
            figure(ctx, girl, colour, None if girl else "#2d3c5a", HAIR["Girl" if girl else "Boy"],
                   SKIN_TONES[k % 3])


@sprite("BoyJean", "avatars/BoyJean.png", AV_W, AV_H, pivot=(0.5, 0.05))
def boy_jean(ctx, s):
    def pockets(ctx, cx):
        ctx.rectangle(cx - 5, 70, 10, 38)
        ctx.set_source_rgba(*rgb(PAPER))
        ctx.fill()
    figure(ctx, False, "#4a6fa5", "#33507d", HAIR["Boy"], extra=pockets)


def _crown(ctx, cx, y, size):
    pts = [(cx - size, y), (cx - size, y - size * 0.9), (cx - size * 0.45, y - size * 0.4),
           (cx, y - size * 1.1), (cx + size * 0.45, y - size * 0.4), (cx + size, y - size * 0.9),
           (cx + size, y)]
    shape(ctx, lambda: polygon(ctx, pts), GOLD, (cx - size, y - size, cx + size, y), 2.2)


def _suit_king(ctx, cx):
    ctx.rectangle(cx - 24, 64, 48, 8)
    ctx.set_source_rgba(*rgb(GOLD))
    ctx.fill()


def _suit_oral(ctx, cx):
    # A leaf cape clasp: the forest-ranger outfit.
    polygon(ctx, [(cx - 8, 66), (cx, 80), (cx + 8, 66)])
    ctx.set_source_rgba(*rgb(LEAF_LIGHT))
    ctx.fill()


def _suit_stripes(ctx, cx):
    for y in (76, 88, 100):
        ctx.rectangle(cx - 24, y, 48, 5)
    ctx.set_source_rgba(1, 1, 1, 0.6)
    ctx.fill()


SUITS = {
    "BoyOral": (False, MOSS, "#2b3b2a", _suit_oral, None),
    "GirlOral": (True, MOSS, None, _suit_oral, None),
    "BoyKing": (False, "#7b2d3b", "#3a2330", _suit_king, "crown"),
    "GirlShirt": (True, LILAC, "#3b3560", _suit_stripes, None),
    "BoyShort": (False, AMBER, "#6b4a2a", _suit_stripes, None),
    "GirlPants": (True, SKY, "#2d3c5a", None, None),
}

for _name, (_girl, _shirt, _pants, _extra, _hat) in SUITS.items():

    @sprite(_name, f"suits/{_name}.png", AV_W, AV_H, pivot=(0.5, 0.05))
    def suit(ctx, s, girl=_girl, shirt=_shirt, pants=_pants, extra=_extra, hat=_hat):
        figure(ctx, girl, shirt, pants, HAIR["Girl" if girl else "Boy"], extra=extra)
        if hat == "crown":
            _crown(ctx, AV_W / 2, 24, 16)


# Face skins: overlays drawn over an avatar's head, on a sprite of the avatar's size.
def _glasses(ctx):
    for dx in (-10, 10):
        ctx.new_sub_path()
        ctx.arc(AV_W / 2 + dx, 47, 8, 0, 2 * math.pi)
    ctx.set_source_rgba(*rgb(SKY, 0.35))
    ctx.fill_preserve()
    ink(ctx, 3)
    ctx.move_to(AV_W / 2 - 2, 46)
    ctx.line_to(AV_W / 2 + 2, 46)
    ink(ctx, 3)


def _mask(ctx):
    rounded_rect(ctx, AV_W / 2 - 24, 40, 48, 14, 7)
    ctx.set_source_rgba(*rgb(INK))
    ctx.fill()
    for dx in (-10, 10):
        ellipse(ctx, AV_W / 2 + dx, 47, 5, 3.5)
        ctx.set_source_rgba(1, 1, 1, 1)
        ctx.fill()


def _cap(ctx):
    shape(ctx, lambda: (ctx.arc(AV_W / 2, 36, 26, math.pi, 0), ctx.close_path()), EMBER,
          (AV_W / 2 - 26, 10, AV_W / 2 + 26, 36), 2.6)
    shape(ctx, lambda: rounded_rect(ctx, AV_W / 2 - 4, 30, 40, 8, 4), darker(EMBER, 0.2),
          (AV_W / 2, 30, AV_W / 2 + 36, 38), 2.6)


def _moustache(ctx):
    # Two curled halves under the nose, meeting in the middle.
    for side in (-1, 1):
        ctx.move_to(AV_W / 2, 58)
        ctx.curve_to(AV_W / 2 + side * 8, 52, AV_W / 2 + side * 18, 54, AV_W / 2 + side * 22, 60)
        ctx.curve_to(AV_W / 2 + side * 24, 64, AV_W / 2 + side * 18, 66, AV_W / 2 + side * 16, 62)
        ctx.curve_to(AV_W / 2 + side * 10, 62, AV_W / 2 + side * 4, 64, AV_W / 2, 62)
        ctx.close_path()
        ctx.set_source_rgba(*rgb(BARK))
        ctx.fill_preserve()
        ink(ctx, 2)


# In the catalogue's kind order: glasses, mask, hat, moustache.
for _k, _fn in enumerate([_glasses, _mask, _cap, _moustache]):

    @sprite(f"Skin{_k}", f"skins/Skin{_k}.png", AV_W, AV_H, pivot=(0.5, 0.05))
    def face_skin(ctx, s, fn=_fn):
        fn(ctx)


# Pets: small companions that follow a pawn.
PET = 64


def _eyes(ctx, pts, r=3.0):
    for (x, y) in pts:
        ctx.arc(x, y, r, 0, 2 * math.pi)
        ctx.set_source_rgba(*rgb(INK))
        ctx.fill()
        ctx.arc(x - r * 0.35, y - r * 0.35, r * 0.4, 0, 2 * math.pi)
        ctx.set_source_rgba(1, 1, 1, 1)
        ctx.fill()


def _fox(ctx):
    w = outline_width(PET) * 1.2
    shadow(ctx, 34, 58, 22, 4)
    shape(ctx, lambda: (ctx.move_to(46, 50), ctx.curve_to(62, 44, 62, 26, 52, 22),
                        ctx.curve_to(56, 36, 50, 44, 40, 46), ctx.close_path()), AMBER,
          (40, 22, 62, 50), w)
    shape(ctx, lambda: ellipse(ctx, 30, 44, 16, 12), AMBER, (14, 32, 46, 56), w)
    for x in (18, 42):
        shape(ctx, lambda x=x: polygon(ctx, [(x - 7, 24), (x, 6), (x + 7, 24)]), AMBER,
              (x - 7, 6, x + 7, 24), w)
    shape(ctx, lambda: ellipse(ctx, 30, 28, 16, 13), AMBER, (14, 15, 46, 41), w)
    polygon(ctx, [(22, 32), (30, 42), (38, 32), (30, 28)])
    ctx.set_source_rgba(*rgb(PAPER))
    ctx.fill()
    _eyes(ctx, [(24, 26), (36, 26)], 2.6)
    ctx.arc(30, 38, 2.2, 0, 2 * math.pi)
    ctx.set_source_rgba(*rgb(INK))
    ctx.fill()


def _owl(ctx):
    w = outline_width(PET) * 1.2
    shadow(ctx, 34, 58, 20, 4)
    shape(ctx, lambda: ellipse(ctx, 32, 34, 20, 24), BARK_LIGHT, (12, 10, 52, 58), w)
    shape(ctx, lambda: ellipse(ctx, 32, 42, 12, 13), SAND, (20, 29, 44, 55), w * 0.6)
    for x in (24, 40):
        shape(ctx, lambda x=x: ctx.arc(x, 26, 8, 0, 2 * math.pi), PAPER, (x - 8, 18, x + 8, 34),
              w * 0.7)
    _eyes(ctx, [(24, 26), (40, 26)], 4)
    polygon(ctx, [(29, 32), (35, 32), (32, 38)])
    ctx.set_source_rgba(*rgb(AMBER))
    ctx.fill()
    for x in (16, 48):
        polygon(ctx, [(x - 4, 14), (x, 4), (x + 4, 14)])
        ctx.set_source_rgba(*rgb(BARK))
        ctx.fill()


def _hedgehog(ctx):
    w = outline_width(PET) * 1.2
    shadow(ctx, 34, 56, 24, 4)
    pts = []
    for i in range(15):
        a = math.pi * (1.0 + i / 14)
        r = 26 if i % 2 == 0 else 18
        pts.append((34 + r * math.cos(a), 44 + r * 0.9 * math.sin(a)))
    pts.append((58, 50))
    pts.append((10, 50))
    shape(ctx, lambda: polygon(ctx, pts), BARK, (8, 18, 60, 50), w)
    shape(ctx, lambda: ellipse(ctx, 16, 42, 11, 9), SAND, (5, 33, 27, 51), w)
    _eyes(ctx, [(14, 40)], 2.2)
    ctx.arc(6, 44, 2.2, 0, 2 * math.pi)
    ctx.set_source_rgba(*rgb(INK))
    ctx.fill()


def _wisp(ctx):
    glow(ctx, 32, 30, 30, GOLD, 0.7)
    shape(ctx, lambda: ctx.arc(32, 30, 15, 0, 2 * math.pi), lighter(GOLD, 0.4), (17, 15, 47, 45),
          outline_width(PET), light=0.6)
    _eyes(ctx, [(27, 29), (37, 29)], 2.4)
    for (x, y) in [(10, 50), (54, 14), (52, 52)]:
        ctx.arc(x, y, 2, 0, 2 * math.pi)
        ctx.set_source_rgba(*rgb(GOLD, 0.9))
        ctx.fill()


def _squirrel(ctx):
    w = outline_width(PET) * 1.2
    shadow(ctx, 32, 58, 20, 4)
    shape(ctx, lambda: (ctx.move_to(40, 54), ctx.curve_to(64, 50, 64, 10, 44, 8),
                        ctx.curve_to(54, 22, 50, 40, 36, 44), ctx.close_path()), EMBER,
          (36, 8, 62, 54), w)
    shape(ctx, lambda: ellipse(ctx, 28, 44, 12, 12), EMBER, (16, 32, 40, 56), w)
    shape(ctx, lambda: ctx.arc(26, 26, 11, 0, 2 * math.pi), EMBER, (15, 15, 37, 37), w)
    polygon(ctx, [(19, 18), (20, 8), (25, 16)])
    ctx.set_source_rgba(*rgb(EMBER))
    ctx.fill_preserve()
    ink(ctx, w * 0.7)
    _eyes(ctx, [(22, 25)], 2.6)
    # The acorn it holds.
    shape(ctx, lambda: ellipse(ctx, 30, 46, 6, 7), BARK_LIGHT, (24, 39, 36, 53), w * 0.7)
    shape(ctx, lambda: (ctx.arc(30, 42, 7, math.pi, 0), ctx.close_path()), BARK, (23, 35, 37, 42),
          w * 0.7)


PETS = {"Pet0": _fox, "Pet1": _owl, "Pet2": _hedgehog, "petBall1": _wisp, "petCorn2": _squirrel}

for _name, _fn in PETS.items():

    @sprite(_name, f"pets/{_name}.png", PET, PET, pivot=(0.5, 0.1))
    def pet(ctx, s, fn=_fn):
        fn(ctx)
