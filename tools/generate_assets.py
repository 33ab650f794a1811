#!/usr/bin/python3
"""Draw Velmorade's pictures and icons.

Writes, into assets/ at the root of the repository (or into the directory
given by --out):

  Image1.gif            the hit location chart: the figure cut into seven
                        zones, each with its range on a twenty-sided roll and
                        its penalty;
  Image2..Image34.gif   one picture per hit location: the figure with a red
                        mark on the location and its name beside it;
  2x/ImageN.png,        the same pictures drawn at twice and three times the
  3x/ImageN.png         size (498 x 578 and 747 x 867) from the same tables,
                        with every coordinate, line and font scaled, for
                        screens that show the pictures larger;
  velmorade.ico         the program icon, a dark old mansion with one lit
                        window (one 96 x 92 image, 8 bits and a mask);
  icons/N/velmorade.png the same mansion, square, for the window and the
                        desktop menus, N = 16, 22, 24, 32, 48, 64, 96, 128
                        and 256;
  assets.qrc            the Qt resource file listing the pictures and icons.

Run it from anywhere with Debian's Python (it needs python3-pil,
fonts-dejavu-core and fonts-dejavu-extra):

    /usr/bin/python3 tools/generate_assets.py [--out DIR]

The output is deterministic: two runs write byte-identical files.

The pictures are GIF89a, 249 x 289 pixels, one frame, not interlaced, with a
global table of 8 colours and a white background. Every one carries a
Graphic Control Extension that declares no transparent colour, so that the
program always shows them opaque. The larger ones are PNG files with the
same 8 colours and no transparency.
"""

import argparse
import math
import os
import struct
import sys

try:
    from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont
except ImportError:
    sys.exit("generate_assets.py: Pillow is missing; install python3-pil and run "
             "it with /usr/bin/python3")

FONT_DIR = "/usr/share/fonts/truetype/dejavu"
FONT_FILES = {
    "bold": os.path.join(FONT_DIR, "DejaVuSans-Bold.ttf"),
    "condensed": os.path.join(FONT_DIR, "DejaVuSansCondensed-Bold.ttf"),
}
# The Debian package each font file comes in.
FONT_PACKAGES = {"bold": "fonts-dejavu-core", "condensed": "fonts-dejavu-extra"}

REPO_ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# --------------------------------------------------------------------------
# Pictures

W, H = 249, 289
SCALES = (2, 3)  # the larger sizes every picture is also drawn at
SS = 4          # the figure is drawn this many times larger, then reduced
MIDLINE = 126   # x of the figure's midline

# The eight colours of every picture, in palette order. White comes first:
# the GIF background index is 0.
PALETTE = [
    (255, 255, 255),  # WHITE
    (0, 0, 0),        # BLACK
    (224, 0, 0),      # RED: marks, penalties
    (205, 205, 205),  # HALO: inner ring of a mark's halo
    (128, 128, 128),  # GREY: zone lines
    (140, 0, 0),      # DARK_RED: rims of filled areas, leader lines
    (232, 232, 232),  # FAINT: outer ring of a mark's halo
    (255, 150, 150),  # PINK: edge between a disc and its halo
]
WHITE, BLACK, RED, HALO, GREY, DARK_RED, FAINT, PINK = range(8)

# One row per picture:
#   picture, label text, label lines, mark kind, mark size (w, h) in pixels,
#   mark centre (x, y), side of the label.
# Mark kinds: "dot" and "spot" are haloed red discs, "oval" an upright haloed
# ellipse, "patch" an ellipse and "area" a rounded block, both filled in red
# within the body outline, "foot" the body below the ankle within the box.
# Sides: the label stands "left" or "right" of the mark, "above" or "below"
# it, "above left", "above right", or on the "top" edge between the words
# DROITE and GAUCHE.
LOCATIONS = [
    ("Image2", "Abdos", ("Abdos",), "area", (41, 34), (128, 125), "above"),
    ("Image3", "Aie !", ("Aie !",), "dot", (7, 7), (128, 150), "above"),
    ("Image4", "Avant bras droit", ("Avant bras", "droit"), "dot", (7, 7), (80, 123), "left"),
    ("Image5", "Avant bras gauche", ("Avant bras", "gauche"), "dot", (7, 7), (172, 124), "right"),
    ("Image6", "Bouche", ("Bouche",), "dot", (7, 7), (126, 49), "left"),
    ("Image7", "Bras droit", ("Bras", "droit"), "dot", (7, 7), (88, 101), "left"),
    ("Image8", "Bras gauche", ("Bras", "gauche"), "dot", (7, 7), (166, 97), "right"),
    ("Image9", "Cheville droite", ("Cheville", "droite"), "dot", (7, 7), (84, 248), "left"),
    ("Image10", "Cheville gauche", ("Cheville", "gauche"), "dot", (7, 7), (173, 250), "right"),
    ("Image11", "Cou", ("Cou",), "dot", (7, 7), (126, 60), "below"),
    ("Image12", "Coude droit", ("Coude", "droit"), "dot", (7, 7), (86, 116), "left"),
    ("Image13", "Coude gauche", ("Coude", "gauche"), "dot", (7, 7), (173, 111), "right"),
    ("Image14", "Cuisse droite", ("Cuisse", "droite"), "spot", (15, 15), (106, 171), "left"),
    ("Image15", "Cuisse gauche", ("Cuisse", "gauche"), "spot", (15, 15), (148, 170), "right"),
    ("Image16", "Epaule Droite", ("Epaule", "Droite"), "patch", (22, 18), (101, 74), "above left"),
    ("Image17", "Epaule gauche", ("Epaule", "gauche"), "patch", (24, 17), (149, 71), "above right"),
    ("Image18", "Front", ("Front",), "dot", (7, 7), (125, 27), "top"),
    ("Image19", "Genou droit", ("Genou", "droit"), "spot", (15, 15), (96, 199), "left"),
    ("Image20", "Genou gauche", ("Genou", "gauche"), "spot", (15, 15), (158, 195), "right"),
    ("Image21", "Hanche droite", ("Hanche", "droite"), "oval", (11, 17), (112, 139), "left"),
    ("Image22", "Hanche gauche", ("Hanche", "gauche"), "oval", (11, 17), (145, 138), "right"),
    ("Image23", "Main droite", ("Main", "droite"), "spot", (15, 15), (61, 134), "left"),
    ("Image24", "Main gauche", ("Main", "gauche"), "spot", (15, 15), (168, 142), "right"),
    ("Image25", "Molet droit", ("Molet", "droit"), "spot", (15, 15), (91, 224), "left"),
    ("Image26", "Molet gauche", ("Molet", "gauche"), "spot", (15, 15), (164, 222), "right"),
    ("Image27", "Nez", ("Nez",), "dot", (7, 7), (126, 41), "left"),
    ("Image28", "Oeil droit", ("Oeil", "droit"), "dot", (7, 7), (120, 37), "above left"),
    ("Image29", "Oeil gauche", ("Oeil", "gauche"), "dot", (7, 7), (131, 37), "right"),
    ("Image30", "Pied droit", ("Pied", "droit"), "foot", (27, 16), (73, 266), "above left"),
    ("Image31", "Pied gauche", ("Pied", "gauche"), "foot", (25, 18), (180, 263), "right"),
    ("Image32", "Poumon droit", ("Poumon", "droit"), "area", (22, 29), (113, 96), "left"),
    ("Image33", "Poumon gauche et coeur", ("Poumon", "gauche", "et", "coeur"),
     "area", (25, 30), (141, 95), "right"),
    ("Image34", "Sternum", ("Sternum",), "dot", (7, 7), (126, 82), "below"),
]

