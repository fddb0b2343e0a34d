#!/usr/bin/env python3
"""Writes our SVG art under res/art/: one source per picture or sheet frame, in one palette.

The host renders each source with librsvg at the size that res/pictures.json or the sprite sheet gives
(the view box is stretched over it), so every drawing here uses its picture's own pixel size as its
view box. Run it after changing a drawing; the SVG files it writes are committed, and the build reads
only them.

    python3 res/art/generate.py
"""

import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
RES = os.path.dirname(HERE)

# ---------------------------------------------------------------------------------------------------
# Palette (by role) and colour helpers


PARCHMENT = "#F3E2B8"
PARCHMENT_EDGE = "#8A6A3A"
TITLE_BAND = "#C9863A"
ROW = "#FFF4D6"
ROW_EDGE = "#B89A62"
BUY = "#5DBB4A"
BUY_EDGE = "#2F7A24"
GREY = "#B9B9B9"
GREY_EDGE = "#7D7D7D"
CLOSE = "#D9473B"
CLOSE_EDGE = "#8E241C"
COIN = "#F6C344"
COIN_RING = "#D89A1C"
DIAMOND = "#55D6F2"
DIAMOND_EDGE = "#1F8FB0"
TROUGH = "#3B2A22"
FEVER_LOW = "#FF8A1E"
FEVER_HIGH = "#FFD23F"
SKILL = "#6C5CE7"
SKILL_EDGE = "#3D2FA8"
LOCK = "#9AA0A6"
WOOD = "#7A4E2D"
WOOD_EDGE = "#4A2E1A"
WHITE = "#FFFFFF"

# Item tile rims by level: bronze, silver, gold, jade, ruby.
RIMS = ["#B87333", "#AEB6BF", "#E8B923", "#3FB58C", "#D2425A"]


def rgb(colour):
    colour = colour.lstrip("#")
    return tuple(int(colour[i:i + 2], 16) for i in (0, 2, 4))


def hexof(r, g, b):
    return "#%02X%02X%02X" % tuple(max(0, min(255, int(round(v)))) for v in (r, g, b))


def darker(colour, amount=0.15):
    r, g, b = rgb(colour)
    return hexof(r * (1 - amount), g * (1 - amount), b * (1 - amount))


def lighter(colour, amount=0.25):
    r, g, b = rgb(colour)
    return hexof(r + (255 - r) * amount, g + (255 - g) * amount, b + (255 - b) * amount)


def mix(a, b, t):
    ra, ga, ba = rgb(a)
    rb, gb, bb = rgb(b)
    return hexof(ra + (rb - ra) * t, ga + (gb - ga) * t, ba + (bb - ba) * t)


def night(colour):
    """The same hue darker and bluer."""
    r, g, b = rgb(colour)
    return hexof(r * 0.38, g * 0.42, b * 0.55 + 40)


# ---------------------------------------------------------------------------------------------------
# SVG building blocks. Every function returns SVG text; coordinates are the picture's pixels.


def document(w, h, body, defs=""):
    return (
        '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d" '
        'preserveAspectRatio="none">\n%s%s\n</svg>\n'
        % (w, h, w, h, ("<defs>%s</defs>\n" % defs) if defs else "", body)
    )


def vgradient(gid, stops):
    """A top-to-bottom gradient; stops are (offset 0..1, colour)."""
    return '<linearGradient id="%s" x1="0" y1="0" x2="0" y2="1">%s</linearGradient>' % (
        gid, "".join('<stop offset="%g" stop-color="%s"/>' % s for s in stops))


def hgradient(gid, stops):
    return '<linearGradient id="%s" x1="0" y1="0" x2="1" y2="0">%s</linearGradient>' % (
        gid, "".join('<stop offset="%g" stop-color="%s"/>' % s for s in stops))


