"""Mesh recipes of content/models.json and the scenery each city stands among.

A recipe is a list of parts in a box whose foot is at y = 0 and whose front faces +z; the
renderer stretches the box to each copy's size (docs/recipes.md). "x" and "z" are fractions
of the width and depth (-0.5 .. 0.5); a height is a fraction of the box's height, or "f+U"
(U units over the foot) or "t-U" (U units under the top), so windows and roofs keep their
size on a tall building. Colours name slots that the recipe's "colors" fill and that a
material ("clean", "burnt", "light", "gold") changes.
"""

import math

MATERIALS = {
    # Before the fire: the building stands empty, its colours faded, its windows dark.
    "clean": {"fade": 0.45, "slots": {"window": "#5D6D7E", "glass": "#6E7F8F", "neon": "#8A8F96"}},
    # Burning: soot over everything, the windows glowing with the fire inside.
    "burnt": {"soot": 0.8, "slots": {"window": "#FF8A2A", "glass": "#FF7A1A", "awning": "#3B302B", "neon": "#2B2522"}},
    # Restored and in business: every window lit.
    "light": {"slots": {"window": "#FFF08A", "glass": "#FFE9A8", "neon": "#FF4FA3"}},
    "gold": {"slots": {"body": "#FFC21A", "panel": "#E0A100", "trim": "#FFF59D", "ladder": "#FFF8E1"}},
}


def box(x=None, y=None, z=None, color="wall", **extra):
    p = {"shape": "box", "color": color}
    if x: p["x"] = list(x)
    if y: p["y"] = list(y)
    if z: p["z"] = list(z)
    p.update(extra)
    return p


def part(shape, x=None, y=None, z=None, color="wall", **extra):
    p = box(x, y, z, color, **extra)
    p["shape"] = shape
    return p


def windows(y, faces="all", spacing=(1.2, 1.3), pane=(0.6, 0.62), door=False, color="window", frame="trim"):
    p = {"shape": "windows", "faces": faces, "y": list(y), "spacing": list(spacing), "pane": list(pane),
         "door": door, "color": color}
    if frame:
        p["frame"] = frame
    return p


def shop_front(awning=True, stripes=7, sign=(-0.3, 0.3)):
    """A ground floor shop: a glass front with a door, a striped awning and a sign board."""
    parts = [
        box((-0.42, 0.42), ("f+0.25", "f+1.75"), (0.49, 0.515), "glass"),
        box((-0.08, 0.08), ("f+0", "f+1.9"), (0.5, 0.52), "door"),
        windows(("f+0.4", "f+2.2"), faces="sides", spacing=(1.4, 1.8)),
    ]
    if awning:
        parts.append({"shape": "awning", "x": [-0.46, 0.46], "y": ["f+2.0", "f+2.5"], "depth": 1.1,
                      "stripes": stripes, "color": "awning", "color2": "awning2"})
    parts.append(part("sign", (sign[0], sign[1]), ("f+2.65", "f+3.55"), (0.4, 0.5), "signboard"))
    return parts


def flat_roof(top="roof"):
    return [box((-0.52, 0.52), ("t-0.35", "t"), (-0.52, 0.52), top),
            box((-0.44, 0.44), ("t-0.05", "t+0.05"), (-0.44, 0.44), "roof2")]


def body(top="t-0.35"):
    return box(None, (0, top), None, "wall")


def upper_windows(top="t-0.7", spacing=(1.2, 1.3), pane=(0.6, 0.62)):
    return windows(("f+3.8", top), spacing=spacing, pane=pane)


def gable(overhang=0.54, height=1.8, ridge="x", color="roof"):
    return part("gable", (-overhang, overhang), ("t-%g" % height, "t"), (-overhang, overhang), color, ridge=ridge, ends="wall")


def palette(wall, roof, awning, awning2="#FFFFFF", signboard="#FFFFFF", **more):
    c = {"wall": wall, "roof": roof, "roof2": shade(roof, 0.85), "awning": awning, "awning2": awning2,
         "signboard": signboard, "window": "#4A5568", "glass": "#5E7387", "door": "#6B4F3A", "trim": "#F4EEE2"}
    c.update(more)
    return c


def shade(hex_colour, k):
    v = int(hex_colour[1:], 16)
    r, g, b = (v >> 16) & 255, (v >> 8) & 255, v & 255
    return "#%02X%02X%02X" % (int(r * k), int(g * k), int(b * k))


