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


def row(w, h, fill=ROW, edge=ROW_EDGE, accent=None, plaque_top=None):
    """A list row: a light card with a tile well on the left for its picture and a dark plaque on the right
    that the price is written on in white."""
    defs, body = shaded_box(w, h, fill, edge, min(w, h) / 6.0)
    body += rect(14, 14, 104, h - 28 if h < 130 else 104, darker(fill, 0.08), rx=16, extra=' opacity="0.7"')
    if plaque_top is not None:
        defs += vgradient("plaque", [(0, lighter(WOOD, 0.1)), (1, darker(WOOD, 0.2))])
        body += rect(w - 206, plaque_top, 196, 54, "url(#plaque)", rx=18, stroke=WOOD_EDGE, width=2.5)
    if accent:
        body += rect(w - 8, 14, 4, h - 28, accent, rx=2)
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
        # The price sits h - 18 from the bottom, or 116 in weapon rows (their skill boxes take the space).
        "Assets/UI/ui_lblItemUpgrade.png": lambda w, h: row(w, h, plaque_top=12),
        "Assets/UI/ui_lblItemUpgradeEx.png": lambda w, h: row(w, h, accent=SKILL, plaque_top=h - 122),
        "Assets/UI/ui_lblItemRamadan.png": lambda w, h: row(w, h, fill="#FFE3C2", edge="#C0703A", accent=CLOSE,
                                                          plaque_top=12),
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
# The areas: each a simple scene in three or four flat layers, darkest at the bottom where the cart stands


# Area id -> (sky top, sky bottom, far layer, near layer, ground), day colours; night is derived.
AREAS = {
    1: ("#F2B45A", "#F7D89A", "#8C5A2B", "#6B4122", "#4A2E1A"),   # cave amber
    2: ("#4FC1C0", "#BDEBE4", "#2D8C8A", "#1F6E73", "#2B4F5A"),   # harbour teal
    3: ("#E9735A", "#F8C3A4", "#B8403A", "#8E2C2E", "#5A2A26"),   # market red
    4: ("#8FA3B8", "#D5DEE6", "#5F7184", "#48566A", "#333C4A"),   # mountain slate
    5: ("#7CCB6A", "#D3F0B8", "#3E8E3A", "#2D6B2E", "#23472A"),   # jungle green
    6: ("#F2C879", "#FBEBC4", "#D9A650", "#C48A3A", "#8E6230"),   # desert sand
    7: ("#A9CFF0", "#EEF6FD", "#D9E8F5", "#9CB8D6", "#6E86A6"),   # snow blue
}

BACKGROUND_NAMES = {
    1: ("Assets/UI/bgSiang.png", "Assets/UI/bgMalam.png"),
    2: ("Assets/City/bgmedan.png", "Assets/City/bgmedan malam.png"),
    3: ("Assets/City/JKT_Siang.png", "Assets/City/JKT_Malam.png"),
    4: ("Assets/City/bgsurabaya.png", "Assets/City/bgsurabayamalam.png"),
    5: ("Assets/City/bgpalembang.png", "Assets/City/bgpalembangmalam.png"),
    6: ("Assets/City/bgBali.png", "Assets/City/bgBaliMalam.png"),
    7: ("Assets/City/bgKoreaSiang.png", "Assets/City/bgKoreaMalam.png"),
}


def ridge(w, base, amplitude, period, phase=0.0, steps=32):
    """A wavy top edge from left to right at height base (y down), closed to the bottom."""
    points = []
    for i in range(steps + 1):
        x = w * i / steps
        y = base - amplitude * (0.5 + 0.5 * math.sin(2 * math.pi * (x / period) + phase))
        points.append("%.1f,%.1f" % (x, y))
    return "M0,%g L%s L%g,%g Z" % (base + 2000, " L".join(points), w, base + 2000)


def scene_layers(area, w, h, colours):
    sky_top, sky_bottom, far, near, ground = colours
    g = h * 0.62  # where the ground starts
    if area == 1:  # a cave: an arch of rock around a warm glow
        body = path(ridge(w, h * 0.5, h * 0.12, w * 0.7, 1.0), far)
        body += path("M0,0 H%g V%g C%g,%g %g,%g %g,%g C%g,%g %g,%g 0,%g Z" % (
            w, h * 0.9, w * 0.96, h * 0.2, w * 0.62, h * 0.1, w * 0.5, h * 0.1,
            w * 0.38, h * 0.1, w * 0.04, h * 0.2, h * 0.9), near)
        for x, y, r in ((0.12, 0.3, 0.05), (0.86, 0.26, 0.04), (0.3, 0.06, 0.03), (0.72, 0.08, 0.035)):
            body += circle(w * x, h * y, w * r, darker(near, 0.2))
        for x in (0.3, 0.42, 0.58, 0.7):  # stalactites
            body += polygon([(w * (x - 0.03), h * 0.09), (w * (x + 0.03), h * 0.09), (w * x, h * 0.2)], near)
    elif area == 2:  # a harbour: sea, a pier and far cranes
        body = rect(0, h * 0.45, w, h * 0.2, far)
        for x in (0.15, 0.72):
            body += rect(w * x, h * 0.22, w * 0.02, h * 0.23, near) + rect(w * x, h * 0.22, w * 0.14, h * 0.02, near)
        for i in range(6):
            body += line(w * (0.1 + i * 0.15), h * 0.52, w * (0.18 + i * 0.15), h * 0.52, lighter(far, 0.3), 3)
        body += rect(0, h * 0.58, w, h * 0.05, near)
    elif area == 3:  # a market: a skyline of stalls with awnings
        body = ""
        for i, (x, bw, bh) in enumerate(((0, 0.2, 0.3), (0.18, 0.16, 0.4), (0.33, 0.22, 0.26), (0.54, 0.14, 0.36),
                                         (0.67, 0.18, 0.3), (0.84, 0.16, 0.42))):
            body += rect(w * x, g - h * bh, w * bw, h * bh, far if i % 2 else near)
            for k in range(4):
                body += rect(w * (x + bw * k / 4), g - h * bh, w * bw / 8, h * 0.03, lighter(far, 0.5))
    elif area == 4:  # mountains
        body = polygon([(0, g), (w * 0.22, h * 0.22), (w * 0.45, g)], far)
        body += polygon([(w * 0.3, g), (w * 0.62, h * 0.16), (w, g)], near)
        body += polygon([(w * 0.55, h * 0.23), (w * 0.62, h * 0.16), (w * 0.69, h * 0.23)], lighter(sky_bottom, 0.6))
        body += polygon([(w * 0.17, h * 0.29), (w * 0.22, h * 0.22), (w * 0.27, h * 0.29)], lighter(sky_bottom, 0.6))
    elif area == 5:  # jungle: round canopies
        body = path(ridge(w, h * 0.45, h * 0.08, w * 0.25, 0.5), far)
        for x in (0.08, 0.3, 0.55, 0.8, 0.97):
            body += rect(w * x - 6, h * 0.4, 12, h * 0.22, darker(near, 0.3)) + circle(w * x, h * 0.38, w * 0.1, near)
    elif area == 6:  # desert: dunes under a big sun
        body = circle(w * 0.75, h * 0.2, w * 0.09, lighter(sky_top, 0.5))
        body += path(ridge(w, h * 0.52, h * 0.1, w * 1.2, 0.3), far) + path(ridge(w, h * 0.6, h * 0.06, w * 0.8, 2.0), near)
    else:  # snow: white hills and pines
        body = path(ridge(w, h * 0.48, h * 0.1, w * 0.9, 0.2), far)
        for x in (0.1, 0.24, 0.78, 0.9):
            body += polygon([(w * x, h * 0.3), (w * (x + 0.06), h * 0.5), (w * (x - 0.06), h * 0.5)], near)
        body += path(ridge(w, h * 0.58, h * 0.04, w * 0.6, 1.0), lighter(far, 0.3))
    return body