def rgradient(gid, stops, cx=0.4, cy=0.35, r=0.7):
    return '<radialGradient id="%s" cx="%g" cy="%g" r="%g">%s</radialGradient>' % (
        gid, cx, cy, r, "".join('<stop offset="%g" stop-color="%s"/>' % s for s in stops))


def rounded(x, y, w, h, r, corners="tl tr br bl"):
    """A rectangle path with the named corners rounded by r."""
    c = corners.split()
    tl, tr, br, bl = (r if k in c else 0 for k in ("tl", "tr", "br", "bl"))
    return ("M%g,%g H%g A%g,%g 0 0 1 %g,%g V%g A%g,%g 0 0 1 %g,%g H%g A%g,%g 0 0 1 %g,%g V%g A%g,%g 0 0 1 %g,%g Z"
            % (x + tl, y, x + w - tr, tr, tr, x + w, y + tr, y + h - br, br, br, x + w - br, y + h,
               x + bl, bl, bl, x, y + h - bl, y + tl, tl, tl, x + tl, y))


def path(d, fill, stroke=None, width=3, extra=""):
    s = '<path d="%s" fill="%s"' % (d, fill)
    if stroke:
        s += ' stroke="%s" stroke-width="%g" stroke-linejoin="round"' % (stroke, width)
    return s + extra + "/>"


def rect(x, y, w, h, fill, rx=0, stroke=None, width=3, extra=""):
    s = '<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="%s"' % (x, y, w, h, rx, fill)
    if stroke:
        s += ' stroke="%s" stroke-width="%g"' % (stroke, width)
    return s + extra + "/>"


def circle(cx, cy, r, fill, stroke=None, width=3, extra=""):
    s = '<circle cx="%g" cy="%g" r="%g" fill="%s"' % (cx, cy, r, fill)
    if stroke:
        s += ' stroke="%s" stroke-width="%g"' % (stroke, width)
    return s + extra + "/>"


def ellipse(cx, cy, rx, ry, fill, stroke=None, width=3, extra=""):
    s = '<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="%s"' % (cx, cy, rx, ry, fill)
    if stroke:
        s += ' stroke="%s" stroke-width="%g"' % (stroke, width)
    return s + extra + "/>"


def line(x1, y1, x2, y2, stroke, width=3, cap="round"):
    return '<line x1="%g" y1="%g" x2="%g" y2="%g" stroke="%s" stroke-width="%g" stroke-linecap="%s"/>' % (
        x1, y1, x2, y2, stroke, width, cap)


def polygon(points, fill, stroke=None, width=3):
    s = '<polygon points="%s" fill="%s"' % (" ".join("%g,%g" % p for p in points), fill)
    if stroke:
        s += ' stroke="%s" stroke-width="%g" stroke-linejoin="round"' % (stroke, width)
    return s + "/>"


def group(body, transform):
    return '<g transform="%s">%s</g>' % (transform, body)


def shaded_box(w, h, fill, edge, radius, corners="tl tr br bl", inset=2.0, gid="fill", band=None, band_height=0):
    """A box with one outline, a soft top-to-bottom gradient, a highlight on its top third and an
    optional title band; the shape every card, row and button shares."""
    defs = vgradient(gid, [(0, lighter(fill, 0.18)), (0.55, fill), (1, darker(fill, 0.12))])
    d = rounded(inset, inset, w - 2 * inset, h - 2 * inset, radius, corners)
    body = path(d, "url(#%s)" % gid)
    if band:
        defs += vgradient(gid + "b", [(0, lighter(band, 0.15)), (1, darker(band, 0.08))])
        body += ('<clipPath id="%sc"><path d="%s"/></clipPath>' % (gid, d) +
                 '<g clip-path="url(#%sc)">%s</g>' % (gid, rect(0, 0, w, band_height, "url(#%sb)" % gid)))
    highlight_h = max(2.0, (h - 2 * inset) / 3.0)
    body += ('<clipPath id="%sh"><path d="%s"/></clipPath>' % (gid, d) +
             '<g clip-path="url(#%sh)">%s</g>' % (gid, rect(0, inset, w, highlight_h, WHITE, extra=' opacity="0.16"')))
    body += path(d, "none", edge, 3)
    return defs, body