def building_recipes():
    R = {}
    # Grocery: green awning, crates of fruit out front.
    R["grocery"] = {"colors": palette("#F3E1B6", "#6D8F3B", "#43A047", crate="#A1724A", fruit="#E53935", fruit2="#FDD835"),
                    "parts": [body(), upper_windows()] + flat_roof() + shop_front() + [
                        box((-0.44, -0.2), ("f+0", "f+0.5"), (0.55, 0.7), "crate"),
                        box((-0.42, -0.22), ("f+0.5", "f+0.7"), (0.57, 0.68), "fruit"),
                        box((0.2, 0.44), ("f+0", "f+0.5"), (0.55, 0.7), "crate"),
                        box((0.22, 0.42), ("f+0.5", "f+0.7"), (0.57, 0.68), "fruit2")]}
    # Restaurant: red awning, a chimney and tables with parasols.
    R["restaurant"] = {"colors": palette("#F4D3C4", "#8E3B2E", "#C62828", chimney="#7B5B4C", table="#FFFFFF", parasol="#FF7043"),
                       "parts": [body("t-1.8"), upper_windows("t-2.1"), gable()] + shop_front() + [
                           box((0.22, 0.34), ("t-1.2", "t+0.6"), (-0.2, 0.0), "chimney"),
                           part("cylinder", (-0.47, -0.35), ("f+0", "f+0.7"), (0.62, 0.74), "table"),
                           part("cone", (-0.53, -0.29), ("f+1.2", "f+1.6"), (0.56, 0.8), "parasol"),
                           part("cylinder", (-0.415, -0.405), ("f+0.7", "f+1.2"), (0.675, 0.685), "table")]}
    # Hospital: white with a red cross and a helipad on the roof.
    R["hospital"] = {"colors": palette("#F7F9FB", "#B0BEC5", "#E53935", signboard="#FFFFFF", cross="#E53935", pad="#455A64", padmark="#FFFFFF"),
                     "parts": [body(), windows(("f+0.4", "t-0.7"), spacing=(1.1, 1.2), door=True)] + flat_roof() + [
                         box((-0.06, 0.06), ("t-1.9", "t-0.6"), (0.5, 0.53), "cross"),
                         box((-0.2, 0.2), ("t-1.4", "t-1.1"), (0.5, 0.53), "cross"),
                         part("cylinder", (-0.3, 0.3), ("t", "t+0.08"), (-0.3, 0.3), "pad", sides=12),
                         box((-0.12, 0.12), ("t+0.08", "t+0.1"), (-0.03, 0.03), "padmark"),
                         box((-0.12, -0.07), ("t+0.08", "t+0.1"), (-0.2, 0.2), "padmark"),
                         box((0.07, 0.12), ("t+0.08", "t+0.1"), (-0.2, 0.2), "padmark")]}
    # Bakery: cream walls, pink and white awning, a chimney with a warm glow.
    R["bakery"] = {"colors": palette("#F8E4C8", "#B5533C", "#F06292", chimney="#8D6E63"),
                   "parts": [body("t-1.6"), upper_windows("t-1.9"), gable(height=1.6)] + shop_front() + [
                       box((-0.34, -0.22), ("t-1.0", "t+0.7"), (-0.15, 0.05), "chimney")]}
    # Fast food: bold red and yellow with a big sign on the roof.
    R["food"] = {"colors": palette("#FFCA28", "#D32F2F", "#D32F2F", "#FFEB3B", signboard="#D32F2F", pole="#616161"),
                 "parts": [body(), upper_windows()] + flat_roof() + shop_front(stripes=5) + [
                     box((-0.03, 0.03), ("t", "t+1.0"), (-0.03, 0.03), "pole"),
                     part("sign", (-0.32, 0.32), ("t+0.9", "t+2.6"), (-0.06, 0.04), "signboard")]}
    # Supermarket: wide and flat, a blue band along the top and a long glass front.
    R["supermarket"] = {"colors": palette("#ECEFF1", "#90A4AE", "#1E88E5", band="#1E88E5", signboard="#FFFFFF", cart="#B0BEC5"),
                        "parts": [body(), upper_windows()] + flat_roof() + [
                            box((-0.47, 0.47), ("f+0.2", "f+2.2"), (0.49, 0.515), "glass"),
                            box((-0.1, 0.1), ("f+0", "f+2.1"), (0.5, 0.525), "door"),
                            box((-0.505, 0.505), ("f+2.4", "f+3.2"), (-0.505, 0.505), "band"),
                            part("sign", (-0.25, 0.25), ("f+2.3", "f+3.3"), (0.45, 0.51), "signboard"),
                            box((0.3, 0.42), ("f+0", "f+0.6"), (0.56, 0.66), "cart")]}
    # Jeweller: deep purple with gold trim and columns.
    R["jewelery"] = {"colors": palette("#6A1B9A", "#4A148C", "#FFD54F", "#6A1B9A", signboard="#FFD54F", trim="#FFD54F", column="#F3E5F5"),
                     "parts": [body(), upper_windows()] + flat_roof("trim") + shop_front(stripes=9) + [
                         part("cylinder", (-0.5, -0.44), ("f+0", "f+2.4"), (0.5, 0.58), "column"),
                         part("cylinder", (0.44, 0.5), ("f+0", "f+2.4"), (0.5, 0.58), "column")]}
    # Café and drinks: warm brown, a striped awning, a cup sign on the roof.
    R["beverage"] = {"colors": palette("#A1887F", "#5D4037", "#8D6E63", "#FFF3E0", signboard="#FFF3E0", cup="#FFFFFF"),
                     "parts": [body(), upper_windows()] + flat_roof() + shop_front() + [
                         part("cylinder", (-0.12, 0.12), ("t", "t+1.2"), (-0.1, 0.1), "cup", sides=10),
                         part("cylinder", (0.1, 0.18), ("t+0.3", "t+0.9"), (-0.03, 0.03), "cup", axis="z")]}
    # Library: pale stone, columns and a pediment over steps.
    R["library"] = {"colors": palette("#D7CCC8", "#8D6E63", "#8D6E63", signboard="#5D4037", column="#F5F5F5", steps="#BDBDBD"),
                    "parts": [body("t-1.4"), windows(("f+0.6", "t-1.8"), spacing=(1.0, 1.6), pane=(0.5, 1.0), door=True),
                              gable(0.56, 1.4, "x", "roof")] + [
                        box((-0.45, 0.45), ("f+0", "f+0.3"), (0.5, 0.64), "steps"),
                        part("cylinder", (-0.4, -0.33), ("f+0.3", "t-1.4"), (0.55, 0.62), "column"),
                        part("cylinder", (-0.18, -0.11), ("f+0.3", "t-1.4"), (0.55, 0.62), "column"),
                        part("cylinder", (0.11, 0.18), ("f+0.3", "t-1.4"), (0.55, 0.62), "column"),
                        part("cylinder", (0.33, 0.4), ("f+0.3", "t-1.4"), (0.55, 0.62), "column"),
                        part("sign", (-0.2, 0.2), ("t-1.35", "t-0.45"), (0.4, 0.55), "signboard")]}
    # Hotel: tall, rows of windows, a canopy over the door and a sign on the roof.
    R["hotel"] = {"colors": palette("#5C6BC0", "#283593", "#C5CAE9", signboard="#FFD54F", canopy="#FFD54F", pole="#424242"),
                  "parts": [body(), windows(("f+2.6", "t-0.6"), spacing=(1.0, 1.1), pane=(0.55, 0.6))] + flat_roof() + [
                      box((-0.42, 0.42), ("f+0.25", "f+1.8"), (0.49, 0.515), "glass"),
                      box((-0.2, 0.2), ("f+2.0", "f+2.25"), (0.5, 0.75), "canopy"),
                      box((-0.19, -0.17), ("f+0", "f+2.0"), (0.72, 0.74), "pole"),
                      box((0.17, 0.19), ("f+0", "f+2.0"), (0.72, 0.74), "pole"),
                      part("sign", (-0.3, 0.3), ("t+0.1", "t+1.5"), (-0.06, 0.04), "signboard")]}
    # Hair salon: pink with a red and white striped pole by the door.
    R["hairsalon"] = {"colors": palette("#F8BBD0", "#AD1457", "#EC407A", poleRed="#E53935", poleWhite="#FFFFFF", cap="#B0BEC5"),
                      "parts": [body(), upper_windows()] + flat_roof() + shop_front() + [
                          part("cylinder", (0.44, 0.5), ("f+0.6", "f+1.0"), (0.52, 0.58), "poleRed"),
                          part("cylinder", (0.44, 0.5), ("f+1.0", "f+1.4"), (0.52, 0.58), "poleWhite"),
                          part("cylinder", (0.44, 0.5), ("f+1.4", "f+1.8"), (0.52, 0.58), "poleRed"),
                          part("ball", (0.43, 0.51), ("f+1.8", "f+2.1"), (0.51, 0.59), "cap")]}
    # Cosmetics: soft lilac with a round sign.
    R["cosmetic"] = {"colors": palette("#E1BEE7", "#7B1FA2", "#BA68C8", "#F3E5F5", signboard="#FFFFFF", neon="#FF4FA3"),
                     "parts": [body(), upper_windows()] + flat_roof() + shop_front(stripes=9) + [
                         box((-0.505, 0.505), ("t-0.6", "t-0.45"), (-0.505, 0.505), "neon")]}
    # Fashion: black trim, tall display windows, a mannequin in each.
    R["fashion"] = {"colors": palette("#FAFAFA", "#212121", "#212121", "#FAFAFA", signboard="#212121", trim="#212121", dummy="#F06292"),
                    "parts": [body(), upper_windows()] + flat_roof("trim") + shop_front(stripes=11) + [
                        part("cylinder", (-0.34, -0.28), ("f+0.3", "f+1.5"), (0.42, 0.47), "dummy"),
                        part("cylinder", (0.28, 0.34), ("f+0.3", "f+1.5"), (0.42, 0.47), "dummy")]}
    # Toy shop: bright blocks stacked on the roof.
    R["toystore"] = {"colors": palette("#81D4FA", "#0277BD", "#FFEB3B", "#F44336", block1="#F44336", block2="#FFEB3B", block3="#4CAF50", ball="#FF9800"),
                     "parts": [body(), upper_windows()] + flat_roof() + shop_front(stripes=6) + [
                         box((-0.35, -0.15), ("t", "t+0.9"), (-0.2, 0.05), "block1"),
                         box((-0.12, 0.08), ("t", "t+0.9"), (-0.15, 0.1), "block2"),
                         box((-0.25, -0.05), ("t+0.9", "t+1.8"), (-0.15, 0.08), "block3"),
                         part("ball", (0.15, 0.38), ("t", "t+1.3"), (-0.2, 0.05), "ball")]}
    # Pharmacy: white with a green cross.
    R["pharmacy"] = {"colors": palette("#F1F8E9", "#558B2F", "#7CB342", signboard="#FFFFFF", cross="#43A047"),
                     "parts": [body(), upper_windows()] + flat_roof() + shop_front() + [
                         box((0.39, 0.45), ("f+2.7", "f+3.7"), (0.5, 0.56), "cross"),
                         box((0.34, 0.5), ("f+3.05", "f+3.35"), (0.5, 0.56), "cross")]}
    # Bank: grey stone, a pediment on columns, gold lettering.
    R["bank"] = {"colors": palette("#CFD8DC", "#78909C", "#78909C", signboard="#FFD54F", column="#ECEFF1", steps="#B0BEC5"),
                 "parts": [body("t-1.3"), windows(("f+0.6", "t-1.7"), spacing=(1.3, 1.6), pane=(0.55, 1.0), door=True),
                           gable(0.56, 1.3, "x", "roof"),
                           box((-0.46, 0.46), ("f+0", "f+0.35"), (0.5, 0.66), "steps")] + [
                     part("cylinder", (x - 0.035, x + 0.035), ("f+0.35", "t-1.3"), (0.56, 0.63), "column", sides=8)
                     for x in (-0.38, -0.19, 0.0, 0.19, 0.38)] + [
                     part("sign", (-0.18, 0.18), ("t-1.25", "t-0.4"), (0.45, 0.56), "signboard")]}
    # Sports shop: blue, a big ball on the roof.
    R["sports"] = {"colors": palette("#42A5F5", "#0D47A1", "#FFFFFF", "#0D47A1", signboard="#FFFFFF", ball="#FF7043", seam="#212121"),
                   "parts": [body(), upper_windows()] + flat_roof() + shop_front(stripes=8) + [
                       part("ball", (-0.22, 0.22), ("t", "t+2.2"), (-0.2, 0.2), "ball"),
                       box((-0.225, 0.225), ("t+1.05", "t+1.15"), (-0.205, 0.205), "seam")]}
    # School: red brick, a gable roof, a clock tower and a flag.
    R["school"] = {"colors": palette("#C0503A", "#5D4037", "#8D6E63", signboard="#FFFFFF", clock="#FFFFFF", pole="#ECEFF1", flag="#1E88E5", tower="#B0442F"),
                   "parts": [body("t-1.6"), windows(("f+0.5", "t-1.9"), spacing=(1.1, 1.4), door=True), gable(height=1.6)] + [
                       box((-0.12, 0.12), ("t-2", "t+1.2"), (-0.1, 0.12), "tower"),
                       part("pyramid", (-0.15, 0.15), ("t+1.2", "t+2.2"), (-0.13, 0.15), "roof"),
                       part("cylinder", (-0.08, 0.08), ("t-0.2", "t+0.8"), (0.12, 0.14), "clock", axis="z", sides=12),
                       box((0.44, 0.46), ("f+0", "t+1.5"), (0.6, 0.62), "pole"),
                       box((0.46, 0.62), ("t+0.8", "t+1.4"), (0.605, 0.615), "flag"),
                       part("sign", (-0.25, 0.25), ("f+2.3", "f+3.2"), (0.4, 0.5), "signboard")]}
    return {"building/" + k: v for k, v in R.items()}