# The base chart: text, colour, font ("bold" or the narrower "condensed"),
# size, centre x and top y of each range and penalty.
CHART_TEXTS = [
    ("20", BLACK, "bold", 11, 126, 19),        # head
    ("-30%", RED, "bold", 10, 145, 3),
    ("11-15", BLACK, "bold", 11, 127, 84),     # chest
    ("-15%", RED, "bold", 10, 127, 96),
    ("7-10", BLACK, "bold", 11, 128, 117),     # abdomen
    ("-15%", RED, "bold", 10, 128, 129),
    ("16-17", BLACK, "bold", 11, 56, 92),      # the figure's right arm
    ("-25%", RED, "bold", 10, 56, 104),
    ("18-19", BLACK, "bold", 11, 201, 88),     # the figure's left arm
    ("-25%", RED, "bold", 10, 201, 100),
    ("-20%", RED, "condensed", 9, 111, 160),   # the figure's right leg
    ("1-3", BLACK, "bold", 10, 109, 171),
    ("-20%", RED, "condensed", 9, 145, 160),   # the figure's left leg
    ("4-6", BLACK, "bold", 10, 149, 171),
]

# Dashed zone boundaries of the base chart, as polylines.
CHART_LINES = [
    [(115, 61), (137, 61)],                # head / chest, across the neck
    [(100, 66), (100, 112)],               # right arm / chest, down from the armpit
    [(153, 64), (153, 112)],               # left arm / chest
    [(100, 112), (153, 112)],              # chest / abdomen, across the lower chest
    [(100, 143), (125, 158)],              # abdomen / right leg, hip to crotch
    [(156, 142), (127, 158)],              # abdomen / left leg
]


def font(size, face="bold"):
    return ImageFont.truetype(FONT_FILES[face], size)


def check_fonts():
    missing = [face for face, path in FONT_FILES.items() if not os.path.isfile(path)]
    if missing:
        sys.exit("generate_assets.py: font file(s) missing: %s; install %s"
                 % (", ".join(FONT_FILES[f] for f in missing),
                    " ".join(sorted({FONT_PACKAGES[f] for f in missing}))))


# ---- geometry helpers ----------------------------------------------------

def _catmull_rom(p0, p1, p2, p3, t):
    t2, t3 = t * t, t * t * t
    return tuple(0.5 * (2 * b + (c - a) * t + (2 * a - 5 * b + 4 * c - d) * t2
                        + (3 * b - a - 3 * c + d) * t3)
                 for a, b, c, d in zip(p0, p1, p2, p3))


def spline(points, closed=False, step=0.2):
    """Samples a Catmull-Rom curve through the points (tuples of any length,
    the first two being x and y) about every `step` pixels."""
    pts = list(points)
    if closed:
        ext = [pts[-1]] + pts + [pts[0], pts[1]]
        segments = len(pts)
    else:
        ext = [pts[0]] + pts + [pts[-1]]
        segments = len(pts) - 1
    out = []
    for i in range(segments):
        p0, p1, p2, p3 = ext[i:i + 4]
        n = max(2, int(math.dist(p1[:2], p2[:2]) / step))
        out.extend(_catmull_rom(p0, p1, p2, p3, k / n) for k in range(n))
    if not closed:
        out.append(tuple(float(v) for v in pts[-1]))
    return out


def _big(v, s=1):
    """A picture coordinate (a pixel index at 1x) on the enlarged canvas of
    the picture drawn at s times the size."""
    return (v + 0.5) * SS * s


def at_scale(v, s):
    """A 1x pixel index as a (fractional) pixel index of the picture drawn at
    s times the size: the centre of the s x s block that pixel becomes."""
    return v if s == 1 else (v + 0.5) * s - 0.5


def at_scale_int(v, s):
    """The pixel of the picture at s times the size nearest that centre."""
    return v if s == 1 else math.floor((v + 0.5) * s)


def _shifted(img, dx, dy, fill):
    out = Image.new(img.mode, img.size, fill)
    out.paste(img, (dx, dy))
    return out


def _disc_offsets(r):
    return [(dx, dy) for dy in range(-r, r + 1) for dx in range(-r, r + 1)
            if dx * dx + dy * dy <= r * r + r]