def background(area, is_night, w, h):
    colours = AREAS[area]
    if is_night:
        colours = tuple(night(c) for c in colours)
    sky_top, sky_bottom, far, near, ground = colours
    defs = vgradient("sky", [(0, sky_top), (1, sky_bottom)])
    defs += vgradient("ground", [(0, lighter(ground, 0.12)), (1, darker(ground, 0.3))])
    body = rect(0, 0, w, h, "url(#sky)")
    if is_night:
        for i in range(18):
            x = (i * 137) % w
            y = (i * 71) % int(h * 0.4)
            body += circle(x, y + 8, 1.6 + (i % 3) * 0.6, "#FFF6D0", extra=' opacity="0.8"')
        body += circle(w * 0.82, h * 0.12, w * 0.05, "#FFF3C4") + circle(w * 0.84, h * 0.11, w * 0.045, sky_top)
    body += scene_layers(area, w, h, colours)
    g = h * 0.62
    body += rect(0, g, w, h - g, "url(#ground)")
    body += line(0, g + 1, w, g + 1, darker(ground, 0.35), 3, "butt")
    for i in range(9):
        body += ellipse(w * (0.06 + i * 0.11), g + h * (0.08 + 0.05 * (i % 3)), w * 0.03, h * 0.008,
                        darker(ground, 0.25))
    return document(w, h, body, defs)


def backgrounds():
    table = {}
    for area, (day, dusk) in BACKGROUND_NAMES.items():
        table[day] = lambda w, h, a=area: background(a, False, w, h)
        table[dusk] = lambda w, h, a=area: background(a, True, w, h)
    return table


# ---------------------------------------------------------------------------------------------------
# Item glyphs: each drawn in a 100 by 100 box, placed into a tile whose rim tells the level


def g_glove(c):
    return (path("M30,82 V46 Q30,36 38,36 V22 Q38,16 44,16 Q50,16 50,22 V34 V18 Q50,12 56,12 Q62,12 62,18 V34 V22 "
                 "Q62,16 68,16 Q74,16 74,22 V58 Q74,82 54,82 Z", c, darker(c, 0.4), 3) +
            path("M30,52 Q18,44 20,36 Q24,30 32,40", c, darker(c, 0.4), 3) + rect(30, 78, 42, 10, darker(c, 0.25), rx=3))


def g_backpack(c):
    return (rect(24, 24, 52, 62, c, rx=14, stroke=darker(c, 0.4)) + rect(32, 52, 36, 24, darker(c, 0.15), rx=6,
                                                                          stroke=darker(c, 0.4), width=2) +
            path("M38,24 Q38,10 50,10 Q62,10 62,24", "none", darker(c, 0.4), 5) + rect(46, 58, 8, 6, COIN, rx=2))


def g_potion(c):
    return (path("M42,14 H58 V34 Q80,44 80,64 Q80,88 50,88 Q20,88 20,64 Q20,44 42,34 Z", "#E9F6FF", "#5A7A8C", 3) +
            path("M24,62 Q50,54 76,62 Q78,86 50,86 Q22,86 24,62 Z", c) + rect(40, 8, 20, 10, WOOD, rx=3) +
            ellipse(36, 58, 5, 9, WHITE, extra=' opacity="0.6"'))


def g_scroll(c):
    return (rect(22, 22, 56, 56, "#F7E7C0", stroke="#8A6A3A") + rect(16, 16, 68, 12, c, rx=6, stroke=darker(c, 0.4)) +
            rect(16, 72, 68, 12, c, rx=6, stroke=darker(c, 0.4)) +
            "".join(line(30, 38 + 9 * i, 70 - 8 * (i % 2), 38 + 9 * i, "#8A6A3A", 3) for i in range(4)))


def g_boot(c):
    return (path("M34,14 H60 V60 L84,68 Q88,82 80,84 H22 V70 Q34,68 34,56 Z", c, darker(c, 0.4), 3) +
            rect(20, 80, 64, 8, darker(c, 0.4), rx=3) + line(36, 28, 58, 28, darker(c, 0.25), 4))


def g_shield(c):
    return (path("M50,10 L84,22 Q84,62 50,90 Q16,62 16,22 Z", c, darker(c, 0.4), 4) +
            path("M50,20 L74,29 Q73,58 50,78 Z", lighter(c, 0.3)) + circle(50, 46, 8, COIN, COIN_RING, 2))


def g_helmet(c):
    return (path("M16,64 Q16,18 50,18 Q84,18 84,64 Z", c, darker(c, 0.4), 3) + rect(12, 62, 76, 12, darker(c, 0.2), rx=4,
                                                                                        stroke=darker(c, 0.4), width=2) +
            rect(46, 10, 8, 20, CLOSE, rx=3) + line(50, 30, 50, 62, darker(c, 0.3), 4))


def g_armor(c):
    return (path("M30,14 L40,20 H60 L70,14 L88,28 L78,44 V86 H22 V44 L12,28 Z", c, darker(c, 0.4), 3) +
            line(50, 24, 50, 84, darker(c, 0.3), 3) + circle(40, 50, 3, darker(c, 0.4)) + circle(60, 50, 3, darker(c, 0.4)))


def g_sword(c):
    return (polygon([(50, 6), (58, 18), (56, 64), (44, 64), (42, 18)], "#E4EBF0", "#6F7F8C", 3) +
            line(50, 16, 50, 60, "#AAB8C4", 2) + rect(28, 62, 44, 9, c, rx=4, stroke=darker(c, 0.4), width=2) +
            rect(45, 70, 10, 18, WOOD, rx=3) + circle(50, 92, 5, c))


def g_bow(c):
    return (path("M30,10 Q78,50 30,90", "none", darker(c, 0.2), 8) + path("M30,10 Q78,50 30,90", "none", c, 4) +
            line(30, 12, 30, 88, "#F4F4F4", 2) + line(20, 50, 84, 50, "#8A6A3A", 3) +
            polygon([(84, 50), (74, 44), (74, 56)], "#6F7F8C"))


def g_ring(c):
    return (circle(50, 60, 26, "none", COIN_RING, 12) + circle(50, 60, 26, "none", COIN, 7) +
            polygon([(50, 12), (64, 26), (50, 40), (36, 26)], c, darker(c, 0.4), 3))


def g_book(c):
    return (rect(20, 16, 60, 70, c, rx=6, stroke=darker(c, 0.4)) + rect(26, 16, 6, 70, darker(c, 0.25)) +
            rect(22, 80, 58, 8, "#F7E7C0", rx=2) + polygon([(56, 32), (62, 46), (76, 48), (64, 56), (68, 70), (56, 62),
                                                            (44, 70), (48, 56), (36, 48), (50, 46)], COIN))


def g_skull(c):
    return (path("M20,48 Q20,14 50,14 Q80,14 80,48 Q80,62 70,66 V80 H30 V66 Q20,62 20,48 Z", "#F2EEE3", "#7D7466", 3) +
            circle(37, 46, 9, "#3A3530") + circle(63, 46, 9, "#3A3530") + polygon([(50, 54), (45, 64), (55, 64)], "#3A3530") +
            "".join(line(38 + 8 * i, 72, 38 + 8 * i, 80, "#7D7466", 2) for i in range(4)))