def wheels(xs=(-0.53, -0.4), zs=((0.22, 0.44), (-0.44, -0.22)), h=0.27):
    parts = []
    for z in zs:
        for x in (xs, (-xs[1], -xs[0])):
            parts.append(part("cylinder", x, (0, h), z, "tyre", axis="x", sides=10))
            hub = (x[0] - 0.005, x[1] + 0.005)
            parts.append(part("cylinder", hub, (h * 0.3, h * 0.7), (z[0] + 0.06, z[1] - 0.06), "hub", axis="x", sides=8))
    return parts


def vehicle_recipes():
    R = {}
    # Fire truck: cab with windscreen, body with lockers and a white band, a ladder on a
    # turntable, a light bar that flashes while it is out, and four wheels.
    rungs = [box((-0.16, 0.16), (0.84, 0.87), (z, z + 0.025), "ladder") for z in [-0.42 + 0.1 * i for i in range(8)]]
    R["truck"] = {"colors": {"body": "#E53935", "panel": "#B71C1C", "trim": "#FFFFFF", "glass": "#90CAF9", "tyre": "#212121",
                             "hub": "#BDBDBD", "ladder": "#CFD8DC", "chassis": "#37474F", "lamp": "#FFF8E1", "base": "#546E7A"},
                  "parts": [box((-0.46, 0.46), (0.1, 0.3), None, "chassis"),
                            box(None, (0.2, 0.95), (0.2, 0.5), "body"),
                            box((-0.42, 0.42), (0.56, 0.88), (0.49, 0.51), "glass"),
                            box((-0.505, 0.505), (0.58, 0.86), (0.27, 0.45), "glass"),
                            box(None, (0.2, 0.8), (-0.5, 0.19), "body"),
                            box((-0.506, 0.506), (0.28, 0.62), (-0.46, 0.14), "panel"),
                            box((-0.508, 0.508), (0.44, 0.49), (-0.5, 0.5), "trim"),
                            box((-0.4, -0.26), (0.26, 0.34), (0.5, 0.52), "lamp"),
                            box((0.26, 0.4), (0.26, 0.34), (0.5, 0.52), "lamp"),
                            box(None, (0.12, 0.22), (0.5, 0.54), "chassis"),
                            part("cylinder", (-0.18, 0.18), (0.8, 0.84), (-0.4, -0.22), "base", sides=10),
                            box((-0.2, -0.15), (0.84, 0.9), (-0.46, 0.38), "ladder"),
                            box((0.15, 0.2), (0.84, 0.9), (-0.46, 0.38), "ladder"),
                            box((-0.36, -0.02), (0.95, 1.02), (0.3, 0.4), "beaconA"),
                            box((0.02, 0.36), (0.95, 1.02), (0.3, 0.4), "beaconB")] + rungs + wheels()}
    # The bank's armoured van: green with a gold band and the cash sign on its roof.
    R["van/bank"] = {"colors": {"body": "#2E7D32", "trim": "#FFD54F", "glass": "#A5D6A7", "tyre": "#212121", "hub": "#BDBDBD",
                                "chassis": "#37474F", "signboard": "#FFD54F", "lamp": "#FFF8E1"},
                     "parts": [box((-0.46, 0.46), (0.1, 0.28), None, "chassis"),
                               box(None, (0.2, 0.9), (-0.5, 0.5), "body"),
                               box((-0.42, 0.42), (0.55, 0.82), (0.49, 0.51), "glass"),
                               box((-0.506, 0.506), (0.45, 0.52), (-0.5, 0.5), "trim"),
                               box((-0.38, -0.24), (0.26, 0.34), (0.5, 0.52), "lamp"),
                               box((0.24, 0.38), (0.26, 0.34), (0.5, 0.52), "lamp"),
                               part("sign", (-0.25, 0.25), (0.9, 1.25), (-0.1, 0.05), "signboard")] + wheels()}
    # The delivery van: white with a blue stripe.
    R["van/delivery"] = {"colors": {"body": "#FAFAFA", "trim": "#1E88E5", "glass": "#90CAF9", "tyre": "#212121", "hub": "#BDBDBD",
                                    "chassis": "#455A64", "lamp": "#FFF8E1"},
                         "parts": [box((-0.46, 0.46), (0.1, 0.28), None, "chassis"),
                                   box(None, (0.2, 0.95), (-0.5, 0.3), "body"),
                                   box(None, (0.2, 0.7), (0.3, 0.5), "body"),
                                   box((-0.42, 0.42), (0.55, 0.88), (0.3, 0.33), "glass"),
                                   box((-0.506, 0.506), (0.5, 0.58), (-0.5, 0.3), "trim"),
                                   box((-0.38, -0.24), (0.3, 0.38), (0.5, 0.52), "lamp"),
                                   box((0.24, 0.38), (0.3, 0.38), (0.5, 0.52), "lamp")] + wheels(zs=((0.2, 0.42), (-0.42, -0.2)))}
    # A parked car; content tints its body.
    R["car"] = {"colors": {"body": "#FFFFFF", "glass": "#B3E5FC", "tyre": "#212121", "hub": "#BDBDBD", "lamp": "#FFF8E1"},
                "parts": [box(None, (0.18, 0.5), None, "body"),
                          box((-0.44, 0.44), (0.5, 0.85), (-0.3, 0.2), "glass"),
                          box((-0.4, 0.4), (0.84, 0.9), (-0.28, 0.18), "body"),
                          box((-0.38, -0.22), (0.3, 0.4), (0.5, 0.52), "lamp"),
                          box((0.22, 0.38), (0.3, 0.4), (0.5, 0.52), "lamp")] + wheels(zs=((0.2, 0.4), (-0.4, -0.2)), h=0.32)}
    return R