def dilate(img, r):
    out = img
    for dx, dy in _disc_offsets(r):
        out = ImageChops.lighter(out, _shifted(img, dx, dy, 0))
    return out


def erode(img, r):
    out = img
    for dx, dy in _disc_offsets(r):
        out = ImageChops.darker(out, _shifted(img, dx, dy, 0))
    return out


def threshold(img, level):
    return img.point(lambda v: 255 if v >= level else 0)


# ---- the figure ------------------------------------------------------------

# Limbs as (x, y, radius) along their middle line, from the body outwards.
RIGHT_ARM = [(95, 76, 9.5), (92, 86, 8.0), (89, 99, 7.2), (87, 109, 6.6),
             (85, 116, 6.2), (80, 122, 6.2), (73, 127, 5.4), (67, 131, 4.6)]
LEFT_ARM = [(157, 74, 9.5), (161, 84, 8.0), (166, 96, 7.2), (170, 105, 6.6),
            (173, 111, 6.2), (173, 121, 6.0), (172, 129, 5.2), (170, 135, 4.6)]
RIGHT_LEG = [(116, 150, 15.0), (109, 169, 14.0), (102, 186, 10.0), (97, 198, 8.0),
             (94, 209, 8.0), (91, 222, 8.6), (88, 236, 6.2), (85, 248, 4.8)]
LEFT_LEG = [(140, 150, 15.0), (147, 169, 14.0), (154, 185, 10.0), (158, 196, 8.0),
            (161, 208, 8.0), (164, 221, 8.6), (168, 236, 6.2), (173, 249, 4.8)]
RIGHT_FOOT = [(85, 250, 5.0), (83, 258, 5.6), (80, 264, 6.4), (73, 267, 7.0),
              (66, 268, 6.2), (65, 268, 5.4)]
LEFT_FOOT = [(173, 251, 5.0), (175, 257, 5.8), (179, 262, 6.8), (184, 264, 6.6),
             (187, 265, 5.6)]

TORSO = [(118, 58), (117, 62), (110, 65), (101, 67), (94, 70), (91, 78),
         (96, 86), (100, 89), (101, 98), (103, 108), (105, 118), (105, 123),
         (104, 130), (101, 139), (100, 148), (106, 157), (118, 161), (127, 160),
         (136, 161), (150, 157), (156, 147), (155, 138), (152, 130), (151, 123),
         (150, 117), (152, 107), (154, 97), (155, 87), (159, 84), (163, 76),
         (160, 68), (153, 65), (144, 63), (136, 61), (134, 57)]

HEAD = [(126, 15), (134, 16.5), (139.5, 23), (141, 33), (139.5, 44), (135.5, 51.5),
        (129.5, 56), (126, 56.5), (122.5, 56), (116.5, 51.5), (112.5, 44), (111, 33),
        (112.5, 23), (118, 16.5)]

# Inner lines: collarbones, fingers of the fists, knee caps, ankle bones.
DETAILS = [
    [(119, 67), (112, 69), (104, 70)],
    [(133, 66), (140, 67), (148, 67)],
    [(63, 130), (59, 133)],
    [(65, 134), (60, 138)],
    [(166, 139), (171, 140)],
    [(166, 143), (171, 144)],
    [(92, 203), (96, 205), (100, 203)],
    [(154, 199), (158, 201), (162, 199)],
]
FACE = [
    [(116, 32), (119, 31), (123, 32)],   # brows
    [(129, 32), (132, 31), (136, 32)],
    [(126, 37), (125, 42), (127, 43)],   # nose
    [(122, 49), (126, 50), (130, 49)],   # mouth
]
EYES = [(120, 37), (131, 37)]
EARS = [(111, 38), (141, 38)]
FISTS = [(61, 134), (168, 142)]


def _stamp(draw, limb, s):
    for x, y, r in spline(limb, step=0.2 / s):
        draw.ellipse([_big(x, s) - r * SS * s, _big(y, s) - r * SS * s,
                      _big(x, s) + r * SS * s, _big(y, s) + r * SS * s], fill=255)


def _ellipse(draw, cx, cy, rx, ry, fill, s=1):
    draw.ellipse([_big(cx, s) - rx * SS * s, _big(cy, s) - ry * SS * s,
                  _big(cx, s) + rx * SS * s, _big(cy, s) + ry * SS * s], fill=fill)


def _grown(img, r, s, grow):
    """Dilates (or erodes) by a disc of r * s canvas pixels: at 1x in one
    pass, larger as s passes of radius r, which is close to the one disc and
    several times cheaper."""
    for _ in range(s):
        img = grow(img, r)
    return img


def build_figure(s=1):
    """The standing figure drawn at s times the size: returns (lines, inside,
    body), three 0/255 masks of that picture's size: the black lines, the
    body within them, and the whole body."""
    size = (W * s * SS, H * s * SS)
    body = Image.new("L", size, 0)
    d = ImageDraw.Draw(body)
    d.polygon([(_big(x, s), _big(y, s)) for x, y in spline(TORSO, closed=True, step=0.2 / s)],
              fill=255)
    d.polygon([(_big(x, s), _big(y, s)) for x, y in spline(HEAD, closed=True, step=0.2 / s)],
              fill=255)
    for cx, cy in EARS:
        _ellipse(d, cx, cy, 3.0, 5.5, 255, s)
    d.rectangle([_big(118, s), _big(50, s), _big(134, s), _big(64, s)], fill=255)  # neck
    for limb in (RIGHT_ARM, LEFT_ARM, RIGHT_LEG, LEFT_LEG, RIGHT_FOOT, LEFT_FOOT):
        _stamp(d, limb, s)
    for cx, cy in FISTS:
        _ellipse(d, cx, cy, 7.2, 8.0, 255, s)

    # The outline: a band of about 1.75 pixels (at 1x) centred on the body's
    # edge.
    band = ImageChops.subtract(_grown(body, 3, s, dilate), _grown(body, 4, s, erode))
    dl = ImageDraw.Draw(band)
    for line in DETAILS + FACE:
        dl.line([(_big(x, s), _big(y, s)) for x, y in spline(line, step=0.5 / s)],
                fill=255, width=5 * s, joint="curve")
    for cx, cy in EYES:
        _ellipse(dl, cx, cy, 1.6, 1.1, 255, s)

    lines = threshold(band.resize((W * s, H * s), Image.BOX), 110)
    body = threshold(body.resize((W * s, H * s), Image.BOX), 128)
    inside = ImageChops.subtract(body, lines)
    # The midline, three 1x pixels wide: up from the bottom edge to the
    # crotch, and down from the top edge towards the head.
    dm = ImageDraw.Draw(lines)
    dm.rectangle([(MIDLINE - 1) * s, 160 * s, (MIDLINE + 2) * s - 1, H * s - 1], fill=255)
    dm.rectangle([(MIDLINE - 1) * s, 0, (MIDLINE + 2) * s - 1, 11 * s - 1], fill=255)
    return lines, inside, body