# ---------------------------------------------------------------------------------------------------
# The UI kit: cards, pills, icons


def card_piece(w, h, piece):
    """A piece of the popup card: the top with its title band, the middle (stretched to any height) and
    the bottom. The middle has no top or bottom edge, so the three read as one card."""
    r = 34
    if piece == "top":
        defs = vgradient("band", [(0, lighter(TITLE_BAND, 0.18)), (1, darker(TITLE_BAND, 0.06))])
        d = rounded(2, 2, w - 4, h + r, r, "tl tr")
        body = ('<clipPath id="c"><rect x="0" y="0" width="%d" height="%d"/></clipPath>' % (w, h) +
                '<g clip-path="url(#c)">' + path(d, PARCHMENT) +
                path(rounded(2, 2, w - 4, h - 18, r, "tl tr"), "url(#band)") +
                rect(2 + r * 0.6, 8, w - 4 - r * 1.2, (h - 18) / 3, WHITE, rx=8, extra=' opacity="0.18"') +
                line(2, h - 17, w - 2, h - 17, darker(TITLE_BAND, 0.3), 3, "butt") +
                path(d, "none", PARCHMENT_EDGE, 4) + "</g>")
        return document(w, h, body, defs)
    if piece == "bottom":
        defs = vgradient("g", [(0, PARCHMENT), (1, darker(PARCHMENT, 0.1))])
        d = rounded(2, -r, w - 4, h + r - 2, r, "br bl")
        body = ('<clipPath id="c"><rect x="0" y="0" width="%d" height="%d"/></clipPath>' % (w, h) +
                '<g clip-path="url(#c)">' + path(d, "url(#g)") + path(d, "none", PARCHMENT_EDGE, 4) + "</g>")
        return document(w, h, body, defs)
    # middle: plain side edges, a soft gradient across
    defs = hgradient("g", [(0, darker(PARCHMENT, 0.05)), (0.12, PARCHMENT), (0.88, PARCHMENT),
                           (1, darker(PARCHMENT, 0.07))])
    body = rect(2, 0, w - 4, h, "url(#g)") + line(2, 0, 2, h, PARCHMENT_EDGE, 4, "butt") + \
        line(w - 2, 0, w - 2, h, PARCHMENT_EDGE, 4, "butt")
    return document(w, h, body, defs)


def panel(w, h, fill=PARCHMENT, edge=PARCHMENT_EDGE, radius=None, band=None, band_height=0):
    radius = radius if radius is not None else min(w, h) / 5.0
    defs, body = shaded_box(w, h, fill, edge, radius, band=band, band_height=band_height)
    return document(w, h, body, defs)


def list_background(w, h):
    """The list's backdrop: a wooden shelf frame with a parchment inside."""
    defs = vgradient("wood", [(0, lighter(WOOD, 0.1)), (1, darker(WOOD, 0.15))])
    defs += vgradient("in", [(0, darker(PARCHMENT, 0.04)), (1, darker(PARCHMENT, 0.14))])
    body = rect(0, 0, w, h, "url(#wood)")
    for y in range(24, h, 48):
        body += line(0, y, w, y, darker(WOOD, 0.25), 2, "butt")
    body += rect(8, 8, w - 16, h - 16, "url(#in)", rx=18, stroke=WOOD_EDGE, width=3)
    return document(w, h, body, defs)