def scenery_recipes():
    R = {}
    R["ground"] = {"colors": {"grass": "#FFFFFF"}, "parts": [box(None, (0, 1), None, "grass")]}
    R["tree"] = {"colors": {"bark": "#8D5A3B", "leaf": "#4CAF50", "leaf2": "#7CD67F"},
                 "parts": [part("cylinder", (-0.07, 0.07), (0, 0.4), (-0.07, 0.07), "bark", sides=6),
                           part("ball", (-0.5, 0.5), (0.3, 0.85), (-0.5, 0.5), "leaf"),
                           part("ball", (-0.33, 0.33), (0.6, 1.0), (-0.33, 0.33), "leaf2")]}
    R["tree/pine"] = {"colors": {"bark": "#6D4C41", "leaf": "#2E7D32", "leaf2": "#43A047"},
                      "parts": [part("cylinder", (-0.07, 0.07), (0, 0.25), (-0.07, 0.07), "bark", sides=6),
                                part("cone", (-0.5, 0.5), (0.2, 0.65), (-0.5, 0.5), "leaf", sides=8),
                                part("cone", (-0.36, 0.36), (0.5, 1.0), (-0.36, 0.36), "leaf2", sides=8)]}
    R["lamp"] = {"colors": {"pole": "#37474F", "lamp": "#B0BEC5"},
                 "parts": [part("cylinder", (-0.06, 0.06), (0, 0.92), (-0.06, 0.06), "pole", sides=6),
                           box((-0.04, 0.04), (0.9, 0.93), (-0.04, 0.4), "pole"),
                           box((-0.16, 0.16), (0.86, 0.92), (0.25, 0.5), "lamp")]}
    R["bush"] = {"colors": {"leaf": "#558B2F"}, "parts": [part("ball", None, (0, 1), None, "leaf")]}
    # The fire station: red brick hall with three garage doors, and its hose tower.
    R["station"] = {"colors": {"wall": "#C62828", "roof": "#5D4037", "roof2": "#4E342E", "door": "#ECEFF1", "doorline": "#B0BEC5",
                               "window": "#4A5568", "trim": "#FFFFFF", "signboard": "#FFFFFF"},
                    "parts": [body(), windows(("f+3.2", "t-0.4"), spacing=(1.4, 1.4))] + flat_roof() + [
                        box((x - 0.12, x + 0.12), ("f+0", "f+2.8"), (0.49, 0.51), "door") for x in (-0.3, 0.0, 0.3)] + [
                        box((x - 0.12, x + 0.12), ("f+1.0", "f+1.06"), (0.5, 0.515), "doorline") for x in (-0.3, 0.0, 0.3)] + [
                        box((-0.45, 0.45), ("f+2.95", "f+3.1"), (0.5, 0.53), "trim")]}
    R["station/tower"] = {"colors": {"wall": "#B71C1C", "roof": "#4E342E", "window": "#4A5568", "trim": "#FFFFFF"},
                          "parts": [body("t-1.2"), windows(("f+1", "t-1.4"), spacing=(1.0, 1.8), pane=(0.4, 0.8), frame=None),
                                    part("pyramid", (-0.6, 0.6), ("t-1.2", "t"), (-0.6, 0.6), "roof")]}
    # Harbor Bay: the sea, wooden piers and boats.
    R["water"] = {"colors": {"water": "#3FA7D6", "foam": "#B3E5FC"},
                  "parts": [box(None, (0, 1), None, "water")] + [
                      box((x, x + 0.06), (1.0, 1.2), (z, z + 0.004), "foam") for x, z in
                      [(-0.4, -0.3), (-0.1, -0.1), (0.2, 0.1), (0.3, -0.35), (-0.3, 0.25), (0.05, 0.38), (-0.2, 0.0), (0.36, 0.3)]]}
    R["sand"] = {"colors": {"sand": "#F3E5AB"}, "parts": [box(None, (0, 1), None, "sand")]}
    R["pier"] = {"colors": {"deck": "#A1887F", "post": "#6D4C41"},
                 "parts": [box(None, (0.7, 1.0), None, "deck")] + [
                     part("cylinder", (x - 0.06, x + 0.06), (0, 0.75), (z - 0.02, z + 0.02), "post", sides=6)
                     for x in (-0.42, 0.42) for z in (-0.45, -0.15, 0.15, 0.45)]}
    R["boat"] = {"colors": {"hull": "#FFFFFF", "stripe": "#1565C0", "cabin": "#ECEFF1", "glass": "#90CAF9", "mast": "#8D6E63", "sail": "#FFFDE7"},
                 "parts": [box((-0.45, 0.45), (0, 0.35), (-0.5, 0.3), "hull"),
                           part("pyramid", (-0.45, 0.45), (0, 0.35), (0.1, 0.5), "hull"),
                           box((-0.46, 0.46), (0.2, 0.26), (-0.5, 0.3), "stripe"),
                           box((-0.3, 0.3), (0.35, 0.55), (-0.35, 0.05), "cabin"),
                           box((-0.31, 0.31), (0.42, 0.5), (-0.2, 0.0), "glass"),
                           part("cylinder", (-0.03, 0.03), (0.35, 1.0), (0.05, 0.09), "mast", sides=5),
                           box((-0.01, 0.01), (0.45, 0.95), (-0.3, 0.05), "sail")]}
    # Downtown Heights: glass towers.
    R["tower"] = {"colors": {"wall": "#78909C", "roof": "#455A64", "roof2": "#37474F", "window": "#B3E5FC", "trim": "#546E7A", "antenna": "#CFD8DC"},
                  "parts": [body(), windows(("f+1", "t-0.6"), spacing=(0.9, 1.0), pane=(0.7, 0.7), frame=None)] + flat_roof() + [
                      part("cylinder", (-0.03, 0.03), ("t", "t+3"), (-0.03, 0.03), "antenna", sides=5)]}
    # Airport Quarter: runway, hangars and a parked plane.
    R["runway"] = {"colors": {"tarmac": "#455A64", "mark": "#FAFAFA"},
                   "parts": [box(None, (0, 1), None, "tarmac")] + [
                       box((-0.015, 0.015), (1, 1.3), (z, z + 0.05), "mark") for z in [-0.45 + 0.1 * i for i in range(10)]] + [
                       box((-0.45, -0.43), (1, 1.3), None, "mark"), box((0.43, 0.45), (1, 1.3), None, "mark")]}
    R["hangar"] = {"colors": {"wall": "#B0BEC5", "roof": "#78909C", "door": "#546E7A", "doorline": "#90A4AE"},
                   "parts": [box(None, (0, 0.55), None, "wall"),
                             part("cylinder", (-0.5, 0.5), (0.1, 1.0), (-0.5, 0.5), "roof", axis="z", sides=12),
                             box((-0.4, 0.4), (0, 0.52), (0.49, 0.52), "door")] + [
                             box((x, x + 0.01), (0, 0.52), (0.5, 0.525), "doorline") for x in (-0.2, 0.0, 0.2)]}
    R["plane"] = {"colors": {"body": "#FAFAFA", "wing": "#CFD8DC", "tail": "#E53935", "glass": "#263238"},
                  "parts": [part("cylinder", (-0.08, 0.08), (0.1, 0.3), (-0.5, 0.45), "body", axis="z", sides=10),
                            part("cone", (-0.08, 0.08), (0.1, 0.3), (0.45, 0.55), "body", axis="z", sides=10),
                            box((-0.5, 0.5), (0.17, 0.21), (-0.05, 0.12), "wing"),
                            box((-0.18, 0.18), (0.2, 0.23), (-0.5, -0.4), "wing"),
                            box((-0.01, 0.01), (0.25, 0.6), (-0.5, -0.38), "tail"),
                            box((-0.06, 0.06), (0.24, 0.28), (0.38, 0.44), "glass")]}
    return R