# ---- text ------------------------------------------------------------------

def text_block(lines, size, align, face="bold", s=1):
    """Renders lines of bold text of a 1x size of `size` pixels, at s times
    that, without anti-aliasing: returns a 0/255 mask cropped to the ink."""
    f = font(size * s, face)
    pitch = (size + 1) * s
    widths = [f.getbbox(t, mode="1")[2] for t in lines]
    width = max(widths) + 2 * s
    img = Image.new("1", (width, pitch * len(lines) + size * s), 0)
    d = ImageDraw.Draw(img)
    d.fontmode = "1"
    for i, (t, w) in enumerate(zip(lines, widths)):
        x = {"left": 0, "right": width - 2 * s - w, "center": (width - 2 * s - w) // 2}[align]
        d.text((x, i * pitch), t, font=f, fill=1)
    img = img.convert("L")
    return img.crop(img.getbbox())


def paste_text(pic, mask, x, y, colour):
    pic.paste(colour, (x, y, x + mask.width, y + mask.height), mask)


def _is_clear(pic, box):
    x0, y0, x1, y1 = box
    if x0 < 0 or y0 < 0 or x1 > pic.width or y1 > pic.height:
        return False
    # White is palette index 0: the box is all white when its largest index is.
    return pic.crop(box).getextrema()[1] == WHITE


class Clearance:
    """Answers whether a rectangle of the picture is all white, in constant
    time, from a summed-area table of the non-white pixels."""

    def __init__(self, pic):
        px = pic.load()
        self.sat = [[0] * (W + 1) for _ in range(H + 1)]
        for y in range(H):
            row, above = self.sat[y + 1], self.sat[y]
            run = 0
            for x in range(W):
                run += px[x, y] != WHITE
                row[x + 1] = above[x + 1] + run

    def clear(self, x0, y0, x1, y1):
        if x0 < 0 or y0 < 0 or x1 > W or y1 > H:
            return False
        s = self.sat
        return s[y1][x1] - s[y0][x1] - s[y1][x0] + s[y0][x0] == 0


def _box_distance(px, py, x0, y0, x1, y1):
    dx = max(x0 - px, 0, px - (x1 - 1))
    dy = max(y0 - py, 0, py - (y1 - 1))
    return math.hypot(dx, dy)


LABEL_MARGIN = 2     # white pixels kept around a label
LEADER_GAP = 1       # white pixels between a label and its leader line
CROSSING_COST = 5.0  # a leader crossing a black line counts as this much farther
TIGHT_BONUS = 10.0   # how much nearer a label must come to settle for a tight margin


def _leader_path(box, centre, gap=LEADER_GAP):
    """The pixels of a straight leader from the label box towards the mark
    centre (both in whole pixels), starting `gap` pixels off the box."""
    x0, y0, x1, y1 = box
    mx, my = centre
    sx = min(max(mx, x0 - 1 - gap), x1 + gap)
    sy = min(max(my, y0 - 1 - gap), y1 + gap)
    n = max(abs(mx - sx), abs(my - sy))
    return [(round(sx + (mx - sx) * k / n), round(sy + (my - sy) * k / n))
            for k in range(n + 1)] if n else []


def _crossings(px, path):
    count, inside = 0, False
    for x, y in path:
        black = px[x, y] == BLACK
        count += black and not inside
        inside = black
    return count


def _side_rule(side, centre, mark_box, top_band, s=1):
    """For a label side, a test of a candidate box and the extra cost of its
    offset along the side, in the pixels of the picture at s times the size."""
    mx, my = centre
    mx0, my0, mx1, my1 = mark_box
    rules = {
        "left": lambda x0, y0, x1, y1: (x1 <= mx0 - s and y0 >= top_band,
                                        0.5 * abs((y0 + y1) / 2 - my)),
        "right": lambda x0, y0, x1, y1: (x0 >= mx1 + 2 * s and y0 >= top_band,
                                         0.5 * abs((y0 + y1) / 2 - my)),
        "above": lambda x0, y0, x1, y1: (y1 <= my0 - s and x0 <= mx <= x1,
                                         0.5 * abs((x0 + x1) / 2 - mx)),
        "below": lambda x0, y0, x1, y1: (y0 >= my1 + 2 * s and x0 <= mx <= x1,
                                         0.5 * abs((x0 + x1) / 2 - mx)),
        "above left": lambda x0, y0, x1, y1: (y1 <= my and x1 <= mx and y0 >= top_band, 0),
        "above right": lambda x0, y0, x1, y1: (y1 <= my and x0 >= mx and y0 >= top_band, 0),
        # On the top edge, right of the short midline stroke.
        "top": lambda x0, y0, x1, y1: (y0 <= 3 * s and x0 >= (MIDLINE + 5) * s, 0),
    }
    if side not in rules:
        raise ValueError("unknown label side %r" % side)
    return rules[side]


def _best_place(pic, block, centre, rule, clear, margin):
    bw, bh = block.size
    m = margin
    candidates = []
    for y0 in range(1, H - bh):
        for x0 in range(1, W - bw):
            x1, y1 = x0 + bw, y0 + bh
            ok, extra = rule(x0, y0, x1, y1)
            if not ok or not clear.clear(max(0, x0 - m), max(0, y0 - m),
                                         min(W, x1 + m), min(H, y1 + m)):
                continue
            candidates.append((_box_distance(*centre, x0, y0, x1, y1) + extra, y0, x0))
    candidates.sort()
    px = pic.load()
    best = None
    for score, y0, x0 in candidates:
        if best is not None and score >= best[0]:
            break
        box = (x0, y0, x0 + bw, y0 + bh)
        total = score + CROSSING_COST * _crossings(px, _leader_path(box, centre))
        if best is None or total < best[0]:
            best = (total, x0, y0)
    return best


def place_label(pic, block, centre, mark_box, side, top_band):
    """Finds where the label block stands: on the given side of the mark, over
    white only with a margin of white around it, and as near the mark as it
    can, counting every black line its leader would cross as extra distance.
    A margin of one pixel is taken where the roomier margin would push the
    label much farther away."""
    rule = _side_rule(side, centre, mark_box, top_band)
    clear = Clearance(pic)
    roomy = _best_place(pic, block, centre, rule, clear, LABEL_MARGIN)
    tight = _best_place(pic, block, centre, rule, clear, 1)
    if tight is None:
        raise RuntimeError("no room for a label near %r" % (centre,))
    best = roomy if roomy is not None and roomy[0] <= tight[0] + TIGHT_BONUS else tight
    return best[1], best[2]


def place_label_near(pic, block, centre, mark_box, side, top_band, s, hint):
    """Where the label block stands in the picture drawn at s times the size:
    the 1x label box `hint`, scaled, is where it goes, give or take the few
    pixels the larger text's own shapes need. The same rules choose among
    the boxes within reach of that place (sides, white margins, distance
    and the leader's crossings), so that every size shows the same layout."""
    rule = _side_rule(side, centre, mark_box, top_band, s)
    bw, bh = block.size
    hx0, hy0, hx1, hy1 = hint
    x_mid = round((hx0 + hx1) * s / 2 - bw / 2)
    y_mid = round((hy0 + hy1) * s / 2 - bh / 2)
    px = pic.load()
    width, height = pic.size

    def best(margin, reach):
        found = None
        for y0 in range(max(1, y_mid - reach), min(height - bh, y_mid + reach + 1)):
            for x0 in range(max(1, x_mid - reach), min(width - bw, x_mid + reach + 1)):
                x1, y1 = x0 + bw, y0 + bh
                ok, extra = rule(x0, y0, x1, y1)
                if not ok or not _is_clear(pic, (max(0, x0 - margin), max(0, y0 - margin),
                                                 min(width, x1 + margin), min(height, y1 + margin))):
                    continue
                box = (x0, y0, x1, y1)
                leader = _leader_path(box, centre, LEADER_GAP * s)
                total = (_box_distance(*centre, *box) + extra
                         + CROSSING_COST * s * _crossings(px, leader))
                if found is None or (total, y0, x0) < found:
                    found = (total, y0, x0)
        return found

    for reach in (3 * s, 8 * s, 20 * s):
        roomy = best(LABEL_MARGIN * s, reach)
        tight = best(s, reach)
        if tight is not None:
            pick = roomy if roomy is not None and roomy[0] <= tight[0] + TIGHT_BONUS * s else tight
            return pick[2], pick[1]
    raise RuntimeError("no room at %dx for a label near %r" % (s, centre))


def draw_leader(pic, box, centre, s=1):
    """A thin dark red line (one 1x pixel wide) from the label towards the
    mark, stopping at the red; it passes under the figure's black lines."""
    px = pic.load()
    # Only the mark's red stops it, not the pixels the line has just painted.
    before = pic.copy().load()
    lo = (s - 1) // 2
    for k, (x, y) in enumerate(_leader_path(box, centre, LEADER_GAP * s)):
        if k > 0 and before[x, y] in (RED, DARK_RED):
            break
        if px[x, y] != BLACK:
            px[x, y] = DARK_RED
        for j in range(s):
            for i in range(s):
                q = (x - lo + i, y - lo + j)
                if px[q] not in (BLACK, RED, DARK_RED):
                    px[q] = DARK_RED


# ---- marks -----------------------------------------------------------------

def _ellipse_pixels(cx, cy, rx, ry, power=2.0):
    out = []
    for y in range(int(cy - ry) - 1, int(cy + ry) + 2):
        for x in range(int(cx - rx) - 1, int(cx + rx) + 2):
            if abs((x - cx) / rx) ** power + abs((y - cy) / ry) ** power < 1.0:
                out.append((x, y))
    return out


def draw_disc_mark(pic, lines, centre, size, s=1):
    """A red disc or upright oval with a soft halo under the figure's lines,
    at s times the size. Returns its box, halo included."""
    cx, cy = at_scale(centre[0], s), at_scale(centre[1], s)
    rx, ry = size[0] / 2 * s, size[1] / 2 * s
    px = pic.load()
    for ring, colour in ((5.0, FAINT), (3.0, HALO), (1.0, PINK)):
        for x, y in _ellipse_pixels(cx, cy, rx + ring * s, ry + ring * s):
            px[x, y] = colour
    pic.paste(BLACK, (0, 0), lines)
    for x, y in _ellipse_pixels(cx, cy, rx, ry):
        px[x, y] = RED
    return (int(cx - rx - 5 * s), int(cy - ry - 5 * s), int(cx + rx + 5 * s) + 1,
            int(cy + ry + 5 * s) + 1)


def draw_fill_mark(pic, lines, inside, centre, size, kind, s=1):
    """Fills the body within an ellipse (patch), a rounded block (area) or a
    box (foot) in red, with a dark red rim (one 1x pixel wide) where the fill
    stops inside the body, at s times the size. Returns the box of the fill."""
    cx, cy = at_scale(centre[0], s), at_scale(centre[1], s)
    rx, ry = size[0] / 2 * s, size[1] / 2 * s
    power = {"patch": 2.0, "area": 4.0, "foot": 12.0}[kind]
    ins = inside.load()
    cells = {(x, y) for x, y in _ellipse_pixels(cx, cy, rx, ry, power)
             if 0 <= x < W * s and 0 <= y < H * s and ins[x, y]}
    px = pic.load()
    steps = [(dx * d, dy * d) for d in range(1, s + 1)
             for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))]
    for x, y in cells:
        edge = any((x + dx, y + dy) not in cells and ins[x + dx, y + dy]
                   for dx, dy in steps)
        px[x, y] = DARK_RED if edge else RED
    pic.paste(BLACK, (0, 0), lines)
    xs = [x for x, _ in cells]
    ys = [y for _, y in cells]
    return (min(xs), min(ys), max(xs) + 1, max(ys) + 1)