def info_panel(w, h):
    """The coin board at the top of the screen: dark wood with a parchment plaque."""
    defs = vgradient("wood", [(0, lighter(WOOD, 0.12)), (1, darker(WOOD, 0.2))])
    body = rect(0, 0, w, h, "url(#wood)")
    for y in range(18, h, 34):
        body += line(0, y, w, y, darker(WOOD, 0.22), 2, "butt")
    body += line(0, h - 2, w, h - 2, WOOD_EDGE, 4, "butt")
    body += rect(w * 0.22, 8, w * 0.56, 56, darker(WOOD, 0.35), rx=22, extra=' opacity="0.55"')
    body += rect(14, 62, w * 0.44, 46, darker(WOOD, 0.35), rx=18, extra=' opacity="0.45"')
    body += rect(w * 0.54, 62, w * 0.44, 46, darker(WOOD, 0.35), rx=18, extra=' opacity="0.45"')
    return document(w, h, body, defs)


def row(w, h, fill=ROW, edge=ROW_EDGE, accent=None):
    """A list row: a light card with a tile well on the left for its picture."""
    defs, body = shaded_box(w, h, fill, edge, min(w, h) / 6.0)
    body += rect(14, 14, 104, h - 28 if h < 130 else 104, darker(fill, 0.08), rx=16, extra=' opacity="0.7"')
    if accent:
        body += rect(w - 14, 10, 6, h - 20, accent, rx=3)
    return document(w, h, body, defs)


def pill(w, h, fill, edge, glyph=""):
    """A button: a rounded pill with a gloss on top and a shadow lip on the bottom edge."""
    r = h * 0.42
    defs = vgradient("g", [(0, lighter(fill, 0.22)), (0.5, fill), (1, darker(fill, 0.1))])
    body = path(rounded(3, 6, w - 6, h - 8, r), darker(edge, 0.1))  # lip
    body += path(rounded(3, 2, w - 6, h - 8, r), "url(#g)", edge, 3)
    body += path(rounded(3 + r * 0.5, 6, w - 6 - r, (h - 8) * 0.36, r * 0.5), WHITE, extra=' opacity="0.28"')
    return document(w, h, body + glyph, defs)


def tab(w, h, active):
    """A menu tab: a rounded top tab, warm when chosen, wooden otherwise."""
    fill = TITLE_BAND if active else lighter(WOOD, 0.08)
    edge = darker(fill, 0.45)
    r = min(w, h) / 4.0
    defs = vgradient("g", [(0, lighter(fill, 0.2)), (1, darker(fill, 0.12))])
    d = rounded(4, 6, w - 8, h - 10, r)
    body = path(rounded(4, 10, w - 8, h - 10, r), darker(edge, 0.2))
    body += path(d, "url(#g)", edge, 3)
    body += path(rounded(4 + r * 0.5, 10, w - 8 - r, (h - 10) / 3.0, r * 0.5), WHITE, extra=' opacity="0.2"')
    if active:
        body += rect(w * 0.3, h - 14, w * 0.4, 5, FEVER_HIGH, rx=2.5)
    return document(w, h, body, defs)


def coin_glyph(cx, cy, r):
    return (circle(cx, cy + r * 0.08, r, darker(COIN_RING, 0.25)) + circle(cx, cy, r, COIN, COIN_RING, max(2, r * 0.16)) +
            circle(cx, cy, r * 0.62, "none", COIN_RING, max(1.5, r * 0.08)) +
            polygon([(cx, cy - r * 0.38), (cx + r * 0.3, cy), (cx, cy + r * 0.38), (cx - r * 0.3, cy)], COIN_RING) +
            ellipse(cx - r * 0.35, cy - r * 0.45, r * 0.28, r * 0.14, WHITE, extra=' opacity="0.55"'))