def models():
    meshes = {}
    meshes.update(building_recipes())
    meshes.update(vehicle_recipes())
    meshes.update(scenery_recipes())
    return {"materials": MATERIALS, "meshes": meshes}


def mesh_model(mesh, size=(1, 1, 1), material="", tint=None, shadow=False, sign=None, offset=None):
    fields = {"mesh": mesh, "size": list(size)}
    if offset:
        fields["offset"] = list(offset)
    if material:
        fields["material"] = material
    if tint:
        fields["tint"] = tint
    if shadow:
        fields["shadow"] = True
    if sign:
        fields["sign"] = sign
    return {"type": "MeshModel", "fields": fields}


def _hash(*values):
    h = 2166136261
    for v in values:
        for ch in repr(v).encode():
            h = ((h ^ ch) * 16777619) & 0xFFFFFFFF
    return h


def _distance_to_segment(px, pz, a, b):
    ax, az = a
    bx, bz = b
    dx, dz = bx - ax, bz - az
    L = dx * dx + dz * dz
    t = 0 if L == 0 else max(0.0, min(1.0, ((px - ax) * dx + (pz - az) * dz) / L))
    return math.hypot(px - (ax + dx * t), pz - (az + dz * t))


ROAD_HALF = 1.6 + 0.35  # the asphalt's half width on a 14-unit grid, and the pavement
CAR_TINTS = ["#E53935", "#1E88E5", "#FDD835", "#43A047", "#8E24AA", "#FB8C00", "#ECEFF1", "#546E7A"]