# ---- the pictures ----------------------------------------------------------

def new_picture(s):
    pic = Image.new("P", (W * s, H * s), WHITE)
    pic.putpalette([c for rgb in PALETTE for c in rgb])
    return pic


def side_words(pic, s=1):
    """DROITE and GAUCHE in the top corners: the figure's right is on the
    viewer's left. Returns the lowest row they use."""
    droite = text_block(["DROITE"], 11, "left", s=s)
    gauche = text_block(["GAUCHE"], 11, "left", s=s)
    paste_text(pic, droite, 2 * s, 2 * s, BLACK)
    paste_text(pic, gauche, pic.width - 2 * s - gauche.width, 2 * s, BLACK)
    return 2 * s + max(droite.height, gauche.height)


def dashed(pic, points, dash=3, gap=2, s=1):
    """A dashed line through 1x pixel indices, one 1x pixel thick, drawn at
    s times the size: each pixel of the path is the corner of an s x s block."""
    px = pic.load()
    walked = 0.0
    points = [(x * s, y * s) for x, y in points]
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        n = max(abs(x1 - x0), abs(y1 - y0))
        for k in range(n + 1):
            if (walked + k) % ((dash + gap) * s) < dash * s:
                x = round(x0 + (x1 - x0) * k / n)
                y = round(y0 + (y1 - y0) * k / n)
                for j in range(s):
                    for i in range(s):
                        if px[x + i, y + j] == WHITE:
                            px[x + i, y + j] = GREY
        walked += n