def diamond_glyph(cx, cy, w, h):
    top = cy - h / 2
    girdle = cy - h / 6
    points = [(cx - w / 2, girdle), (cx - w / 4, top), (cx + w / 4, top), (cx + w / 2, girdle), (cx, cy + h / 2)]
    return (polygon(points, DIAMOND, DIAMOND_EDGE, max(2, w / 16)) +
            line(cx - w / 2, girdle, cx + w / 2, girdle, DIAMOND_EDGE, max(1.5, w / 24)) +
            line(cx - w / 6, girdle, cx, cy + h / 2, DIAMOND_EDGE, max(1.5, w / 24)) +
            line(cx + w / 6, girdle, cx, cy + h / 2, DIAMOND_EDGE, max(1.5, w / 24)) +
            polygon([(cx - w / 4, top), (cx, top), (cx - w / 6, girdle), (cx - w / 2 + 2, girdle)], WHITE).replace(
                "/>", ' opacity="0.45"/>'))


def lock_glyph(cx, cy, s, fill=LOCK):
    edge = darker(fill, 0.4)
    return ('<path d="M%g,%g V%g A%g,%g 0 0 1 %g,%g V%g" fill="none" stroke="%s" stroke-width="%g"/>'
            % (cx - s * 0.24, cy, cy - s * 0.2, s * 0.24, s * 0.24, cx + s * 0.24, cy - s * 0.2, cy, edge, s * 0.12) +
            rect(cx - s * 0.36, cy - s * 0.06, s * 0.72, s * 0.52, fill, rx=s * 0.1, stroke=edge, width=max(2, s * 0.05)) +
            circle(cx, cy + s * 0.14, s * 0.07, edge) + rect(cx - s * 0.025, cy + s * 0.16, s * 0.05, s * 0.14, edge))


def tick_glyph(cx, cy, s, colour=BUY, edge=BUY_EDGE):
    d = "M%g,%g L%g,%g L%g,%g" % (cx - s * 0.32, cy, cx - s * 0.08, cy + s * 0.24, cx + s * 0.34, cy - s * 0.26)
    return ('<path d="%s" fill="none" stroke="%s" stroke-width="%g" stroke-linecap="round" stroke-linejoin="round"/>'
            % (d, edge, s * 0.3) +
            '<path d="%s" fill="none" stroke="%s" stroke-width="%g" stroke-linecap="round" stroke-linejoin="round"/>'
            % (d, colour, s * 0.17))


def close_button(w, h):
    r = min(w, h) / 2 - 4
    cx, cy = w / 2, h / 2
    a = r * 0.42
    body = circle(cx, cy + 3, r, darker(CLOSE_EDGE, 0.2))
    body += circle(cx, cy, r, CLOSE, CLOSE_EDGE, 3)
    body += ellipse(cx - r * 0.2, cy - r * 0.5, r * 0.55, r * 0.25, WHITE, extra=' opacity="0.25"')
    body += line(cx - a, cy - a, cx + a, cy + a, WHITE, r * 0.26) + line(cx + a, cy - a, cx - a, cy + a, WHITE, r * 0.26)
    return document(w, h, body)


def menu_icon(w, h, colour=WHITE):
    """The 'more' tab's icon: three bars."""
    body = ""
    for i in range(3):
        y = h * (0.24 + 0.26 * i)
        body += rect(w * 0.14, y - h * 0.09, w * 0.72, h * 0.18, colour, rx=h * 0.09,
                     stroke=darker(WOOD, 0.3), width=2)
    return document(w, h, body)


def menu_bar(w, h):
    """The strip behind the menu tabs: a dark wooden beam."""
    defs = vgradient("g", [(0, darker(WOOD, 0.35)), (0.5, darker(WOOD, 0.15)), (1, darker(WOOD, 0.4))])
    body = rect(0, 0, w, h, "url(#g)")
    for x in range(40, w, 160):
        body += line(x, 6, x + 60, 6, darker(WOOD, 0.5), 2) + line(x + 80, h - 8, x + 140, h - 8, darker(WOOD, 0.5), 2)
    body += line(0, 1.5, w, 1.5, WOOD_EDGE, 3, "butt") + line(0, h - 1.5, w, h - 1.5, WOOD_EDGE, 3, "butt")
    return document(w, h, body, defs)


