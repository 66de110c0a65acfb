"""Menu sprites: nine-slice panels and buttons, toggles, coin and ticket, badges, frames, the
loading and error panels, and the boot screen's cover, logo and spinner."""
import math

import cairo

from draw import *  # noqa: F401,F403
from registry import sprite

PANEL = 96
PANEL_BORDER = 32  # the corners a sliced panel keeps unstretched


def _panel(ctx, size, rim, face, alpha=0.94):
    w = outline_width(48)
    r = 24
    # Drop shadow to the bottom-right (light from the top-left).
    rounded_rect(ctx, 4, 6, size - 6, size - 8, r)
    ctx.set_source_rgba(0, 0, 0, 0.35)
    ctx.fill()
    # Rim: carved wood with a gold edge.
    rounded_rect(ctx, 2, 2, size - 6, size - 8, r)
    lit_fill(ctx, rim, 0, 0, size, size, light=0.3, shade=0.3)
    ink(ctx, w)
    # Face: deep dusk green, slightly see-through, lighter at the top.
    rounded_rect(ctx, 9, 9, size - 20, size - 22, r - 8)
    g = cairo.LinearGradient(0, 9, 0, size - 13)
    g.add_color_stop_rgba(0, *rgb(lighter(face, 0.12), alpha))
    g.add_color_stop_rgba(1, *rgb(darker(face, 0.2), alpha))
    ctx.set_source(g)
    ctx.fill_preserve()
    ink(ctx, w * 0.8, darker(rim, 0.5))
    # Gold bead line inside the rim.
    rounded_rect(ctx, 13, 13, size - 28, size - 30, r - 11)
    ink(ctx, 1.2, GOLD, 0.55)


@sprite("ui/panel", "ui/panel.png", PANEL, PANEL, border=(PANEL_BORDER,) * 4)
def panel(ctx, s):
    _panel(ctx, s.w, BARK_LIGHT, mix(PINE, DUSK, 0.45))


@sprite("ui/panel-loading", "ui/panel-loading.png", PANEL, PANEL, border=(PANEL_BORDER,) * 4)
def panel_loading(ctx, s):
    _panel(ctx, s.w, mix(BARK_LIGHT, LILAC, 0.35), mix(DUSK, DUSK_VIOLET, 0.4))


@sprite("ui/panel-error", "ui/panel-error.png", PANEL, PANEL, border=(PANEL_BORDER,) * 4)
def panel_error(ctx, s):
    _panel(ctx, s.w, mix(BARK_LIGHT, EMBER, 0.55), mix(DUSK, "#4a2330", 0.5))


BUTTON_W, BUTTON_H = 96, 64
BUTTON_BORDER = (28, 24, 28, 24)


def _button(ctx, face, lip, pressed=False, muted=False):
    """A pill button with a lip under it; pressed sinks onto the lip."""
    w = outline_width(48)
    r = 18
    x, y, bw, bh = 3, 3, BUTTON_W - 6, BUTTON_H - 12
    sink = 5 if pressed else 0
    rounded_rect(ctx, x, y + 6, bw, bh, r)
    ctx.set_source_rgba(*rgb(lip))
    ctx.fill_preserve()
    ink(ctx, w)
    rounded_rect(ctx, x, y + sink, bw, bh, r)
    lit_fill(ctx, face, 0, y + sink, 0, y + sink + bh, light=0.0 if pressed else 0.3, shade=0.15)
    ink(ctx, w)
    if not muted:
        rounded_rect(ctx, x + 8, y + sink + 5, bw - 16, bh * 0.32, r * 0.5)
        ctx.set_source_rgba(1, 1, 1, 0.16 if pressed else 0.3)
        ctx.fill()


@sprite("ui/button", "ui/button.png", BUTTON_W, BUTTON_H, border=BUTTON_BORDER)
def button(ctx, s):
    _button(ctx, GOLD, GOLD_DARK)


@sprite("ui/button-pressed", "ui/button-pressed.png", BUTTON_W, BUTTON_H, border=BUTTON_BORDER)
def button_pressed(ctx, s):
    _button(ctx, darker(GOLD, 0.15), GOLD_DARK, pressed=True)


@sprite("ui/button-disabled", "ui/button-disabled.png", BUTTON_W, BUTTON_H, border=BUTTON_BORDER)
def button_disabled(ctx, s):
    _button(ctx, mix(STONE, PINE, 0.25), darker(STONE, 0.35), muted=True)


@sprite("ui/button-green", "ui/button-green.png", BUTTON_W, BUTTON_H, border=BUTTON_BORDER)
def button_green(ctx, s):
    _button(ctx, LEAF, darker(MOSS, 0.3))