def chart_picture(lines, s=1):
    pic = new_picture(s)
    pic.paste(BLACK, (0, 0), lines)
    side_words(pic, s)
    for line in CHART_LINES:
        dashed(pic, line, s=s)
    for text, colour, face, size, cx, top in CHART_TEXTS:
        block = text_block([text], size, "center", face, s)
        x = round(at_scale(cx, s) - block.width / 2)
        if s > 1:
            # Larger text is not exactly s times as tall: it keeps the middle
            # of its 1x place.
            middle = top + text_block([text], size, "center", face).height / 2
            top = round(middle * s - block.height / 2)
        # At larger sizes the text may move by a pixel or two, nearest first,
        # to keep its margin off the lines it fitted between at 1x.
        nudges = sorted(((dx, dy) for dy in range(-s + 1, s) for dx in range(-s + 1, s)),
                        key=lambda d: (abs(d[0]) + abs(d[1]), d[1], d[0]))
        for dx, dy in nudges:
            box = (x + dx - s, top + dy - s, x + dx + block.width + s, top + dy + block.height + s)
            if _is_clear(pic, box):
                break
        else:
            raise RuntimeError("chart text %r runs into the drawing at %dx" % (text, s))
        paste_text(pic, block, x + dx, top + dy, colour)
    return pic


def location_picture(lines, inside, body, row, s=1, hint=None):
    """The picture of one location at s times the size. At 1x the label's
    place is searched for over the whole picture; at larger sizes `hint`, the
    label box of the 1x picture, says where it goes. Returns the picture and
    its label box."""
    name, label, label_lines, kind, size, centre, side = row
    if " ".join(label_lines) != label:
        raise ValueError("%s: the lines of %r do not join into it" % (name, label))
    centre_px = (at_scale_int(centre[0], s), at_scale_int(centre[1], s))
    if not body.getpixel(centre_px):
        raise ValueError("%s: the mark centre %r is off the body" % (name, centre))
    pic = new_picture(s)
    if kind in ("dot", "spot", "oval"):
        mark_box = draw_disc_mark(pic, lines, centre, size, s)
    else:
        mark_box = draw_fill_mark(pic, lines, inside, centre, size, kind, s)
    top_band = side_words(pic, s) + 2 * s
    align = {"left": "right", "above left": "right", "right": "left",
             "above right": "left"}.get(side, "center")
    block = text_block(label_lines, 10, align, s=s)
    if s == 1:
        x, y = place_label(pic, block, centre, mark_box, side, top_band)
    else:
        x, y = place_label_near(pic, block, centre_px, mark_box, side, top_band, s, hint)
    paste_text(pic, block, x, y, BLACK)
    box = (x, y, x + block.width, y + block.height)
    # A label set apart from its mark gets a leader; the larger sizes follow
    # the 1x picture, where the label may stand a pixel farther off.
    if _box_distance(*centre, *(box if s == 1 else hint)) > max(size) / 2 + 8:
        draw_leader(pic, box, centre_px, s)
    return pic, box


def save_gif(pic, path):
    # A frame delay makes Pillow write GIF89a with a Graphic Control
    # Extension; without a "transparency" option that extension declares no
    # transparent colour. optimize=False keeps all eight palette entries.
    pic.save(path, "GIF", optimize=False, interlace=False, background=WHITE,
             duration=100)


# --------------------------------------------------------------------------
# The mansion (program and menu icons)