def skill_tile(w, h):
    defs, body = shaded_box(w, h, SKILL, SKILL_EDGE, min(w, h) / 5.0)
    body += circle(w / 2, h / 2, min(w, h) * 0.3, lighter(SKILL, 0.18), extra=' opacity="0.6"')
    return document(w, h, body, defs)


def bar_trough(w, h):
    r = h / 2 - 2
    defs = vgradient("g", [(0, darker(TROUGH, 0.3)), (1, lighter(TROUGH, 0.1))])
    body = path(rounded(2, 2, w - 4, h - 4, r), "url(#g)", darker(TROUGH, 0.4), 3)
    body += path(rounded(8, h - 10, w - 16, 5, 2.5), WHITE, extra=' opacity="0.08"')
    return document(w, h, body, defs)


def bar_fill(w, h):
    r = h / 2 - 1
    defs = hgradient("g", [(0, FEVER_LOW), (1, FEVER_HIGH)])
    body = path(rounded(1, 1, w - 2, h - 2, r), "url(#g)", darker(FEVER_LOW, 0.2), 2)
    body += path(rounded(r, 4, w - 2 * r, (h - 2) * 0.3, 3), WHITE, extra=' opacity="0.45"')
    return document(w, h, body, defs)


def badge(w, h, fill, edge):
    defs, body = shaded_box(w, h, fill, edge, h / 2.0 - 2)
    return document(w, h, body, defs)


def logo(w, h):
    """The splash: the game's name in large type on a forged plate."""
    defs = vgradient("plate", [(0, lighter(TITLE_BAND, 0.2)), (1, darker(TITLE_BAND, 0.2))])
    defs += '<linearGradient id="type" gradientUnits="userSpaceOnUse" x1="0" y1="%g" x2="0" y2="%g">' % (h * 0.38, h * 0.64) + \
        '<stop offset="0" stop-color="#FFF6D0"/><stop offset="0.5" stop-color="%s"/><stop offset="1" stop-color="%s"/>' % (FEVER_HIGH, FEVER_LOW) + "</linearGradient>"
    body = path(rounded(20, 40, w - 40, h - 80, 40), darker(WOOD_EDGE, 0.1))
    body += path(rounded(20, 30, w - 40, h - 80, 40), "url(#plate)", WOOD_EDGE, 4)
    body += rect(50, 44, w - 100, (h - 80) * 0.3, WHITE, rx=20, extra=' opacity="0.16"')
    # an anvil over the name
    ax, ay = w / 2, 92
    body += polygon([(ax - 70, ay - 22), (ax + 80, ay - 22), (ax + 50, ay - 2), (ax + 30, ay - 2), (ax + 30, ay + 12),
                     (ax + 48, ay + 26), (ax - 48, ay + 26), (ax - 30, ay + 12), (ax - 30, ay - 2), (ax - 50, ay - 2)],
                    "#5B6470", "#2E343B", 3)
    body += lettering("KLONKWERK", w / 2, h * 0.66, w * 0.07, h * 0.26, "url(#type)", WOOD_EDGE)
    return document(w, h, body, defs)


# Block letters as strokes on a unit box (x right, y down), so the art needs no font.
LETTERS = {
    "K": ["M0,0 V1", "M0.95,0 L0.05,0.58", "M0.33,0.4 L1,1"],
    "L": ["M0,0 V1 H0.9"],
    "O": ["M0.5,0 C1.15,0 1.15,1 0.5,1 C-0.15,1 -0.15,0 0.5,0 Z"],
    "N": ["M0,1 V0 L1,1 V0"],
    "W": ["M0,0 L0.25,1 L0.5,0.3 L0.75,1 L1,0"],
    "E": ["M0.95,0 H0 V1 H0.95", "M0,0.5 H0.75"],
    "R": ["M0,1 V0 H0.6 C1.05,0 1.05,0.52 0.6,0.52 H0", "M0.5,0.52 L1,1"],
}