def g_grass(c):
    return "".join(path("M%g,88 Q%g,50 %g,%g" % (x, x + d, x + 2 * d, top), "none", darker(c, 0.2 * (i % 2)), 7)
                   for i, (x, d, top) in enumerate(((20, 4, 30), (34, -3, 18), (48, 5, 12), (60, -4, 22), (72, 6, 34)))) + \
        rect(14, 84, 72, 8, "#6B4122", rx=3)


def g_egg(c):
    return (ellipse(50, 54, 28, 36, "#F4EBD0", "#8A7A5A", 3) + circle(40, 44, 6, c) + circle(60, 62, 8, c) +
            circle(56, 34, 4, c) + path("M28,60 L38,54 L46,62 L56,52 L66,60 L76,54", "none", "#8A7A5A", 2))


def g_cave(c):
    return (path("M8,88 Q10,20 50,16 Q90,20 92,88 Z", "#7A6A5A", "#463A30", 3) +
            path("M30,88 Q32,44 50,42 Q68,44 70,88 Z", "#2A1E16") + ellipse(50, 86, 14, 4, FEVER_LOW, extra=' opacity="0.7"'))


def g_signpost(c):
    return (rect(45, 20, 10, 70, WOOD, stroke=WOOD_EDGE, width=2) +
            polygon([(18, 24), (76, 24), (88, 34), (76, 44), (18, 44)], c, darker(c, 0.4), 3) +
            polygon([(82, 52), (24, 52), (12, 62), (24, 72), (82, 72)], lighter(c, 0.2), darker(c, 0.4), 3))


def g_tree(c):
    return (rect(44, 56, 12, 34, WOOD, stroke=WOOD_EDGE, width=2) + circle(50, 40, 28, c, darker(c, 0.4), 3) +
            circle(38, 34, 9, lighter(c, 0.25)) + circle(64, 48, 6, CLOSE))


def g_meat_fire(c):
    return (path("M26,86 Q18,60 34,44 Q36,60 46,62 Q40,40 54,24 Q56,46 66,50 Q70,40 72,34 Q88,58 74,86 Z",
                 FEVER_LOW, "#B8401A", 3) + path("M40,86 Q36,70 46,62 Q50,72 58,70 Q64,78 60,86 Z", FEVER_HIGH) +
            line(14, 36, 86, 36, "#5B6470", 4) + ellipse(50, 36, 18, 10, "#A0522D", "#5A2A16", 2) +
            rect(12, 84, 76, 6, "#3A3A3A", rx=3))


def g_chest(c, coins):
    return (rect(16, 40, 68, 46, WOOD, rx=6, stroke=WOOD_EDGE) + path("M16,44 Q16,18 50,18 Q84,18 84,44 Z", lighter(WOOD, 0.15),
                                                                         WOOD_EDGE, 3) +
            rect(16, 40, 68, 8, c) + rect(44, 40, 12, 16, c, rx=2, stroke=darker(c, 0.4), width=2) +
            "".join(coin_glyph(30 + 14 * i, 34, 9) for i in range(coins)))


def g_bat(c):
    return (path("M50,40 Q30,20 8,30 Q20,40 18,54 Q30,46 40,56 Q44,66 50,64 Q56,66 60,56 Q70,46 82,54 Q80,40 92,30 "
                 "Q70,20 50,40 Z", c, darker(c, 0.45), 3) + circle(50, 48, 12, c, darker(c, 0.45), 3) +
            circle(45, 46, 3, FEVER_HIGH) + circle(55, 46, 3, FEVER_HIGH) +
            polygon([(42, 38), (44, 28), (48, 37)], c) + polygon([(58, 38), (56, 28), (52, 37)], c))


def g_dino(c, parcel=True):
    body = (path("M14,70 Q14,44 40,44 H56 Q62,20 78,20 Q92,22 90,36 Q88,44 76,44 L70,50 Q74,70 62,78 H24 Q14,78 14,70 Z",
                 c, darker(c, 0.4), 3) + circle(80, 30, 3, "#222") + rect(28, 74, 10, 14, darker(c, 0.2), rx=3) +
            rect(50, 74, 10, 14, darker(c, 0.2), rx=3) + polygon([(14, 62), (2, 56), (14, 54)], c))
    if parcel:
        body += rect(26, 30, 26, 20, "#C99A5A", rx=2, stroke="#7A5A30", width=2) + line(39, 30, 39, 50, "#7A5A30", 2)
    return body


def g_coin_bag(c):
    return (path("M30,36 Q14,56 22,80 Q50,94 78,80 Q86,56 70,36 Z", c, darker(c, 0.4), 3) +
            path("M36,36 L30,20 H70 L64,36 Z", c, darker(c, 0.4), 3) + line(34, 36, 66, 36, darker(c, 0.45), 4) +
            coin_glyph(50, 62, 13))


GLYPHS = {
    "glove": (g_glove, "#D9A066"), "backpack": (g_backpack, "#8E6B3E"), "potion": (g_potion, "#D94A8C"),
    "scroll": (g_scroll, "#C9863A"), "boot": (g_boot, "#8A5A3A"), "shield": (g_shield, "#3F7FCF"),
    "helmet": (g_helmet, "#A8B4C0"), "armor": (g_armor, "#8894A0"), "sword": (g_sword, "#C9A23A"),
    "bow": (g_bow, "#A0522D"), "ring": (g_ring, "#D2425A"), "book": (g_book, "#6C5CE7"),
    "skull": (g_skull, "#F2EEE3"), "grass": (g_grass, "#5DBB4A"), "egg": (g_egg, "#5DBB4A"),
    "cave": (g_cave, "#7A6A5A"), "signpost": (g_signpost, "#C9863A"), "tree": (g_tree, "#3E8E3A"),
    "meat_fire": (g_meat_fire, "#FF8A1E"), "bat": (g_bat, "#5B4A8C"), "bag": (g_coin_bag, "#C99A5A"),
}


def tile(w, h, glyph_body, rim, fill="#FFF4D6"):
    """An item tile: a rounded square in the level's rim colour holding one glyph."""
    s = min(w, h)
    r = s / 5.0
    defs = vgradient("t", [(0, lighter(fill, 0.3)), (1, darker(fill, 0.08))])
    defs += vgradient("rim", [(0, lighter(rim, 0.25)), (1, darker(rim, 0.25))])
    body = rect(1.5, 1.5, w - 3, h - 3, "url(#rim)", rx=r, stroke=darker(rim, 0.45), width=3)
    inset = max(4, s * 0.09)
    body += rect(inset, inset, w - 2 * inset, h - 2 * inset, "url(#t)", rx=r * 0.7)
    k = (s - 2 * inset) / 100.0 * 0.92
    body += group(glyph_body, "translate(%g,%g) scale(%g)" % ((w - 100 * k) / 2, (h - 100 * k) / 2, k))
    body += rect(inset + 2, inset + 2, w - 2 * inset - 4, (h - 2 * inset) / 3, WHITE, rx=r * 0.5, extra=' opacity="0.15"')
    return document(w, h, body, defs)


def glyph_tile(kind, level, rich=None):
    draw, colour = GLYPHS[kind]
    rim = RIMS[min(level, len(RIMS)) - 1]
    return lambda w, h: tile(w, h, draw(rich or colour), rim)