ICON_W, ICON_H = 96, 92
# The square sizes of the window and menu icons.
ICON_SIDES = (16, 22, 24, 32, 48, 64, 96, 128, 256)

WALL = (58, 51, 66)
WALL_DARK = (40, 35, 47)
ROOF = (27, 24, 33)
ROOF_EDGE = (92, 84, 106)
OUTLINE = (14, 12, 18)
WINDOW = (12, 11, 16)
FRAME = (86, 80, 104)
LIT = (255, 206, 64)
LIT_CORE = (255, 240, 168)
LIT_BARS = (150, 92, 10)
GLOW_OUTER = (104, 80, 52)
GLOW_INNER = (160, 120, 50)
GROUND = (34, 30, 40)
# The light edge around the square icons' mansion, so that it reads on a dark
# panel (#242424) as well as on a light one: a mid-light grey-violet with a
# contrast of about 3.8:1 against either.
EDGE = (134, 126, 156)


def draw_mansion(side_w, side_h, scale, dx, dy, edge=0):
    """Draws the mansion on a transparent canvas of side_w x side_h pixels.
    The drawing is laid out on a 96 x 92 grid, scaled by `scale` and moved by
    (dx, dy); it is drawn four times larger and reduced, so that every size
    gets its own clean edges. With `edge` (in pixels of the result), the
    silhouette is ringed that wide in the light EDGE colour."""
    k = 4
    img = Image.new("RGBA", (side_w * k, side_h * k), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)

    def p(x, y):
        return ((dx + x * scale) * k, (dy + y * scale) * k)

    lw = max(1, round(1.2 * scale * k))

    def poly(points, fill, outline=OUTLINE):
        pts = [p(x, y) for x, y in points]
        d.polygon(pts, fill=fill)
        d.line(pts + [pts[0]], fill=outline, width=lw, joint="curve")

    def rect(x0, y0, x1, y1, fill, outline=OUTLINE):
        poly([(x0, y0), (x1, y0), (x1, y1), (x0, y1)], fill, outline)

    def window(x0, y0, x1, y1, lit=False, arched=False):
        top = y0 + (x1 - x0) / 2 if arched else y0
        shape = [(x0, y1), (x0, top)]
        if arched:
            cx, r = (x0 + x1) / 2, (x1 - x0) / 2
            shape += [(cx - r * math.cos(a), top - r * math.sin(a))
                      for a in [i * math.pi / 8 for i in range(1, 8)]]
        shape += [(x1, top), (x1, y1)]
        if lit:
            for grow, colour in ((3.2, GLOW_OUTER), (1.8, GLOW_INNER)):
                gx0, gy0 = p(x0 - grow, y0 - grow)
                gx1, gy1 = p(x1 + grow, y1 + grow)
                d.ellipse([gx0, gy0, gx1, gy1], fill=colour)
            poly(shape, LIT, outline=FRAME)
            cx0, cy0 = p(x0 + (x1 - x0) * 0.25, top + (y1 - top) * 0.2)
            cx1, cy1 = p(x1 - (x1 - x0) * 0.25, y1 - (y1 - top) * 0.2)
            d.ellipse([cx0, cy0, cx1, cy1], fill=LIT_CORE)
            bars = LIT_BARS
        else:
            poly(shape, WINDOW, outline=FRAME)
            bars = FRAME
        mx = (x0 + x1) / 2
        my = (top + y1) / 2
        bw = max(1, round(0.9 * scale * k))
        d.line([p(mx, y0 + 0.5), p(mx, y1 - 0.5)], fill=bars, width=bw)
        d.line([p(x0 + 0.5, my), p(x1 - 0.5, my)], fill=bars, width=bw)

    # Ground
    poly([(5, 92), (9, 86), (30, 84), (70, 84), (88, 86), (92, 92)], GROUND, outline=GROUND)
    # Chimneys behind the roofs
    rect(30, 20, 36, 40, WALL_DARK)
    rect(29, 18, 37, 21, ROOF)
    rect(71, 16, 77, 38, WALL_DARK)
    rect(70, 14, 78, 17, ROOF)
    # Main body and its hipped roof
    rect(24, 48, 86, 88, WALL)
    poly([(20, 50), (30, 32), (80, 32), (90, 50)], ROOF, outline=OUTLINE)
    d.line([p(30, 32), p(80, 32)], fill=ROOF_EDGE, width=lw)
    # Central gable, standing forward
    rect(41, 44, 67, 88, WALL_DARK)
    poly([(38, 46), (54, 14), (70, 46)], ROOF)
    poly([(43, 44), (54, 22), (65, 44)], WALL_DARK)
    d.line([p(38, 46), p(54, 14), p(70, 46)], fill=ROOF_EDGE, width=lw)
    # Tower on the left with its spire
    rect(8, 30, 24, 88, WALL)
    poly([(5, 32), (16, 2), (27, 32)], ROOF)
    d.line([p(5, 32), p(16, 2), p(27, 32)], fill=ROOF_EDGE, width=lw)
    d.line([p(16, 2), p(16, -2)], fill=OUTLINE, width=lw)
    # Windows: the attic one is lit
    window(50, 28, 58, 40, lit=True, arched=True)
    window(13, 40, 19, 52, arched=True)
    window(13, 60, 19, 72, arched=True)
    window(28, 56, 36, 66)
    window(28, 72, 36, 82)
    window(45, 52, 52, 64)
    window(56, 52, 63, 64)
    window(73, 56, 81, 66)
    window(73, 72, 81, 82)
    # Door
    window(49, 70, 59, 88, arched=True)
    # Steps
    rect(46, 86, 62, 88.8, WALL_DARK)

    if edge > 0:
        # The silhouette grown by `edge`, one pixel of the large drawing at a
        # time, in the edge colour under the mansion: square and cross steps
        # in turn grow it about evenly in every direction (an octagon), so
        # that its corners do not reach into the icon's corners.
        grown = img.getchannel("A")
        for step in range(round(edge * k)):
            if step % 2 == 0:
                grown = grown.filter(ImageFilter.MaxFilter(3))
            else:
                cross = grown.copy()
                for ox, oy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                    moved = Image.new("L", grown.size, 0)
                    moved.paste(grown, (ox, oy))
                    cross = ImageChops.lighter(cross, moved)
                grown = cross
        ring = Image.new("RGBA", img.size, EDGE + (255,))
        ring.putalpha(grown)
        img = Image.alpha_composite(ring, img)

    return img.resize((side_w, side_h), Image.BOX)