def place(d, x0, y0, sx, sy):
    """The unit-box path d moved to (x0, y0) and scaled by (sx, sy); it uses only M, L, H, V, C and Z."""
    out = []
    command = ""
    axis = 0
    for token in d.replace(",", " ").replace("M", " M ").replace("L", " L ").replace("H", " H ").replace(
            "V", " V ").replace("C", " C ").replace("Z", " Z ").split():
        if token.isalpha():
            command = token
            axis = 1 if command == "V" else 0
            out.append(token)
            continue
        v = float(token)
        out.append("%.1f" % (x0 + v * sx if axis == 0 else y0 + v * sy))
        if command not in ("H", "V"):
            axis = 1 - axis
    return " ".join(out)


def lettering(text, cx, baseline, size, height, fill, edge):
    """text in block letters, centred on cx, letters size wide and height tall above baseline."""
    gap = size * 0.42
    total = len(text) * size + (len(text) - 1) * gap
    x = cx - total / 2
    shapes = ""
    for ch in text:
        for d in LETTERS[ch]:
            shapes += '<path d="%s"/>' % place(d, x, baseline - height, size, height)
        x += size + gap
    weight = size * 0.34
    style = 'fill="none" stroke-linecap="round" stroke-linejoin="round"'
    return ('<g %s stroke="%s" stroke-width="%g">%s</g>' % (style, edge, weight + 8, shapes) +
            '<g %s stroke="%s" stroke-width="%g">%s</g>' % (style, fill, weight, shapes))


def shadow(w, h):
    return document(w, h, ellipse(w / 2, h / 2, w / 2 - 2, h / 2 - 2, "#000000", extra=' opacity="0.3"'))


# ---------------------------------------------------------------------------------------------------
# What draws each picture