@sprite("ui/button-green-pressed", "ui/button-green-pressed.png", BUTTON_W, BUTTON_H,
        border=BUTTON_BORDER)
def button_green_pressed(ctx, s):
    _button(ctx, darker(LEAF, 0.15), darker(MOSS, 0.3), pressed=True)


def _toggle(ctx, on):
    w = outline_width(30)
    shape(ctx, lambda: rounded_rect(ctx, 2, 3, 60, 26, 13), LEAF if on else STONE, (0, 0, 0, 30), w)
    x = 47 if on else 17
    shape(ctx, lambda: ctx.arc(x, 16, 10, 0, 2 * math.pi), PAPER, (x - 10, 6, x + 10, 26), w)


@sprite("ui/toggle-on", "ui/toggle-on.png", 64, 32)
def toggle_on(ctx, s):
    _toggle(ctx, True)


@sprite("ui/toggle-off", "ui/toggle-off.png", 64, 32)
def toggle_off(ctx, s):
    _toggle(ctx, False)


@sprite("ui/coin", "ui/coin.png", 64, 64)
def coin(ctx, s):
    w = outline_width(64) * 1.3
    shape(ctx, lambda: ctx.arc(33, 34, 27, 0, 2 * math.pi), GOLD_DARK, (6, 6, 60, 60), w)
    shape(ctx, lambda: ctx.arc(31, 31, 27, 0, 2 * math.pi), GOLD, (4, 4, 58, 58), w)
    ctx.arc(31, 31, 20, 0, 2 * math.pi)
    ink(ctx, 1.6, GOLD_DARK, 0.8)
    # An embossed leaf.
    ctx.save()
    ctx.translate(31, 31)
    ctx.rotate(-0.7)
    ctx.move_to(0, -13)
    ctx.curve_to(10, -6, 10, 6, 0, 13)
    ctx.curve_to(-10, 6, -10, -6, 0, -13)
    ctx.set_source_rgba(*rgb(GOLD_DARK))
    ctx.fill()
    ctx.move_to(0, -10)
    ctx.line_to(0, 14)
    ink(ctx, 1.6, lighter(GOLD, 0.4))
    ctx.restore()
    shine(ctx, 20, 18, 6, 4)


@sprite("ui/ticket", "ui/ticket.png", 64, 48)
def ticket(ctx, s):
    w = outline_width(48) * 1.2

    def path():
        ctx.move_to(4, 6)
        ctx.line_to(60, 6)
        ctx.line_to(60, 18)
        ctx.arc_negative(60, 24, 6, -math.pi / 2, math.pi / 2)
        ctx.line_to(60, 42)
        ctx.line_to(4, 42)
        ctx.line_to(4, 30)
        ctx.arc_negative(4, 24, 6, math.pi / 2, -math.pi / 2)
        ctx.close_path()

    ctx.save()
    ctx.rotate(-0.08)
    ctx.translate(-1, 3)
    shape(ctx, path, LILAC, (0, 6, 0, 42), w)
    ctx.move_to(44, 10)
    ctx.line_to(44, 38)
    ctx.set_dash([3, 3])
    ink(ctx, 1.4, PAPER)
    ctx.set_dash([])
    shape(ctx, lambda: polygon(ctx, star_points(25, 24, 11, 5)), GOLD, (14, 13, 36, 35), w * 0.8)
    ctx.restore()


@sprite("ui/gem", "ui/gem.png", 64, 64)
def gem_icon(ctx, s):
    pts = [(20, 12), (44, 12), (56, 26), (32, 56), (8, 26)]
    shape(ctx, lambda: polygon(ctx, pts), SKY, (0, 0, 64, 64), 2.4, light=0.5)


def _badge(ctx, colour, emblem):
    w = outline_width(64) * 1.2
    shape(ctx, lambda: (ctx.move_to(32, 4), ctx.line_to(56, 12), ctx.curve_to(56, 38, 46, 52, 32, 60),
                        ctx.curve_to(18, 52, 8, 38, 8, 12), ctx.close_path()), colour, (0, 0, 64, 64),
          w)
    ctx.move_to(32, 10)
    ctx.line_to(50, 16)
    ctx.curve_to(50, 36, 42, 47, 32, 53)
    ctx.curve_to(22, 47, 14, 36, 14, 16)
    ctx.close_path()
    ink(ctx, 1.4, GOLD, 0.8)
    emblem()


@sprite("ui/badge-level", "ui/badge-level.png", 64, 64)
def badge_level(ctx, s):
    _badge(ctx, SKY, lambda: shape(ctx, lambda: polygon(ctx, star_points(32, 30, 14, 6)), GOLD,
                                   (18, 16, 46, 44), 2.0))