def scenery(ci, obj, segments, sites, station, half_w, half_h):
    """Trees, lamps, parked cars and the city's own landmarks, clear of roads and lots."""
    out = []
    lots = [(s["x"], s["z"], 6.0) for s in sites] + [(station["x"], station["z"], 8.0)]

    def clear(x, z, margin):
        if any(_distance_to_segment(x, z, a, b) < ROAD_HALF + margin for a, b in segments):
            return False
        return all(math.hypot(x - lx, z - lz) > r + margin for lx, lz, r in lots)

    # Landmarks first: they claim their ground before the trees.
    north = half_h + 6
    if ci == 1:  # Harbor Bay: the sea along the north shore, piers and boats.
        out.append(obj("Sea", [mesh_model("water", (half_w * 2 + 80, 0.06, 60))], pos=(0, -0.02, north + 30)))
        out.append(obj("Beach", [mesh_model("sand", (half_w * 2 + 80, 0.03, 4))], pos=(0, -0.01, north - 1.5)))
        for k, x in enumerate([-half_w + 6, 0.0, half_w - 6]):
            out.append(obj("Pier%d" % k, [mesh_model("pier", (3, 0.6, 14))], pos=(x, 0, north + 7)))
            out.append(obj("Boat%d" % k, [mesh_model("boat", (2.6, 3.5, 6), tint=None)], pos=(x + 3.6, 0, north + 9 + 2 * (k % 2)),
                           rot=(0, 160 + 25 * k, 0)))
        lots.append((0, north + 30, 1e9))  # nothing grows in the sea
    elif ci == 2:  # Downtown Heights: glass towers fill the open blocks.
        n = 0
        for gz in [z * 7.0 for z in range(-int(half_h / 7) - 2, int(half_h / 7) + 3)]:
            for gx in [x * 7.0 for x in range(-int(half_w / 7) - 2, int(half_w / 7) + 3)]:
                x, z = gx + 3.5, gz + 3.5
                if not clear(x, z, 2.8) or _hash(ci, gx, gz) % 3 == 0:
                    continue
                h = 12 + _hash("h", gx, gz) % 15
                tint = ["#FFFFFF", "#B3C6D6", "#D7CCC8", "#C5E1A5"][_hash("t", gx, gz) % 4]
                out.append(obj("Tower%d" % n, [mesh_model("tower", (4.6, h, 4.6), tint=tint)], pos=(x, 0, z)))
                lots.append((x, z, 3.3))
                n += 1
    elif ci == 3:  # Airport Quarter: a runway to the north, hangars and a plane.
        out.append(obj("Runway", [mesh_model("runway", (half_w * 2 + 60, 0.05, 12))], pos=(0, 0, north + 14)))
        for k, x in enumerate([-half_w + 8, -half_w + 22]):
            out.append(obj("Hangar%d" % k, [mesh_model("hangar", (12, 8, 10))], pos=(x, 0, north + 2), rot=(0, 180, 0)))
        out.append(obj("Plane", [mesh_model("plane", (16, 5, 16), shadow=True)], pos=(half_w - 10, 0, north + 14), rot=(0, 90, 0)))
        lots += [(0, north + 14, 1e9)]
    # Lamps along the streets, on alternate sides.
    n = 0
    for i, (a, b) in enumerate(segments):
        ax, az = a
        bx, bz = b
        L = math.hypot(bx - ax, bz - az)
        if L < 8:
            continue
        dx, dz = (bx - ax) / L, (bz - az) / L
        side = 1 if i % 2 == 0 else -1
        x, z = ax + dx * L / 2 - dz * (ROAD_HALF + 0.4) * side, az + dz * L / 2 + dx * (ROAD_HALF + 0.4) * side
        if not all(math.hypot(x - lx, z - lz) > r for lx, lz, r in lots):
            continue
        yaw = math.degrees(math.atan2(dz * side, -dx * side))
        out.append(obj("Lamp%d" % n, [mesh_model("lamp", (0.6, 4.2, 1.4))], pos=(x, 0, z), rot=(0, yaw, 0)))
        n += 1
        # A parked car on some streets, along the kerb.
        if _hash(ci, "car", i) % 3 == 0:
            cx, cz = ax + dx * L * 0.3 + dz * (ROAD_HALF - 0.9) * side, az + dz * L * 0.3 - dx * (ROAD_HALF - 0.9) * side
            tint = CAR_TINTS[_hash(ci, "tint", i) % len(CAR_TINTS)]
            out.append(obj("Car%d" % i, [mesh_model("car", (1.5, 1.3, 3.0), tint=tint, shadow=True)], pos=(cx, 0, cz),
                           rot=(0, math.degrees(math.atan2(dx, dz)), 0)))
    # Trees and bushes on the open grass, on a jittered grid.
    n = 0
    cell = 3.6
    for gi in range(int(-(half_w + 14) / cell), int((half_w + 14) / cell) + 1):
        for gj in range(int(-(half_h + 16) / cell), int((half_h + 40) / cell) + 1):
            h = _hash(ci, gi, gj)
            if h % 5 > 1:
                continue
            x = gi * cell + (h >> 8) % 100 / 100.0 * cell * 0.6
            z = gj * cell + (h >> 16) % 100 / 100.0 * cell * 0.6
            if not clear(x, z, 1.2):
                continue
            s = 1.0 + (h >> 24) % 100 / 100.0 * 0.6
            kind = "tree/pine" if (ci == 3 or (h >> 4) % 4 == 0) else "tree"
            if ci == 2 and (h >> 6) % 2:
                kind = "bush"
                out.append(obj("Bush%d" % n, [mesh_model(kind, (1.6 * s, 1.0 * s, 1.6 * s))], pos=(x, 0, z)))
            else:
                out.append(obj("Tree%d" % n, [mesh_model(kind, (2.4 * s, 3.6 * s, 2.4 * s))], pos=(x, 0, z)))
            n += 1
    return out