# The cave items and the weapons: the icon name in the item tables -> (glyph, levels drawn)
CAVE_ICONS = {"ic_speaker": "skull", "ic_peralatan-masak": "grass", "ic_tenda": "egg", "ic_mobil": "cave",
              "iu2_pelang": "signpost", "iu2_kipas": "tree", "iu2_tv": "meat_fire"}
FORGE_ICONS = {"ic_zibbetPutih": "glove", "ic_telor": "backpack", "ic_minyak": "potion", "ic_tepung": "scroll",
               "ic_bumbu": "boot", "iu2_keju": "shield", "iu2_bbq": "helmet", "iu2_cengek": "armor",
               "ic5_sambel-ijo": "sword", "ic_sambaloncom": "bow", "ic_KuahKari": "ring", "ic_pete": "book"}
SKILL_ICONS = {"glove": "glove", "backpack": "backpack", "potion": "potion", "scroll": "scroll", "boot": "boot",
               "shield": "shield", "helmet": "helmet", "armor": "armor", "sword": "sword", "bow": "bow", "ring": "ring",
               "book": "book"}


def items(sizes):
    table = {}
    for name in sizes:
        base = name.rsplit("/", 1)[-1][:-4]
        if name.startswith("Upgrade/"):
            stem = base.rstrip("0123456789")
            level = int(base[len(stem):] or 1)
            if stem in CAVE_ICONS:
                table[name] = glyph_tile(CAVE_ICONS[stem], level)
            elif base in FORGE_ICONS:
                table[name] = glyph_tile(FORGE_ICONS[base], 1)
        elif name.startswith("Assets/ItemUpgrade/") and "_" in base and base.split("_")[0] in SKILL_ICONS:
            kind, level = base.split("_")
            table[name] = glyph_tile(SKILL_ICONS[kind], int(level))
    # the shop: books, the bat, coin chests
    shop = {1: ("book", 1), 2: ("book", 2), 3: ("book", 3), 4: ("book", 4), 5: ("book", 5), 6: ("bat", 3)}
    for number, (kind, level) in shop.items():
        table["Assets/IAP/%d.png" % number] = glyph_tile(kind, level)
    for number, coins in ((7, 1), (8, 2), (9, 3)):
        table["Assets/IAP/%d.png" % number] = (
            lambda w, h, n=coins: tile(w, h, g_chest(COIN, n), RIMS[n + 1]))
    table["Assets/City/icBank.png"] = lambda w, h: tile(w, h, g_coin_bag("#C99A5A"), RIMS[2])
    return table


# ---------------------------------------------------------------------------------------------------
# Area emblems


def emblem(area):
    sky_top, sky_bottom, far, near, ground = AREAS[area]
    marks = {
        1: path("M22,80 Q24,30 50,28 Q76,30 78,80 Z", near) + path("M38,80 Q40,54 50,52 Q60,54 62,80 Z", "#2A1E16"),
        2: path("M50,22 V74 M34,60 Q50,86 66,60 M40,34 H60", "none", near, 7),
        3: rect(24, 40, 52, 38, near) + "".join(rect(24 + 13 * i, 30, 13, 14, WHITE if i % 2 else far) for i in range(4)),
        4: polygon([(14, 78), (40, 30), (58, 60), (68, 46), (86, 78)], near) + polygon([(33, 43), (40, 30), (47, 43)], WHITE),
        5: path("M50,80 V44", "none", darker(near, 0.3), 6) + circle(36, 42, 14, near) + circle(62, 38, 16, far) +
        circle(50, 28, 14, near),
        6: circle(64, 36, 12, FEVER_HIGH) + path(ridge(100, 80, 18, 90, 0.5, 16), near),
        7: "".join(line(50 + 28 * math.cos(a), 50 + 28 * math.sin(a), 50 - 28 * math.cos(a), 50 - 28 * math.sin(a),
                        near, 6) for a in (0, math.pi / 3, 2 * math.pi / 3)),
    }
    def draw(w, h):
        defs = vgradient("e", [(0, sky_top), (1, sky_bottom)])
        body = circle(50, 52, 44, darker(far, 0.3)) + circle(50, 50, 44, "url(#e)", darker(far, 0.45), 4)
        body += '<clipPath id="c"><circle cx="50" cy="50" r="42"/></clipPath><g clip-path="url(#c)">%s</g>' % marks[area]
        body += ellipse(38, 26, 20, 8, WHITE, extra=' opacity="0.3"')
        return document(w, h, group(body, "scale(%g,%g)" % (w / 100.0, h / 100.0)), defs)
    return draw


def emblems():
    names = {1: "ic_BDG", 2: "ic_Medan", 3: "ic_JKT", 4: "ic_SBY", 5: "ic_Palembang", 6: "ic_bali", 7: "ic_korea"}
    return {"Assets/City/%s.png" % icon: emblem(area) for area, icon in names.items()}


# ---------------------------------------------------------------------------------------------------
# People: a head circle and a body capsule, a colour per kind, one thing that tells them apart


SKIN = ["#F1C7A0", "#D9A27A", "#B07A52", "#8A5A3A"]

# kind -> (body colour, skin, what they wear or carry, size 0..1)
PEOPLE = {
    "c2_": ("#4F86C6", SKIN[0], "cap", 0.9),
    "c3_": ("#C65F4F", SKIN[1], "hood", 0.92),
    "zk_anak": ("#E0A33A", SKIN[0], "none", 0.72),
    "qv_sorvi": ("#3FB58C", SKIN[2], "helmet", 0.95),
    "qv_glimb": ("#8E6BC6", SKIN[1], "staff", 0.95),
    "or_cewe_": ("#E86FA5", SKIN[0], "bow", 0.78),
    "or_bocahbola": ("#F4EBD0", SKIN[1], "eggshell", 0.8),
    "or_sma": ("#2F3E5C", SKIN[2], "shades", 0.95),
    "or_tante": ("#F29E4C", SKIN[1], "smile", 0.9),
    "or_om": ("#B8862E", SKIN[3], "mane", 1.0),
    "or3_sultan": ("#6C5CE7", SKIN[2], "crown", 1.0),
}


def figure(w, h, colour, skin, wear, size, frame=1, facing=1):
    """A standing person in a 120 by 160 box, scaled to w by h; frame 1 to 3 steps the legs and arms."""
    edge = darker(colour, 0.45)
    skin_edge = darker(skin, 0.35)
    k = size
    cx = 60
    foot = 152
    body_h = 62 * k
    head_r = 22 * k
    hip = foot - 34 * k
    shoulder = hip - body_h
    head_y = shoulder - head_r + 4
    stride = {1: 8, 2: 0, 3: -8}.get(frame, 0) * k
    swing = {1: -10, 2: 0, 3: 10}.get(frame, 0) * k
    b = ellipse(cx, foot + 2, 30 * k, 5, "#000000", extra=' opacity="0.25"')
    # legs
    b += line(cx - 9 * k, hip, cx - 9 * k - stride, foot - 3, darker(colour, 0.3), 11 * k)
    b += line(cx + 9 * k, hip, cx + 9 * k + stride, foot - 3, darker(colour, 0.3), 11 * k)
    # back arm, body, front arm
    b += line(cx - 20 * k, shoulder + 10, cx - 24 * k - swing, shoulder + 40 * k, darker(skin, 0.1), 9 * k)
    b += rect(cx - 24 * k, shoulder, 48 * k, body_h, colour, rx=22 * k, stroke=edge, width=3)
    b += rect(cx - 20 * k, shoulder + 6, 40 * k, body_h * 0.3, WHITE, rx=14 * k, extra=' opacity="0.18"')
    b += line(cx + 20 * k, shoulder + 10, cx + 26 * k + swing, shoulder + 40 * k, skin, 9 * k)
    # head
    b += circle(cx, head_y, head_r, skin, skin_edge, 3)
    b += circle(cx + 8 * k, head_y - 3 * k, 2.6 * k + 0.8, "#2A2A2A")
    b += path("M%g,%g Q%g,%g %g,%g" % (cx + 2 * k, head_y + 9 * k, cx + 9 * k, head_y + 13 * k, cx + 15 * k, head_y + 8 * k),
              "none", skin_edge, 2.2)
    b += wearing(wear, cx, head_y, head_r, shoulder, k, colour)
    if facing < 0:
        b = group(b, "translate(120,0) scale(-1,1)")
    return document(w, h, group(b, "scale(%g,%g)" % (w / 120.0, h / 160.0)))