def ui_kit():
    """Picture name -> drawing function of (w, h)."""
    return {
        "Assets/UI/Popup/pu_top.png": lambda w, h: card_piece(w, h, "top"),
        "Assets/UI/Popup/pu_mid.png": lambda w, h: card_piece(w, h, "mid"),
        "Assets/UI/Popup/pu_bottom.png": lambda w, h: card_piece(w, h, "bottom"),
        "Assets/UI/Popup/pu_btnClose.png": close_button,
        "Assets/UI/ui_panel.png": lambda w, h: panel(w, h, band=TITLE_BAND, band_height=70),
        "Assets/UI/ui_listBg.png": list_background,
        "Assets/UI/ui_infoPanel.png": info_panel,
        "Assets/UI/ui_lblItemUpgrade.png": lambda w, h: row(w, h),
        "Assets/UI/ui_lblItemUpgradeEx.png": lambda w, h: row(w, h, accent=SKILL),
        "Assets/UI/ui_lblItemRamadan.png": lambda w, h: row(w, h, fill="#FFE3C2", edge="#C0703A", accent=CLOSE),
        "Assets/City/labelShort.png": lambda w, h: row(w, h),
        "Assets/City/labelBank.png": lambda w, h: row(w, h, fill="#FFF0C0", edge=COIN_RING, accent=COIN),
        "Assets/UI/p2_btnActive.png": lambda w, h: pill(w, h, BUY, BUY_EDGE),
        "Assets/UI/ui_btnActive.png": lambda w, h: tab(w, h, True),
        "Assets/UI/ui_btnBeli.png": lambda w, h: pill(w, h, BUY, BUY_EDGE),
        "Assets/UI/ui_btnBeliActive.png": lambda w, h: pill(w, h, "#3FA7D6", "#1F6F99"),
        "Assets/UI/p2_btnBeliDisabled.png": lambda w, h: pill(w, h, GREY, GREY_EDGE),
        "Assets/UI/p2_btnKecil.png": lambda w, h: tab(w, h, False),
        "Assets/UI/p2_btnKecilActive.png": lambda w, h: tab(w, h, True),
        "Assets/UI/ui_btnBesar.png": lambda w, h: tab(w, h, False),
        "Assets/UI/ui_btnBesarBgt.png": lambda w, h: pill(w, h, TITLE_BAND, darker(TITLE_BAND, 0.45)),
        "Assets/UI/ui_btnTab.png": lambda w, h: tab(w, h, False),
        "Assets/UI/ui_iconMore.png": menu_icon,
        "Assets/UI/p2_iconMenu.png": menu_icon,
        "Assets/UI/p2_iconMenuActive.png": lambda w, h: menu_icon(w, h, FEVER_HIGH),
        "Assets/UI/ui_menuBar.png": menu_bar,
        "Assets/UI/ui_btnSkill.png": skill_tile,
        "Assets/UI/lock_skill.png": lambda w, h: document(w, h, lock_glyph(w / 2, h * 0.5, min(w, h) * 0.9)),
        "Assets/UI/check.png": lambda w, h: document(w, h, tick_glyph(w / 2, h / 2, min(w, h))),
        "Assets/UI/p2_iconUang.png": lambda w, h: document(w, h, coin_glyph(w / 2, h / 2, min(w, h) / 2 - 2)),
        "Assets/UI/icon_diamond.png": lambda w, h: document(w, h, diamond_glyph(w / 2, h / 2, w - 6, h - 8)),
        "Assets/UI/ui_bar.png": bar_fill,
        "Assets/UI/ui_barBg.png": bar_trough,
        "Assets/UI/ui_feverBg.png": lambda w, h: badge(w, h, TROUGH, darker(TROUGH, 0.4)),
        "Assets/UI/ui_feverMultiplierBg.png": lambda w, h: badge(w, h, CLOSE, CLOSE_EDGE),
        "Assets/UI/ui_x2Bg.png": lambda w, h: badge(w, h, CLOSE, CLOSE_EDGE),
        "Assets/UI/ui_logo.png": logo,
        "Assets/Ui/shadow.png": shadow,
        "Assets/ItemUpgrade/box.png": lambda w, h: panel(w, h, fill=lighter(SKILL, 0.55), edge=SKILL_EDGE),
        "Assets/ItemUpgrade/box_disable.png": lambda w, h: document(
            w, h, rect(2, 2, w - 4, h - 4, "#3A3A3A", rx=min(w, h) / 5.0, extra=' opacity="0.55"') +
            lock_glyph(w / 2, h / 2, min(w, h) * 0.6, "#D0D0D0")),
    }


# ---------------------------------------------------------------------------------------------------
# Sizes: what the game gives each picture


def read_sizes():
    """Picture and frame name -> (w, h), from res/pictures.json and the sprite sheets."""
    sizes = {}
    with open(os.path.join(RES, "pictures.json")) as f:
        for name, (w, h) in json.load(f)["pictures"].items():
            sizes[name] = (int(w), int(h))
    for folder, _, files in os.walk(os.path.join(RES, "Assets")):
        for file in files:
            if not file.endswith(".plist"):
                continue
            with open(os.path.join(folder, file)) as f:
                sheet = json.load(f)
            for name, frame in sheet["frames"].items():
                sizes[name] = (int(frame["w"]), int(frame["h"]))
    return sizes


def source_path(name):
    stem = name[:-4] if name.endswith(".png") else name
    return os.path.join(HERE, stem + ".svg")


def drawings():
    table = {}
    for module in (ui_kit,):
        table.update(module())
    return table


def main():
    sizes = read_sizes()
    table = drawings()
    written = 0
    for name, draw in sorted(table.items()):
        if name not in sizes:
            sys.exit("generate.py: no size for '%s' in pictures.json or a sheet" % name)
        w, h = sizes[name]
        target = source_path(name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "w") as f:
            f.write(draw(w, h))
        written += 1
    missing = sorted(set(sizes) - set(table))
    print("generate.py: %d sources written; %d pictures keep the placeholder" % (written, len(missing)))


if __name__ == "__main__":
    main()