@sprite("ui/badge-win", "ui/badge-win.png", 64, 64)
def badge_win(ctx, s):
    def laurel():
        for side in (-1, 1):
            for k in range(4):
                a = math.pi / 2 + side * (0.5 + k * 0.4)
                x, y = 32 + 13 * math.cos(a) * -1, 30 + 13 * math.sin(a) * -1
                ellipse(ctx, x, y, 3.5, 2)
                ctx.set_source_rgba(*rgb(LEAF_LIGHT))
                ctx.fill()
        ctx.arc(32, 30, 6, 0, 2 * math.pi)
        ctx.set_source_rgba(*rgb(GOLD))
        ctx.fill()
    _badge(ctx, MOSS, laurel)


@sprite("ui/badge-vip", "ui/badge-vip.png", 64, 64)
def badge_vip(ctx, s):
    def crown():
        pts = [(18, 40), (18, 22), (25, 30), (32, 18), (39, 30), (46, 22), (46, 40)]
        shape(ctx, lambda: polygon(ctx, pts), GOLD, (18, 18, 46, 40), 2.0)
    _badge(ctx, DUSK_VIOLET, crown)


@sprite("ui/badge-new", "ui/badge-new.png", 40, 40)
def badge_new(ctx, s):
    shape(ctx, lambda: polygon(ctx, star_points(20, 20, 18, 12, 10)), EMBER, (2, 2, 38, 38), 2.0)
    ctx.arc(20, 20, 5, 0, 2 * math.pi)
    ctx.set_source_rgba(*rgb(PAPER))
    ctx.fill()


def _ring(ctx, size, colour, width):
    c = size / 2
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    ctx.arc(c, c + 2, c - 4, 0, 2 * math.pi)
    ctx.new_sub_path()
    ctx.arc(c, c + 2, c - 4 - width, 0, 2 * math.pi)
    lit_fill(ctx, colour, 0, 0, size, size, light=0.4)
    ink(ctx, outline_width(size) * 1.2)
    ctx.set_fill_rule(cairo.FILL_RULE_WINDING)


@sprite("ui/avatar-frame", "ui/avatar-frame.png", 128, 128)
def avatar_frame(ctx, s):
    _ring(ctx, s.w, BARK_LIGHT, 8)


@sprite("ui/vip-frame", "ui/vip-frame.png", 128, 136)
def vip_frame(ctx, s):
    ctx.translate(0, 8)
    _ring(ctx, 128, GOLD, 10)
    for a in range(0, 360, 45):
        x, y = 64 + 57 * math.cos(math.radians(a)), 66 + 57 * math.sin(math.radians(a))
        ctx.arc(x, y, 3, 0, 2 * math.pi)
        ctx.set_source_rgba(*rgb(EMBER))
        ctx.fill()
    pts = [(44, 8), (44, -6), (54, 2), (64, -8), (74, 2), (84, -6), (84, 8)]
    shape(ctx, lambda: polygon(ctx, pts), GOLD, (44, -8, 84, 8), 2.4)


@sprite("ui/icon-error", "ui/icon-error.png", 64, 64)
def icon_error(ctx, s):
    shape(ctx, lambda: polygon(ctx, [(32, 6), (60, 56), (4, 56)]), EMBER, (4, 6, 60, 56), 2.6)
    rounded_rect(ctx, 29, 22, 6, 20, 3)
    ctx.arc(32, 48, 3.5, 0, 2 * math.pi)
    ctx.set_source_rgba(*rgb(PAPER))
    ctx.fill()


@sprite("ui/icon-loading", "ui/icon-loading.png", 64, 64)
def icon_loading(ctx, s):
    # Eight fireflies in a ring, fading round it; the scene turns it.
    for k in range(8):
        a = -math.pi / 2 + k * math.pi / 4
        x, y = 32 + 22 * math.cos(a), 32 + 22 * math.sin(a)
        glow(ctx, x, y, 8, GOLD, 0.9 - k * 0.1)
        ctx.arc(x, y, 3.5, 0, 2 * math.pi)
        ctx.set_source_rgba(*rgb(lighter(GOLD, 0.5), 1 - k * 0.11))
        ctx.fill()


@sprite("ui/icon-close", "ui/icon-close.png", 48, 48)
def icon_close(ctx, s):
    shape(ctx, lambda: ctx.arc(24, 24, 20, 0, 2 * math.pi), EMBER, (4, 4, 44, 44), 2.2)
    for a in (math.pi / 4, -math.pi / 4):
        ctx.save()
        ctx.translate(24, 24)
        ctx.rotate(a)
        rounded_rect(ctx, -11, -3, 22, 6, 3)
        ctx.restore()
    ctx.set_source_rgba(*rgb(PAPER))
    ctx.fill()