def icon_bmp_entry(rgba):
    """The icon image as an ICO BMP entry: a BITMAPINFOHEADER with twice the
    height, a 256-entry palette, bottom-up 8-bit pixels and the AND mask."""
    width, height = rgba.size
    alpha = rgba.getchannel("A")
    opaque = threshold(alpha, 128)
    # Quantise the opaque colours only; transparent pixels take the colour of
    # the wall so that they add nothing to the palette.
    rgb = Image.new("RGB", rgba.size, WALL)
    rgb.paste(rgba.convert("RGB"), (0, 0), opaque)
    quant = rgb.quantize(colors=255, method=Image.Quantize.MEDIANCUT,
                         dither=Image.Dither.NONE)
    pal = quant.getpalette()[:255 * 3]
    pal += [0] * (255 * 3 - len(pal))
    # Index 0 is black, the colour under every transparent pixel.
    colours = [(0, 0, 0)] + [tuple(pal[i:i + 3]) for i in range(0, len(pal), 3)]
    q = quant.load()
    a = opaque.load()
    pixels = bytearray()
    mask = bytearray()
    stride = ((width + 31) // 32) * 4
    for y in range(height - 1, -1, -1):
        row_mask = bytearray(stride)
        for x in range(width):
            if a[x, y]:
                pixels.append(q[x, y] + 1)
            else:
                pixels.append(0)
                row_mask[x // 8] |= 0x80 >> (x % 8)
        pixels.extend(b"\0" * ((-width) % 4))
        mask.extend(row_mask)
    header = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 8, 0,
                         len(pixels) + len(mask), 0, 0, 256, 0)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in colours)
    return header + palette + bytes(pixels) + bytes(mask)


def write_ico(rgba, path):
    # Pillow's ICO writer, given a palette image and bitmap_format="bmp",
    # writes an all-clear AND mask (the icon would be opaque), and given an
    # RGBA image it writes a 32-bit entry; neither is the 8-bit entry with a
    # transparency mask wanted here, so the container is written by hand.
    entry = icon_bmp_entry(rgba)
    width, height = rgba.size
    data = struct.pack("<HHH", 0, 1, 1)
    data += struct.pack("<BBBBHHII", width, height, 0, 0, 1, 8, len(entry), 6 + 16)
    with open(path, "wb") as f:
        f.write(data + entry)


def write_png(img, path):
    img.save(path, "PNG", optimize=False, compress_level=9)


# --------------------------------------------------------------------------

QRC_TEMPLATE = """<!DOCTYPE RCC>
<RCC version="1.0">
    <qresource prefix="/assets">
%s
    </qresource>
</RCC>
"""


def write_qrc(path, names):
    body = "\n".join("        <file>%s</file>" % n for n in names)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(QRC_TEMPLATE % body)


def main(argv=None):
    parser = argparse.ArgumentParser(description="Draws Velmorade's pictures and icons.")
    parser.add_argument("--out", default=os.path.join(REPO_ROOT, "assets"),
                        help="directory to write into (default: assets/ of the repository)")
    args = parser.parse_args(argv)
    check_fonts()
    out = args.out
    os.makedirs(out, exist_ok=True)

    lines, inside, body = build_figure()
    names = []
    save_gif(chart_picture(lines), os.path.join(out, "Image1.gif"))
    names.append("Image1.gif")
    label_boxes = {}
    for row in LOCATIONS:
        pic, label_boxes[row[0]] = location_picture(lines, inside, body, row)
        save_gif(pic, os.path.join(out, row[0] + ".gif"))
        names.append(row[0] + ".gif")
    names.sort(key=lambda n: int(n[5:-4]))

    # The same pictures at twice and three times the size, drawn anew.
    for s in SCALES:
        folder = "%dx" % s
        os.makedirs(os.path.join(out, folder), exist_ok=True)
        lines_s, inside_s, body_s = build_figure(s)
        drawn = [("Image1", chart_picture(lines_s, s))]
        for row in LOCATIONS:
            pic, _ = location_picture(lines_s, inside_s, body_s, row, s, label_boxes[row[0]])
            drawn.append((row[0], pic))
        for name, pic in drawn:
            write_png(pic, os.path.join(out, folder, name + ".png"))
        names.extend(sorted((folder + "/" + name + ".png" for name, _ in drawn),
                            key=lambda n: int(n[len(folder) + 6:-4])))

    write_ico(draw_mansion(ICON_W, ICON_H, 1.0, 0, 0), os.path.join(out, "velmorade.ico"))
    names.append("velmorade.ico")
    for side in ICON_SIDES:
        # The light edge: a pixel and a half up to 72, then a 48th of the side.
        edge = max(1.5, side / 48)
        # Below 48 pixels the ground would reach into the bottom corners:
        # half a pixel of margin on each side keeps every corner clear; the
        # edge has room of its own.
        inset = (0.5 if side < 48 else 0) + edge
        scale = (side - 2 * inset) / ICON_W
        folder = os.path.join(out, "icons", str(side))
        os.makedirs(folder, exist_ok=True)
        img = draw_mansion(side, side, scale, inset, (side - ICON_H * scale) / 2, edge)
        write_png(img, os.path.join(folder, "velmorade.png"))
        names.append("icons/%d/velmorade.png" % side)

    write_qrc(os.path.join(out, "assets.qrc"), names)
    return 0


if __name__ == "__main__":
    sys.exit(main())
