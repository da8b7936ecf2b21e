#!/usr/bin/env python3
"""Writes the SVG sources of the icon catalogue and its list of pictures.

Run from anywhere: python3 view/image/make_pictures.py
Writes view/image/svg/<name>.svg and view/image/pictures.txt ("name width height"
per line, in catalogue order). The build renders the SVGs to PNG at those sizes.
"""
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "svg")
FONT = "DejaVu Sans, Arial, sans-serif"

pictures = []  # (name, width, height, svg body)


def add(name, w, h, body):
    pictures.append((name, w, h, body))


def svg(w, h, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">\n{body}\n</svg>\n')


def text(x, y, s, size, fill="#fff", weight="bold", anchor="middle"):
    return (f'<text x="{x}" y="{y}" font-family="{FONT}" font-size="{size}" font-weight="{weight}" '
            f'fill="{fill}" text-anchor="{anchor}">{s}</text>')


# ---------------------------------------------------------------- seven segments
# One description of the segments of a 60x70 cell: each a hexagon along its axis.
SEG_T = 7.0      # thickness
X0, X1 = 10.0, 44.0   # left and right axis
Y0, YM, Y1 = 7.0, 35.0, 63.0  # top, middle and bottom axis
GAP = 1.5


def hseg(y, x0=X0, x1=X1):
    h = SEG_T / 2
    a, b = x0 + GAP, x1 - GAP
    return [(a, y), (a + h, y - h), (b - h, y - h), (b, y), (b - h, y + h), (a + h, y + h)]


def vseg(x, y0, y1):
    h = SEG_T / 2
    a, b = y0 + GAP, y1 - GAP
    return [(x, a), (x + h, a + h), (x + h, b - h), (x, b), (x - h, b - h), (x - h, a + h)]


SEGMENTS = {
    "ust": hseg(Y0),
    "orta": hseg(YM),
    "alt": hseg(Y1),
    "solust": vseg(X0, Y0, YM),
    "sagust": vseg(X1, Y0, YM),
    "solalt": vseg(X0, YM, Y1),
    "sagalt": vseg(X1, YM, Y1),
}
DIGITS = {
    0: ["ust", "sagust", "sagalt", "alt", "solalt", "solust"],
    1: ["sagust", "sagalt"],
    2: ["ust", "sagust", "orta", "solalt", "alt"],
    3: ["ust", "sagust", "orta", "sagalt", "alt"],
    4: ["solust", "orta", "sagust", "sagalt"],
    5: ["ust", "solust", "orta", "sagalt", "alt"],
    6: ["ust", "solust", "orta", "solalt", "sagalt", "alt"],
    7: ["ust", "sagust", "sagalt"],
    8: list(SEGMENTS),
    9: ["ust", "solust", "sagust", "orta", "sagalt", "alt"],
}
COLOURS = {"y": ("#2cff4a", "#0f2a14"), "k": ("#ff3b2f", "#2d1210")}
UNLIT_NEUTRAL = "#1e1e1e"
SLANT = "translate(30 35) skewX(-6) translate(-28 -35)"


def cell(lit, colour_set, point=False):
    on, off = COLOURS[colour_set] if colour_set else ("#000", UNLIT_NEUTRAL)
    parts = ['<rect width="60" height="70" fill="#050505"/>', f'<g transform="{SLANT}">']
    for name, poly in SEGMENTS.items():
        pts = " ".join(f"{x:.1f},{y:.1f}" for x, y in poly)
        parts.append(f'<polygon points="{pts}" fill="{on if name in lit else off}"/>')
    parts.append("</g>")
    parts.append(f'<circle cx="53" cy="{Y1:.0f}" r="3.6" fill="{on if point else off}"/>')
    return "\n".join(parts)


def seven_segments():
    for s in ("y", "k"):
        for d in range(10):
            add(f"segment_{d}_{s}", 60, 70, cell(DIGITS[d], s))
    for s in ("y", "k"):
        for d in range(10):
            add(f"segment_{d}_{s}_n", 60, 70, cell(DIGITS[d], s, point=True))
    for seg in ("ust", "alt", "orta", "solust", "sagust", "solalt", "sagalt"):
        for s in ("y", "k"):
            add(f"segment_{seg}_{s}", 60, 70, cell([seg], s))
    add("segment_bos", 60, 70, cell([], None))


# ---------------------------------------------------------------- glyphs
# Small drawings in a 24x24 frame, scaled for the larger pictures.

def g_database(c="#3a78c2"):
    return (f'<ellipse cx="12" cy="5" rx="8" ry="3" fill="{c}"/>'
            f'<path d="M4 5v14c0 1.7 3.6 3 8 3s8-1.3 8-3V5c0 1.7-3.6 3-8 3S4 6.7 4 5z" fill="{c}"/>'
            '<path d="M4 10c0 1.7 3.6 3 8 3s8-1.3 8-3M4 15c0 1.7 3.6 3 8 3s8-1.3 8-3" '
            'fill="none" stroke="#fff" stroke-width="1"/>')


def g_person(x=12, c="#4a6fa5", s=1.0):
    return (f'<g transform="translate({x} 0) scale({s}) translate(-12 0)">'
            f'<circle cx="12" cy="7" r="4" fill="{c}"/>'
            f'<path d="M4 21c0-4.5 3.6-8 8-8s8 3.5 8 8z" fill="{c}"/></g>')


def g_document(c="#ffffff", edge="#556"):
    return (f'<path d="M5 2h10l5 5v15H5z" fill="{c}" stroke="{edge}" stroke-width="1.2"/>'
            f'<path d="M15 2v5h5" fill="none" stroke="{edge}" stroke-width="1.2"/>')


def g_lines(y0=10, n=4, c="#8899aa"):
    return "".join(f'<rect x="8" y="{y0 + 3 * i}" width="9" height="1.4" fill="{c}"/>' for i in range(n))


def g_key(c="#d9a521"):
    return (f'<circle cx="7" cy="12" r="5" fill="none" stroke="{c}" stroke-width="2.5"/>'
            f'<path d="M12 12h10M18 12v4M21 12v3" stroke="{c}" stroke-width="2.5" fill="none"/>')


def g_ticket(c="#fff8e0", edge="#9a7b2c"):
    return (f'<path d="M3 5h18v5a2 2 0 0 0 0 4v5H3v-5a2 2 0 0 0 0-4z" fill="{c}" stroke="{edge}" '
            'stroke-width="1.2"/>')


def g_scale(c="#555"):
    return (f'<rect x="2" y="16" width="20" height="4" rx="1" fill="{c}"/>'
            f'<rect x="5" y="20" width="2" height="2" fill="{c}"/><rect x="17" y="20" width="2" height="2" '
            f'fill="{c}"/>')


def g_truck(c="#2f6db5", x=0, y=0, s=1.0):
    return (f'<g transform="translate({x} {y}) scale({s})">'
            f'<rect x="1" y="6" width="13" height="9" rx="1" fill="{c}"/>'
            f'<path d="M14 9h4l3 3v3h-7z" fill="{c}"/><rect x="15.5" y="10" width="2.5" height="2" fill="#cfe3ff"/>'
            '<circle cx="5" cy="16" r="2.2" fill="#222"/><circle cx="17" cy="16" r="2.2" fill="#222"/></g>')


def g_cross(c="#d83a2e", x=16, y=16, r=5):
    return (f'<circle cx="{x}" cy="{y}" r="{r}" fill="{c}"/>'
            f'<path d="M{x - r / 2} {y - r / 2}l{r} {r}M{x + r / 2} {y - r / 2}l{-r} {r}" stroke="#fff" '
            'stroke-width="1.6"/>')


def g_printer(c="#5b6470", paper=1.0):
    h = 4 + 8 * paper
    return (f'<rect x="6" y="2" width="12" height="6" fill="#fff" stroke="#888" stroke-width="0.8"/>'
            f'<rect x="2" y="8" width="20" height="9" rx="2" fill="{c}"/>'
            f'<circle cx="18.5" cy="11" r="1" fill="#7dff7d"/>'
            f'<rect x="6" y="14" width="12" height="{h:.1f}" fill="#fff" stroke="#888" stroke-width="0.8"/>'
            + "".join(f'<rect x="8" y="{16 + 2.2 * i:.1f}" width="8" height="0.9" fill="#99a"/>'
                      for i in range(int(paper * 3.9))))


def g_indicator(c="#2d3540"):
    return (f'<rect x="1" y="5" width="22" height="14" rx="2" fill="{c}"/>'
            '<rect x="3" y="7" width="18" height="7" fill="#0b140b"/>'
            + text(12, 13.3, "888", 6.5, "#45ff5a")
            + '<circle cx="6" cy="16.5" r="1" fill="#ccc"/><circle cx="10" cy="16.5" r="1" fill="#ccc"/>'
            '<circle cx="14" cy="16.5" r="1" fill="#ccc"/><circle cx="18" cy="16.5" r="1" fill="#ccc"/>')


def g_magnifier(cx=15, cy=13, c="#333", glass="#bfe0ff"):
    a = math.radians(45)
    x2, y2 = cx + 5 * math.cos(a), cy + 5 * math.sin(a)
    return (f'<circle cx="{cx}" cy="{cy}" r="5" fill="{glass}" fill-opacity="0.7" stroke="{c}" stroke-width="2"/>'
            f'<path d="M{x2:.1f} {y2:.1f}l4.5 4.5" stroke="{c}" stroke-width="3" stroke-linecap="round"/>')


def g_arrow(x, y, direction, c):
    # a fat arrow inside a 10x10 box at (x, y)
    paths = {
        "right": "M0 3h5V0l5 5-5 5V7H0z",
        "left": "M10 3H5V0L0 5l5 5V7h5z",
        "down": "M3 0h4v5h3l-5 5-5-5h3z",
        "up": "M3 10h4V5h3L5 0 0 5h3z",
    }
    return f'<path transform="translate({x} {y})" d="{paths[direction]}" fill="{c}"/>'


def g_bars(colours=("#3b82c4", "#e0a030", "#4caf50")):
    return ('<path d="M3 21h19" stroke="#555" stroke-width="1.2"/>'
            f'<rect x="5" y="11" width="4" height="10" fill="{colours[0]}"/>'
            f'<rect x="11" y="6" width="4" height="15" fill="{colours[1]}"/>'
            f'<rect x="17" y="14" width="4" height="7" fill="{colours[2]}"/>')


def g_gear(cx, cy, r, c="#666"):
    teeth = "".join(
        f'<rect x="{cx - r * 0.22:.2f}" y="{cy - r * 1.35:.2f}" width="{r * 0.44:.2f}" height="{r * 0.6:.2f}" '
        f'fill="{c}" transform="rotate({i * 45} {cx} {cy})"/>' for i in range(8))
    return (teeth + f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{c}"/>'
            f'<circle cx="{cx}" cy="{cy}" r="{r * 0.4:.2f}" fill="#fff"/>')


def g_bolt(c="#f2b705"):
    return f'<path d="M13 2L5 13h6l-2 9 9-12h-6l2-8z" fill="{c}" stroke="#a07800" stroke-width="0.6"/>'


PAGES = {
    "veritabani": g_database(),
    "operatorler": g_person(9, "#7d93b8", 0.85) + g_person(14, "#3d5f95"),
    "baslik": g_document() + '<rect x="7" y="5" width="9" height="3" fill="#3a78c2"/>' + g_lines(11, 3),
    "yoneticiSifresi": g_key(),
    "siradakiFisNo": g_ticket() + text(12, 16, "#", 9, "#9a5b00"),
    "tartiIptal": g_scale() + g_truck("#6b7f99", 0, -2, 0.7) + g_cross(),
    "tartiKacirma": g_scale() + g_truck("#6b7f99", 0, -2, 0.7)
    + '<circle cx="18" cy="7" r="5" fill="#e8a317"/>' + text(18, 10, "!", 8),
    "yazici": g_printer(),
    "indikator": g_indicator(),
    "indikatorArama": g_indicator() + g_magnifier(16, 14, "#222"),
    "girisFisFormat": g_ticket() + g_lines(8, 3, "#b09050") + g_arrow(13, 12, "right", "#2e9d3a"),
    "cikisFisFormat": g_ticket() + g_lines(8, 3, "#b09050") + g_arrow(13, 12, "left", "#c9372c"),
    "fisFormat": g_document() + text(12, 17, "{x}", 7, "#3a78c2"),
    "importExport": g_arrow(2, 3, "right", "#2e9d3a") + g_arrow(12, 11, "left", "#3a78c2")
    + '<rect x="13" y="2" width="9" height="10" fill="none" stroke="#777"/>'
    '<rect x="2" y="12" width="9" height="10" fill="none" stroke="#777"/>',
    "genelRaporlar": g_bars(),
    "cabukRaporlar": g_bars(("#9bb7d6", "#e9c98b", "#a6d4a8")) + g_bolt(),
    "uzmanRapor": g_bars() + g_gear(17, 7, 3.6, "#555"),
}


def page_icons():
    for name, body in PAGES.items():
        add(name, 24, 24, svg(24, 24, body))
        # The heading picture: the same drawing on a soft tile.
        tile = '<rect x="0.5" y="0.5" width="23" height="23" rx="4" fill="#e8f0fa" stroke="#a9bfd9"/>'
        add(name + "_t", 24, 24, svg(24, 24, tile + f'<g transform="translate(2 2) scale(0.833)">{body}</g>'))
    add("kaydet", 24, 24, svg(24, 24,
        '<path d="M3 3h15l3 3v15H3z" fill="#2f5fa0"/><rect x="6" y="3" width="10" height="6" fill="#dfe8f5"/>'
        '<rect x="13" y="4" width="2" height="4" fill="#2f5fa0"/><rect x="6" y="13" width="12" height="8" '
        'fill="#fff"/>' + g_lines(15, 2, "#99a")))
    add("sifirla", 24, 24, svg(24, 24,
        '<rect x="1" y="1" width="22" height="22" rx="4" fill="#2f6db5"/>' + text(12, 18, "0", 15)
        + '<path d="M2 12l4-3v6zM22 12l-4-3v6z" fill="#ffd34d"/>'))
    add("dara_al", 24, 24, svg(24, 24,
        '<rect x="1" y="1" width="22" height="22" rx="4" fill="#2e8b3a"/>' + text(10, 18, "T", 15)
        + '<path d="M17 5h3v7h2.5l-4 5-4-5H17z" fill="#ffd34d"/>'))
    add("dara_sil", 24, 24, svg(24, 24,
        '<rect x="1" y="1" width="22" height="22" rx="4" fill="#b03a2e"/>' + text(10, 18, "T", 15)
        + '<path d="M15 5l6 6M21 5l-6 6" stroke="#ffd34d" stroke-width="2.2"/>'))


# ---------------------------------------------------------------- animations

def animations():
    for i in range(1, 9):
        paper = i / 8
        body = f'<g transform="scale(2)">{g_printer("#4d5763", paper)}</g>'
        dots = "".join(f'<circle cx="{36 + 4 * k}" cy="5" r="1.6" fill="{"#2e9d3a" if k < (i % 4) else "#ccc"}"/>'
                       for k in range(3))
        add(f"printing_{i}", 48, 48, svg(48, 48, body + dots))
    for i in range(1, 9):
        a = math.radians((i - 1) * 45 - 90)
        cx, cy = 24 + 9 * math.cos(a), 22 + 7 * math.sin(a)
        body = (f'<g transform="translate(0 6) scale(2)">{g_indicator()}</g>'
                f'<g transform="translate({cx - 15 * 1.2:.1f} {cy - 13 * 1.2:.1f}) scale(1.2)">'
                f'{g_magnifier(15, 13, "#1b1b1b")}</g>')
        add(f"indikatorArama_{i}", 48, 48, svg(48, 48, body))
    for i in range(1, 9):
        s = 1.0 + 0.35 * math.sin(math.pi * (i - 1) / 4)
        body = (f'<g transform="translate(24 24) scale({1.6 * s:.2f}) translate(-12 -12)">'
                f'{g_magnifier(11, 11, "#1b1b1b")}</g>')
        add(f"buyutec_{i}", 48, 48, svg(48, 48, body))


# ---------------------------------------------------------------- dialog pictures

def round_badge(c, mark, dark):
    return (f'<circle cx="24" cy="24" r="21" fill="{c}" stroke="{dark}" stroke-width="2"/>'
            + text(24, 34, mark, 30))


def big(body, extra=""):
    return svg(48, 48, f'<g transform="scale(2)">{body}</g>' + extra)


def logo_mark(size):
    # The program's mark: a truck on a weighbridge platform on a blue tile.
    s = size / 24
    return svg(size, size, f'<g transform="scale({s:.4f})">'
               '<rect x="0.5" y="0.5" width="23" height="23" rx="5" fill="#1f5fa8"/>'
               + g_truck("#ffffff", 1.5, 1, 0.9)
               + '<rect x="2" y="18" width="20" height="3" rx="1" fill="#ffd34d"/></g>')


def dialog_pictures():
    add("error", 48, 48, svg(48, 48,
        '<circle cx="24" cy="24" r="21" fill="#d93025" stroke="#a1221a" stroke-width="2"/>'
        '<path d="M15 15l18 18M33 15L15 33" stroke="#fff" stroke-width="5" stroke-linecap="round"/>'))
    add("info", 48, 48, svg(48, 48,
        '<circle cx="24" cy="24" r="21" fill="#2f74c0" stroke="#1d4f86" stroke-width="2"/>'
        '<circle cx="24" cy="13" r="3.2" fill="#fff"/><rect x="21" y="19" width="6" height="17" rx="2" fill="#fff"/>'))
    add("warning", 48, 48, svg(48, 48,
        '<path d="M24 3L46 43H2z" fill="#f5b700" stroke="#a77d00" stroke-width="2" stroke-linejoin="round"/>'
        '<rect x="21.5" y="15" width="5" height="16" rx="2" fill="#222"/><circle cx="24" cy="37" r="3" fill="#222"/>'))
    add("question", 48, 48, svg(48, 48, round_badge("#2f74c0", "?", "#1d4f86")))
    add("degisken", 48, 48, big(g_document(), text(24, 36, "{x}", 14, "#3a78c2")))
    add("fisFormat_48x48", 48, 48, big(g_ticket() + g_lines(8, 3, "#b09050")))
    add("secenekler_import", 48, 48, big(g_gear(10, 10, 6, "#6b7480"), g_arrow(24, 26, "down", "#2e9d3a")
                                         .replace('translate(24 26)', 'translate(26 24) scale(1.8)')))
    add("veritabani_import", 48, 48, big(g_database(), g_arrow(26, 24, "down", "#2e9d3a")
                                         .replace('translate(26 24)', 'translate(28 26) scale(1.8)')))
    add("indikator_degistir", 48, 48, big(g_indicator(),
        '<path d="M30 44l3-9 12-12 6 6-12 12z" fill="#e0a030" stroke="#7a5200" stroke-width="1"/>'))
    add("operator_ekle", 48, 48, big(g_person(11, "#3d5f95"),
        '<circle cx="38" cy="36" r="9" fill="#2e9d3a"/><path d="M38 31v10M33 36h10" stroke="#fff" '
        'stroke-width="3"/>'))
    add("tartiKacirmaBilgisi", 48, 48, big(g_scale() + g_truck("#6b7f99", 0, -1, 0.8),
        '<circle cx="37" cy="12" r="9" fill="#2f74c0"/>' + text(37, 17, "i", 14)))
    add("icon", 48, 48, logo_mark(48))
    add("zozereicon_48", 48, 48, logo_mark(48))
    add("sifre_48x48", 48, 48, svg(48, 48,
        '<path d="M14 22v-7a10 10 0 0 1 20 0v7" fill="none" stroke="#777" stroke-width="4"/>'
        '<rect x="8" y="21" width="32" height="24" rx="4" fill="#d9a521" stroke="#8a6400" stroke-width="1.5"/>'
        '<circle cx="24" cy="31" r="3.5" fill="#5a3f00"/><rect x="22.5" y="32" width="3" height="7" fill="#5a3f00"/>'))


# ---------------------------------------------------------------- operator window

def weigh_button(mark, c):
    return svg(40, 40, '<rect x="1" y="1" width="38" height="38" rx="6" fill="#eef3f9" stroke="#9ab" />'
               + f'<g transform="translate(1 3) scale(1.5)">{g_scale("#666")}{g_truck(c, 0, -1, 0.85)}</g>'
               + f'<circle cx="31" cy="9" r="7.5" fill="{c}"/>' + text(31, 13.5, mark, 12))


def lamp(label, c):
    return svg(40, 15, f'<rect x="0.5" y="0.5" width="39" height="14" rx="7" fill="#111" stroke="#444"/>'
               f'<circle cx="7.5" cy="7.5" r="4.5" fill="{c}"/>' + text(24, 11.3, label, 9, "#e8e8e8"))


def operator_window():
    add("birinci_tarti", 40, 40, weigh_button("1", "#2e7dd1"))
    add("ikinci_tarti", 40, 40, weigh_button("2", "#2e9d3a"))
    add("sabit_darali_tarti", 40, 40, weigh_button("S", "#c77a12"))
    add("manuel_tarti", 40, 40, weigh_button("M", "#8a4fbf"))
    add("net", 40, 15, lamp("NET", "#ffcc33"))
    add("sifir", 40, 15, lamp("&gt;0&lt;", "#33dd55"))
    add("durgunluk", 40, 15, lamp("~", "#33aaff"))
    add("testModu", 10, 20, svg(10, 20, '<rect width="10" height="20" rx="2" fill="#e07b00"/>'
                                + text(5, 14.5, "T", 11)))
    add("asagi_ok", 20, 20, svg(20, 20, '<path d="M3 6h14l-7 9z" fill="#333"/>'))
    add("logo_kucuk", 46, 20, svg(46, 20, '<rect width="46" height="20" rx="3" fill="#1f5fa8"/>'
                                  + text(23, 14.5, "FEXA", 12.5, "#ffffff")
                                  + '<rect x="4" y="16.5" width="38" height="1.5" fill="#ffd34d"/>'))


# ---------------------------------------------------------------- logos and program pictures

def wizard(h):
    return svg(120, h, '<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1">'
               '<stop offset="0" stop-color="#2a6fbf"/><stop offset="1" stop-color="#0d2f5c"/></linearGradient></defs>'
               f'<rect width="120" height="{h}" fill="url(#g)"/>'
               + text(60, 34, "FEXA", 24, "#ffffff")
               + text(60, 52, "zozere", 13, "#ffd34d", "normal")
               + f'<g transform="translate(12 {h - 95}) scale(4)">{g_scale("#cfd8e3")}{g_truck("#ffffff", 0, -1, 1)}</g>'
               + f'<path d="M20 {h - 20}h80" stroke="#ffd34d" stroke-width="2"/>')


def logos():
    add("logo_buyuk", 150, 64, svg(150, 64,
        '<rect width="150" height="64" rx="6" fill="#1f5fa8"/>'
        '<g transform="translate(6 8) scale(1.9)">' + g_scale("#ffd34d") + g_truck("#ffffff", 0, -1, 0.9) + '</g>'
        + text(100, 34, "FEXA", 26, "#ffffff")
        + text(100, 52, "zozere", 13, "#ffd34d", "normal")))
    add("zozereicon_16", 16, 16, logo_mark(16))
    add("sihirbaz", 120, 201, wizard(201))
    add("zozereicon_32", 32, 32, logo_mark(32))
    add("install", 32, 32, svg(32, 32,
        '<path d="M4 14h24v15H4z" fill="#c9a46a" stroke="#7a5a2a"/><path d="M4 14l4-6h16l4 6" fill="#e0c18e" '
        'stroke="#7a5a2a"/><path d="M13 1h6v7h4l-7 8-7-8h4z" fill="#2e9d3a"/>'))
    add("uninstall", 32, 32, svg(32, 32,
        '<path d="M4 14h24v15H4z" fill="#c9a46a" stroke="#7a5a2a"/><path d="M4 14l4-6h16l4 6" fill="#e0c18e" '
        'stroke="#7a5a2a"/><path d="M10 2l12 12M22 2L10 14" stroke="#c9372c" stroke-width="3"/>'))
    add("uncheck", 16, 16, svg(16, 16, '<rect x="1.5" y="1.5" width="13" height="13" rx="2" fill="#fff" '
                               'stroke="#667" stroke-width="1.2"/>'))
    add("sihirbaz_standart", 120, 200, wizard(200))


def main():
    seven_segments()
    animations()
    page_icons()
    dialog_pictures()
    operator_window()
    logos()
    os.makedirs(OUT, exist_ok=True)
    names = set()
    with open(os.path.join(HERE, "pictures.txt"), "w") as listing:
        for name, w, h, body in pictures:
            assert name not in names, name
            names.add(name)
            content = body if body.startswith("<svg") else svg(w, h, body)
            with open(os.path.join(OUT, name + ".svg"), "w") as f:
                f.write(content)
            listing.write(f"{name} {w} {h}\n")
    print(f"{len(pictures)} pictures")


if __name__ == "__main__":
    main()