@sprite("boot/cover", "boot/cover.png", 32, 256)
def cover(ctx, s):
    # The dusk sky behind the boot and menu screens; stretched to the screen.
    g = cairo.LinearGradient(0, 0, 0, s.h)
    g.add_color_stop_rgba(0, *rgb(NIGHT))
    g.add_color_stop_rgba(0.55, *rgb(DUSK))
    g.add_color_stop_rgba(0.8, *rgb(DUSK_VIOLET))
    g.add_color_stop_rgba(0.92, *rgb(mix(DUSK_VIOLET, AMBER, 0.35)))
    g.add_color_stop_rgba(1, *rgb(PINE_DARK))
    ctx.rectangle(0, 0, s.w, s.h)
    ctx.set_source(g)
    ctx.fill()


@sprite("boot/treeline", "boot/treeline.png", 256, 64, pivot=(0.5, 0.0))
def treeline(ctx, s):
    # Pine silhouettes along the bottom of the boot screen; repeats side by side.
    rng = Rng(7)
    ctx.set_source_rgba(*rgb(PINE_DARK))
    ctx.rectangle(0, 52, 256, 12)
    ctx.fill()
    x = -10
    while x < 266:
        h = rng.uniform(26, 58)
        half = h * 0.32
        polygon(ctx, [(x - half, 64), (x, 64 - h), (x + half, 64)])
        ctx.fill()
        x += rng.uniform(14, 26)


@sprite("boot/logo", "boot/logo.png", 256, 256)
def logo(ctx, s):
    c = 128
    w = outline_width(256)
    glow(ctx, c, c, 128, AMBER, 0.35)
    ctx.arc(c, c, 104, 0, 2 * math.pi)
    g = cairo.LinearGradient(0, 24, 0, 232)
    g.add_color_stop_rgba(0, *rgb(NIGHT))
    g.add_color_stop_rgba(0.65, *rgb(DUSK_VIOLET))
    g.add_color_stop_rgba(1, *rgb(AMBER))
    ctx.set_source(g)
    ctx.fill_preserve()
    ctx.save()
    ctx.clip()
    # Moon, stars, three pines and a glowing chest in the clearing.
    ctx.arc(86, 78, 18, 0, 2 * math.pi)
    ctx.set_source_rgba(*rgb(PAPER))
    ctx.fill()
    ctx.arc(94, 72, 16, 0, 2 * math.pi)
    ctx.set_source_rgba(*rgb(NIGHT))
    ctx.fill()
    for (x, y) in [(150, 60), (176, 90), (120, 50), (196, 120), (60, 120)]:
        polygon(ctx, star_points(x, y, 4, 1.6, 4))
        ctx.set_source_rgba(*rgb(ICE))
        ctx.fill()
    for (x, h, col) in [(70, 120, PINE_DARK), (190, 130, PINE_DARK), (128, 96, PINE)]:
        polygon(ctx, [(x - h * 0.36, 236), (x, 236 - h - 40), (x + h * 0.36, 236)])
        ctx.set_source_rgba(*rgb(col))
        ctx.fill()
    ctx.rectangle(0, 206, 256, 50)
    ctx.set_source_rgba(*rgb(PINE_DARK))
    ctx.fill()
    glow(ctx, 128, 196, 44, GOLD, 0.8)
    shape(ctx, lambda: rounded_rect(ctx, 100, 178, 56, 36, 6), BARK_LIGHT, (100, 178, 156, 214), w)
    shape(ctx, lambda: (ctx.arc(128, 182, 28, math.pi, 0), ctx.close_path()), BARK,
          (100, 154, 156, 182), w)
    ctx.rectangle(122, 178, 12, 12)
    ctx.set_source_rgba(*rgb(GOLD))
    ctx.fill_preserve()
    ink(ctx, w * 0.7)
    ctx.restore()
    ctx.arc(c, c, 104, 0, 2 * math.pi)
    ink(ctx, 12, GOLD_DARK)
    ctx.arc(c, c, 104, 0, 2 * math.pi)
    ink(ctx, 6, GOLD)
    ctx.arc(c, c, 111, 0, 2 * math.pi)
    ink(ctx, w)


@sprite("boot/spinner", "boot/spinner.png", 32, 32)
def spinner(ctx, s):
    glow(ctx, 16, 16, 16, GOLD, 0.8)
    ctx.arc(16, 16, 6, 0, 2 * math.pi)
    ctx.set_source_rgba(*rgb(lighter(GOLD, 0.6)))
    ctx.fill()