def wearing(wear, cx, hy, r, shoulder, k, colour):
    if wear == "cap":
        return (path("M%g,%g A%g,%g 0 0 1 %g,%g Z" % (cx - r, hy - 2, r, r, cx + r, hy - 2), darker(colour, 0.1),
                     darker(colour, 0.5), 3) + rect(cx, hy - 6, r * 1.3, 6, darker(colour, 0.3), rx=3))
    if wear == "hood":
        return path("M%g,%g Q%g,%g %g,%g Q%g,%g %g,%g" % (cx - r - 3, hy + r * 0.6, cx - r, hy - r * 1.6, cx + r * 0.6,
                                                          hy - r - 4, cx + r * 0.2, hy - r * 0.4, cx - r * 0.4, hy + r * 0.7),
                    darker(colour, 0.1), darker(colour, 0.5), 3)
    if wear == "helmet":
        return (path("M%g,%g A%g,%g 0 0 1 %g,%g Z" % (cx - r - 2, hy, r + 2, r + 2, cx + r + 2, hy), "#AEB6BF", "#5A6470", 3) +
                polygon([(cx - 4, hy - r - 2), (cx, hy - r - 14 * k), (cx + 4, hy - r - 2)], CLOSE))
    if wear == "staff":
        return (line(cx + 30 * k, shoulder - 40 * k, cx + 30 * k, shoulder + 90 * k, WOOD, 5) +
                circle(cx + 30 * k, shoulder - 44 * k, 8 * k, DIAMOND, DIAMOND_EDGE, 2) +
                path("M%g,%g L%g,%g L%g,%g Z" % (cx - r, hy - r * 0.3, cx, hy - r * 2.2, cx + r, hy - r * 0.3),
                     darker(colour, 0.1), darker(colour, 0.5), 3))
    if wear == "bow":
        return (polygon([(cx - 6, hy - r + 2), (cx - 20 * k, hy - r - 8 * k), (cx - 20 * k, hy - r + 10 * k)], CLOSE) +
                polygon([(cx - 6, hy - r + 2), (cx + 8 * k, hy - r - 8 * k), (cx + 8 * k, hy - r + 10 * k)], CLOSE) +
                path("M%g,%g Q%g,%g %g,%g" % (cx - r, hy + r * 0.8, cx - r * 1.2, hy - r * 0.6, cx, hy - r),
                     "none", "#6A3A1A", 5))
    if wear == "eggshell":
        return path("M%g,%g A%g,%g 0 0 1 %g,%g L%g,%g L%g,%g L%g,%g L%g,%g Z" % (
            cx - r - 2, hy - 2, r + 2, r + 4, cx + r + 2, hy - 2, cx + r * 0.5, hy + 4, cx, hy - 4, cx - r * 0.5, hy + 4,
            cx - r - 2, hy - 2), "#F4EBD0", "#8A7A5A", 3)
    if wear == "shades":
        return (rect(cx - r * 0.2, hy - r * 0.45, r * 1.1, r * 0.4, "#151515", rx=3) +
                path("M%g,%g Q%g,%g %g,%g" % (cx - r, hy - r * 0.4, cx, hy - r * 1.9, cx + r, hy - r * 0.5),
                     "#2A2A2A", "#111111", 2))
    if wear == "smile":
        return (circle(cx - r * 0.2, hy - r * 0.8, r * 0.7, "#7A3A1A") + circle(cx + r * 0.5, hy - r * 0.9, r * 0.5, "#7A3A1A") +
                circle(cx + r * 0.55, hy + r * 0.3, r * 0.18, "#F28A8A", extra=' opacity="0.8"'))
    if wear == "mane":
        return ("".join(circle(cx + r * 1.05 * math.cos(a), hy + r * 1.05 * math.sin(a), r * 0.42, "#C0761E")
                        for a in [i * math.pi / 5 + math.pi * 0.55 for i in range(8)]) +
                circle(cx + r * 0.5, hy + r * 0.3, r * 0.2, "#5A2A16"))
    if wear == "crown":
        return (polygon([(cx - r * 0.8, hy - r * 0.7), (cx - r * 0.8, hy - r * 1.5), (cx - r * 0.4, hy - r * 1.1),
                         (cx, hy - r * 1.7), (cx + r * 0.4, hy - r * 1.1), (cx + r * 0.8, hy - r * 1.5),
                         (cx + r * 0.8, hy - r * 0.7)], COIN, COIN_RING, 2.5) +
                line(cx + 32 * k, shoulder - 10 * k, cx + 32 * k, shoulder + 70 * k, "#E4EBF0", 6) +
                rect(cx + 24 * k, shoulder + 30 * k, 16 * k, 5, COIN))
    return ""


def portrait(kind):
    """A head and shoulders of a person kind, in a 100 by 100 box, for the summon rows' tiles."""
    colour, skin, wear, _ = PEOPLE[kind]
    r = 22
    b = rect(18, 66, 64, 44, colour, rx=22, stroke=darker(colour, 0.45), width=3)
    b += circle(50, 46, r, skin, darker(skin, 0.35), 3) + circle(58, 43, 3, "#2A2A2A")
    b += path("M52,55 Q59,59 65,54", "none", darker(skin, 0.35), 2.2)
    b += wearing(wear, 50, 46, r, 66, 1.0, colour) if wear not in ("staff", "crown") else wearing(wear, 50, 46, r, 66, 1.0, colour).split("<line")[0]
    return b


def g_meat(c):
    return (ellipse(44, 44, 28, 24, c, darker(c, 0.45), 3) + ellipse(38, 38, 10, 6, lighter(c, 0.35)) +
            line(62, 62, 82, 82, "#F2EEE3", 9) + circle(84, 80, 7, "#F2EEE3", "#7D7466", 2) + circle(78, 86, 7, "#F2EEE3", "#7D7466", 2))


SUMMON_PORTRAITS = {"iu_01brosur": "or_cewe_", "iu_02poster": "or_bocahbola", "iu_03iklan-hp": "or_sma",
                    "iu_04tabloid": "or_tante", "iu_05majalah-bisnis": "or_om", "iu_06webcomic": "or3_sultan"}


