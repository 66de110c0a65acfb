"""The list of sprites: catalogue address, PNG file, pixel size and catalogue fields."""


class Sprite:
    def __init__(self, address, file, w, h, draw, pivot, border, texture, alias):
        self.address = address
        self.file = file
        self.w = w
        self.h = h
        self.draw = draw
        self.pivot = pivot
        self.border = border  # left, bottom, right, top in pixels, for sliced drawing
        self.texture = texture
        self.alias = alias  # another address for a file some other entry draws


SPRITES = []


def sprite(address, file, w, h, pivot=None, border=None, texture=False, alias=False):
    def register(fn):
        SPRITES.append(Sprite(address, file, w, h, fn, pivot, border, texture, alias))
        return fn

    return register