def people(sizes):
    table = {}
    for name in sizes:
        if not name.startswith("Buyer/"):
            continue
        base = name[len("Buyer/"):-4]
        for kind, (colour, skin, wear, size) in PEOPLE.items():
            if base.startswith(kind) and base[len(kind):].isdigit():
                frame = int(base[len(kind):])
                table[name] = lambda w, h, c=colour, s=skin, x=wear, z=size, f=frame: figure(w, h, c, s, x, z, f)
    # the blacksmith at the cart: a leather apron and a hammer
    def smith(w, h):
        svg = figure(120, 160, "#7A4E2D", SKIN[1], "none", 1.0, 2)
        hammer = (line(92, 70, 104, 40, WOOD, 6) + rect(94, 28, 22, 14, "#5B6470", rx=3, stroke="#2E343B", width=2) +
                  rect(48, 72, 24, 34, "#4A2E1A", rx=6))
        return svg.replace("</svg>", group(hammer, "scale(%g,%g)" % (w / 120.0, h / 160.0)) + "</svg>").replace(
            'width="120" height="160" viewBox="0 0 120 160"', 'width="%d" height="%d" viewBox="0 0 120 160"' % (w, h))
    table["Assets/Seller/zk_QV_idle.png"] = smith
    for icon, kind in SUMMON_PORTRAITS.items():
        table["Upgrade/%s.png" % icon] = lambda w, h, k=kind: tile(w, h, portrait(k), RIMS[2], fill=lighter(PEOPLE[k][0], 0.7))
    table["Upgrade/ic_es-jeruk.png"] = lambda w, h: tile(w, h, g_meat("#B5473A"), RIMS[4])
    return table


# ---------------------------------------------------------------------------------------------------
# Creatures: the shipping dino, the flying friend, the mini-games' folk


def creature(w, h, colour, wing=0, facing=1, balloon=False, extra=""):
    """The flying friend: a round body, big eyes and two wings, up (wing 1) or down (wing -1)."""
    edge = darker(colour, 0.45)
    b = ""
    if balloon:
        b += line(50, 58, 50, 30, "#8A6A3A", 2) + ellipse(50, 18, 16, 18, CLOSE, CLOSE_EDGE, 2)
    lift = -14 * wing
    b += path("M38,60 Q10,%g 8,%g Q24,70 40,68 Z" % (44 + lift, 50 + lift), lighter(colour, 0.3), edge, 2.5)
    b += path("M62,60 Q90,%g 92,%g Q76,70 60,68 Z" % (44 + lift, 50 + lift), lighter(colour, 0.3), edge, 2.5)
    b += ellipse(50, 64, 22, 20, colour, edge, 3)
    b += circle(43, 60, 6, WHITE, edge, 1.5) + circle(57, 60, 6, WHITE, edge, 1.5)
    b += circle(44 + 2 * facing, 60, 2.6, "#222") + circle(58 + 2 * facing, 60, 2.6, "#222")
    b += polygon([(47, 68), (53, 68), (50, 74)], FEVER_LOW)
    b += extra
    if facing < 0:
        b = group(b, "translate(100,0) scale(-1,1)")
    top = 0 if balloon else 14
    return document(w, h, group(b, "scale(%g,%g) translate(0,%g)" % (w / 100.0, h / 100.0, -top * 0.5)))


def creatures(sizes):
    table = {}
    friend = "#8FD14F"
    for n in range(1, 6):
        wing = (1, 0, -1, 0, 1)[n - 1]
        table["Assets/Video/murrow_%d.png" % n] = lambda w, h, k=wing: creature(w, h, friend, k)
    table["Assets/Video/murrow_TerbangKanan.png"] = lambda w, h: creature(w, h, friend, 1, 1)
    table["Assets/Video/murrow_TerbangKiri.png"] = lambda w, h: creature(w, h, friend, 1, -1)
    table["Assets/Video/murrow_balon1.png"] = lambda w, h: creature(w, h, friend, -1, 1, balloon=True)
    table["Assets/Video/luggage.png"] = lambda w, h: document(w, h, group(
        rect(18, 30, 64, 50, "#C99A5A", rx=8, stroke="#7A5A30") + path("M38,30 V20 H62 V30", "none", "#7A5A30", 5) +
        line(18, 50, 82, 50, "#7A5A30", 3), "scale(%g,%g)" % (w / 100.0, h / 100.0)))
    dino = "#5DBB4A"
    for name in sizes:
        if not name.startswith("Vendaro/"):
            continue
        base = name[len("Vendaro/"):-4]
        if base.startswith("ic_vendaro"):
            level = int(base[len("ic_vendaro"):])
            table[name] = lambda w, h, l=level: tile(w, h, g_dino(dino), RIMS[l - 1])
        elif base.startswith("banner"):
            flip = base.endswith("2")
            table[name] = lambda w, h, f=flip: document(w, h, group(
                line(20, 10, 20, 110, WOOD, 5) + path("M22,14 Q60,%d 100,20 V60 Q60,%d 22,56 Z" % (24 if f else 6, 66 if f else 50),
                                                      CLOSE, CLOSE_EDGE, 3) + coin_glyph(60, 38, 10),
                "scale(%g,%g)" % (w / 120.0, h / 120.0)))
        else:
            full = "penuh" in base
            step = base.endswith("2")
            table[name] = lambda w, h, f=full, s=step: document(w, h, group(
                group(g_dino(dino, parcel=f), "translate(0,%d)" % (-4 if s else 0)), "scale(%g,%g)" % (w / 100.0, h / 100.0)))
    return table


def ufo(w, h, beam):
    b = ""
    if beam:
        b += polygon([(120, 110), (180, 110), (230, 200), (70, 200)], FEVER_HIGH).replace("/>", ' opacity="0.35"/>')
    b += ellipse(150, 70, 56, 40, "#BDEBE4", "#2D8C8A", 3) + ellipse(150, 100, 130, 34, "#8894A0", "#48566A", 4)
    b += ellipse(150, 92, 110, 12, WHITE, extra=' opacity="0.3"')
    for i in range(5):
        b += circle(60 + 45 * i, 106, 7, FEVER_HIGH if (i + beam) % 2 else FEVER_LOW)
    return document(w, h, group(b, "scale(%g,%g)" % (w / 300.0, h / 200.0)))


def bat_frame(w, h, pose, n):
    """The monster of the attack game, in a 200 by 200 box: idle flaps, attack lunges, hit flashes."""
    colour = "#5B4A8C" if pose != "hit" else ("#E86F6F" if n % 2 == 0 else "#5B4A8C")
    flap = (1, 0.4, -0.4, -1, 0.4, 1, 0.4, -0.4)[n % 8]
    lunge = {"idle": 0, "attack": 8 * n, "attack_2": 5 * n, "hit": -6}.get(pose, 0)
    edge = darker(colour, 0.45)
    lift = 30 * flap
    b = path("M100,%g Q60,%g 14,%g Q40,%g 40,%g Q64,%g 84,%g Z" % (
        96, 40 - lift, 70 - lift, 100, 126, 108, 128), colour, edge, 3)
    b += path("M100,%g Q140,%g 186,%g Q160,%g 160,%g Q136,%g 116,%g Z" % (
        96, 40 - lift, 70 - lift, 100, 126, 108, 128), colour, edge, 3)
    b += circle(100, 110, 34, colour, edge, 4)
    b += polygon([(78, 86), (82, 58), (94, 80)], colour, edge, 2) + polygon([(122, 86), (118, 58), (106, 80)], colour, edge, 2)
    b += circle(88, 104, 8, FEVER_HIGH) + circle(112, 104, 8, FEVER_HIGH) + circle(90, 104, 3, "#222") + circle(114, 104, 3, "#222")
    b += polygon([(90, 124), (96, 134), (102, 124)], WHITE) + polygon([(104, 124), (110, 134), (116, 124)], WHITE)
    return document(w, h, group(group(b, "translate(%g,%g)" % (0, lunge)), "scale(%g,%g)" % (w / 200.0, h / 200.0)))


def slash_frame(w, h, n):
    t = n / 5.0
    b = path("M30,170 Q100,%g 170,30" % (150 - 120 * t), "none", WHITE, 18 * (1.2 - t)).replace("/>", ' opacity="%g"/>' % (1.1 - t))
    b += path("M30,170 Q100,%g 170,30" % (150 - 120 * t), "none", FEVER_HIGH, 8 * (1.2 - t))
    return document(w, h, group(b, "scale(%g,%g)" % (w / 200.0, h / 200.0)))


SPACE_TOP = "#141637"
SPACE_BOTTOM = "#3A2E6E"


def space_bg(w, h):
    """The UFO game's sky: deep night fading to violet, a glow on the horizon and a rocky moon ground."""
    defs = vgradient("sky", [(0, SPACE_TOP), (0.65, SPACE_BOTTOM), (1, "#5B3F86")])
    body = rect(0, 0, w, h, "url(#sky)")
    body += ellipse(w / 2, h * 0.72, w * 0.9, h * 0.12, "#8E6BC6", extra=' opacity="0.25"')
    body += path(ridge(w, h * 0.8, h * 0.03, w * 0.6, 0.5), "#2A2250")
    for x, y, r in ((0.15, 0.86, 0.05), (0.55, 0.9, 0.07), (0.85, 0.84, 0.04), (0.35, 0.95, 0.04)):
        body += ellipse(w * x, h * y, w * r, w * r * 0.4, darker("#2A2250", 0.3))
    return document(w, h, body, defs)


def space_stars(w, h):
    """Scattered stars over a faint milky band on a clear ground, the same every run (a fixed walk, no randomness)."""
    body = ellipse(w / 2, h * 0.32, w * 0.75, h * 0.07, "#C6A0E8", extra=' opacity="0.18" transform="rotate(-20 %g %g)"' % (
        w / 2, h * 0.32))
    for i in range(60):
        x = (i * 97.0 + 31) % w
        y = (i * 151.0 + 17) % (h * 0.78)
        r = 1.2 + (i % 3) * 0.8
        body += circle(x, y, r, WHITE if i % 4 else FEVER_HIGH, extra=' opacity="%g"' % (0.55 + 0.15 * (i % 4)))
    return document(w, h, body)


def planet(w, h):
    """A ringed planet in the market red, its craters darker, its ring tilted."""
    s = min(w, h)
    defs = rgradient("ball", [(0, lighter(AREAS[3][0], 0.3)), (1, darker(AREAS[3][2], 0.2))])
    body = ellipse(w / 2, h / 2, s * 0.48, s * 0.14, "none", "#F7D89A", 5).replace("/>", ' transform="rotate(-18 %g %g)"/>' % (w / 2, h / 2))
    body += circle(w / 2, h / 2, s * 0.3, "url(#ball)", darker(AREAS[3][2], 0.4), 3)
    for x, y, r in ((0.42, 0.42, 0.05), (0.58, 0.55, 0.07), (0.46, 0.62, 0.035)):
        body += circle(w * x, h * y, s * r, darker(AREAS[3][2], 0.25), extra=' opacity="0.7"')
    front = 'M%g,%g A%g,%g 0 0 0 %g,%g' % (w / 2 - s * 0.48, h / 2, s * 0.48, s * 0.14, w / 2 + s * 0.48, h / 2)
    body += path(front, "none", "#F7D89A", 5).replace("/>", ' transform="rotate(-18 %g %g)"/>' % (w / 2, h / 2))
    return document(w, h, body, defs)


def minigames(sizes):
    table = {}
    guide = "#F29E4C"
    for name in sizes:
        base = name.rsplit("/", 1)[-1][:-4]
        if name.startswith("bat_1/"):
            pose, n = base.rsplit("_", 1)
            table[name] = lambda w, h, p=pose, k=int(n): bat_frame(w, h, p, k)
        elif name.startswith("attack_effect/"):
            table[name] = lambda w, h, k=int(base.rsplit("_", 1)[1]): slash_frame(w, h, k)
        elif name.startswith("Assets/Lisso/lisso_"):
            facing = -1 if ("kiri" in base or "flip" in base) else 1
            wing = {"2-idle": 0, "3-kanan": 1, "4-kiri": 1, "5-makan": -1, "5-makan-flip": -1, "6-finish": 1}.get(
                base[len("lisso_"):], 0)
            mouth = circle(50, 74, 6, "#6A2A16") if "makan" in base else ""
            table[name] = lambda w, h, f=facing, k=wing, m=mouth: creature(w, h, guide, k, f, extra=m)
        elif name.startswith("Assets/UFO/ufo_bromwick"):
            small = "Kecil" in base
            k = int(base[-1])
            table[name] = lambda w, h, s=small, n=k: creature(w, h, "#8E6BC6" if not s else "#C6A0E8", (1, -1, 0)[(n - 1) % 3])
        elif name.startswith("Assets/UFO/ufo_ufo"):
            table[name] = lambda w, h, b=base.endswith("2"): ufo(w, h, b)
    weapon = lambda w, h: tile(w, h, g_sword("#C9A23A"), RIMS[2])
    for name in ("Assets/Lisso/zibbetLisso.png", "Assets/UFO/ufo_zibbet.png", "Assets/UFO/ufo_zibbet1.png"):
        table[name] = weapon
    # The guide game plays in a jungle clearing under a title plate of the popup's band colour.
    table["Assets/Lisso/lisso_bg.png"] = lambda w, h: background(5, False, w, h)
    table["Assets/Lisso/lisso_title.png"] = lambda w, h: badge(w, h, TITLE_BAND, darker(TITLE_BAND, 0.4))
    table["Assets/UFO/ufo_bg.png"] = space_bg
    table["Assets/UFO/ufo_stars.png"] = space_stars
    table["Assets/UFO/ufo_planet.png"] = planet
    table["Assets/UFO/ufo_timeBg.png"] = lambda w, h: badge(w, h, TROUGH, darker(TROUGH, 0.4))
    for n in range(2, 6):
        table["Assets/UFO/ufo_zibbet%d.png" % n] = lambda w, h, k=n: tile(w, h, GLYPHS[("sword", "shield", "bow", "helmet")[k - 2]][0](
            GLYPHS[("sword", "shield", "bow", "helmet")[k - 2]][1]), RIMS[k - 2])
    return {k: v for k, v in table.items() if k in sizes}


# ---------------------------------------------------------------------------------------------------
# The cart: a box body on two wheels, a striped awning, pans, a speaker, fans, a pennant, a fire


CART_WOOD = ["#9A6B3E", "#B5473A", "#3F7FCF", "#E8B923"]   # level 1 to 4: plain, painted red, blue, gilded


def cart_body(w, h, level):
    c = CART_WOOD[level - 1]
    edge = darker(c, 0.5)
    b = ellipse(225, 212, 200, 8, "#000000", extra=' opacity="0.3"')
    b += rect(30, 60, 390, 110, c, rx=18, stroke=edge, width=4)
    b += rect(30, 60, 390, 26, lighter(c, 0.25), rx=14)
    for i in range(1, 6):
        b += line(30 + 65 * i, 90, 30 + 65 * i, 166, darker(c, 0.2), 3)
    b += rect(30, 60, 390, 110, "none", rx=18, stroke=edge, width=4)
    if level >= 3:
        b += rect(40, 150, 370, 10, COIN if level == 4 else lighter(c, 0.4), rx=5)
    if level == 4:
        for x in (80, 225, 370):
            b += coin_glyph(x, 118, 16)
    b += line(420, 120, 446, 100, darker(c, 0.4), 8)  # handle
    for x in (110, 340):
        b += circle(x, 178, 36, "#3A3A3A", "#1A1A1A", 4) + circle(x, 178, 18, "#8A8A8A", "#1A1A1A", 3)
        b += "".join(line(x, 178, x + 30 * math.cos(a), 178 + 30 * math.sin(a), "#1A1A1A", 3)
                     for a in (0, math.pi / 3, 2 * math.pi / 3, math.pi, 4 * math.pi / 3, 5 * math.pi / 3))
    return document(w, h, group(b, "scale(%g,%g)" % (w / 450.0, h / 220.0)))


TENT = [("#D9473B", WHITE), ("#3FA7D6", "#FFF4D6"), ("#6C5CE7", FEVER_HIGH), ("#2F7A24", COIN)]


def cart_tent(w, h, level):
    a, bcol = TENT[level - 1]
    poles = darker(WOOD, 0.1)
    b = rect(30, 70, 12, 180, poles, stroke=WOOD_EDGE, width=2) + rect(358, 70, 12, 180, poles, stroke=WOOD_EDGE, width=2)
    stripes = ""
    for i in range(8):
        stripes += rect(10 + 47.5 * i, 20, 47.5, 80, a if i % 2 == 0 else bcol)
    b += '<clipPath id="awn"><path d="M10,100 L40,20 H360 L390,100 Z"/></clipPath><g clip-path="url(#awn)">%s</g>' % stripes
    b += path("M10,100 L40,20 H360 L390,100 Z", "none", darker(a, 0.45), 4)
    # scalloped fringe
    for i in range(10):
        b += path("M%g,100 A19,19 0 0 0 %g,100 Z" % (10 + 38 * i, 48 + 38 * i), a if i % 2 == 0 else bcol, darker(a, 0.45), 2.5)
    if level >= 3:
        b += polygon([(200, 0), (212, 20), (188, 20)], COIN, COIN_RING, 2)
    return document(w, h, group(b, "scale(%g,%g)" % (w / 400.0, h / 250.0)))


def cart_speaker(w, h, level):
    c = ["#5B6470", "#3A3A3A", "#6C5CE7", "#E8B923"][level - 1]
    b = rect(8, 8, 104, 124, c, rx=14, stroke=darker(c, 0.5), width=4)
    b += circle(60, 84, 32 + level * 2, "#1E1E1E", darker(c, 0.6), 3) + circle(60, 84, 12 + level, "#5A5A5A")
    b += circle(60, 34, 14, "#1E1E1E", darker(c, 0.6), 3)
    return document(w, h, group(b, "scale(%g,%g)" % (w / 120.0, h / 140.0)))


def cart_tv(w, h, level, frame):
    """The meat fire on the cart: a grill over flames that flicker between frames."""
    tall = 10 if frame else 0
    b = rect(10, 60, 80, 16, "#3A3A3A", rx=4)
    b += path("M20,62 Q16,%g 30,%g Q34,46 42,44 Q40,%g 56,%g Q62,44 66,40 Q84,54 80,62 Z" % (
        40 - tall, 30 - tall, 24 - tall, 16 - tall), FEVER_LOW, "#B8401A", 2.5)
    b += path("M34,62 Q32,50 42,46 Q46,54 54,52 Q60,58 58,62 Z", FEVER_HIGH)
    b += line(8, 40, 92, 40, "#5B6470", 4)
    for i in range(level):
        b += ellipse(30 + 20 * i, 38, 9, 6, "#A0522D", "#5A2A16", 2)
    return document(w, h, group(b, "scale(%g,%g)" % (w / 100.0, h / 80.0)))


def cart_fan(w, h, turned):
    b = circle(40, 40, 36, "#DDE6EE", "#5A6470", 3)
    for i in range(3):
        a = i * 2 * math.pi / 3 + (math.pi / 3 if turned else 0)
        b += ellipse(40 + 17 * math.cos(a), 40 + 17 * math.sin(a), 16, 7, "#3FA7D6", "#1F6F99", 2).replace(
            "/>", ' transform="rotate(%g %g %g)"/>' % (math.degrees(a), 40 + 17 * math.cos(a), 40 + 17 * math.sin(a)))
    b += circle(40, 40, 6, "#5A6470")
    return document(w, h, group(b, "scale(%g,%g)" % (w / 80.0, h / 80.0)))


def cart_banner(w, h, level):
    c = [CLOSE, "#3FA7D6", COIN][level - 1]
    b = line(6, 4, 6, 76, WOOD, 5) + path("M8,8 H180 L160,34 L180,60 H8 Z", c, darker(c, 0.45), 3)
    for i in range(level):
        b += polygon([(40 + 40 * i, 20), (46 + 40 * i, 34), (40 + 40 * i, 48), (34 + 40 * i, 34)], WHITE)
    return document(w, h, group(b, "scale(%g,%g)" % (w / 200.0, h / 80.0)))


def cart_pan(w, h, level):
    c = ["#3A3A3A", "#B87333", "#E8B923"][level - 1]
    b = ellipse(30, 24, 24, 12, c, darker(c, 0.5), 2.5) + ellipse(30, 20, 19, 7, darker(c, 0.3))
    b += line(52, 22, 60, 14, darker(c, 0.3), 5)
    return document(w, h, group(b, "scale(%g,%g)" % (w / 60.0, h / 40.0)))


def cart():
    table = {}
    for level in range(1, 5):
        table["Assets/Car/zk_pickup%d.png" % level] = lambda w, h, l=level: cart_body(w, h, l)
        table["Assets/Car/zk_tenda%d.png" % level] = lambda w, h, l=level: cart_tent(w, h, l)
        table["Assets/Car/zk_speaker%d.png" % level] = lambda w, h, l=level: cart_speaker(w, h, l)
    for level in range(1, 4):
        table["Assets/Car/zk_panci%d.png" % level] = lambda w, h, l=level: cart_pan(w, h, l)
        table["Assets/Car/as_pelang%d.png" % level] = lambda w, h, l=level: cart_banner(w, h, l)
        for frame in (0, 1):
            table["Assets/Car/as_tv%d_%d.png" % (level, frame)] = lambda w, h, l=level, f=frame: cart_tv(w, h, l, f)
    table["Assets/Car/as_kipas1.png"] = lambda w, h: cart_fan(w, h, False)
    table["Assets/Car/as_kipas2.png"] = lambda w, h: cart_fan(w, h, True)
    table["Assets/Car/as_ac.png"] = lambda w, h: document(w, h, group(
        rect(4, 4, 92, 52, "#DDE6EE", rx=10, stroke="#5A6470", width=3) +
        "".join(line(14, 18 + 9 * i, 86, 18 + 9 * i, "#8894A0", 3) for i in range(4)),
        "scale(%g,%g)" % (w / 100.0, h / 60.0)))
    table["Assets/Car/zk_bowl.png"] = lambda w, h: document(w, h, group(
        path("M6,14 H74 Q70,38 40,38 Q10,38 6,14 Z", "#E9F6FF", "#5A7A8C", 2.5) + ellipse(40, 14, 34, 5, "#A0522D"),
        "scale(%g,%g)" % (w / 80.0, h / 40.0)))
    return table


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


def drawings(sizes):
    table = {}
    for module in (ui_kit, backgrounds, emblems, cart):
        table.update(module())
    for module in (items, people, creatures, minigames):
        table.update(module(sizes))
    return table


def main():
    sizes = read_sizes()
    table = drawings(sizes)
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
