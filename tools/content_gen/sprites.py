"""Sprite recipes (the front end draws them; see docs/recipes.md)."""
import copy
from .tables import CITY_INFO, CLASS_COLOR, COUNTRIES, HAIR, ROSTER, SKIN_TONES


def L(shape, **kw):
    d = {"shape": shape}
    d.update(kw)
    return d


def sprites():
    s = {}
    def button(name, top, bottom, edge):
        s[name] = dict(size=[160, 72], border=26, layers=[
            L("roundrect", radius=26, fill=top, gradient=bottom, outline=edge, outlineWidth=4),
            L("roundrect", rect=[8, 6, 144, 24], radius=12, fill="#FFFFFF", opacity=0.22)])
    button("ButtonRed", "#FF6B57", "#D9382B", "#8C1E16")
    button("ButtonGreen", "#7BD65B", "#3FA535", "#1F6B1C")
    button("ButtonBlue", "#5BB6FF", "#2F7FD6", "#1B4C8C")
    button("ButtonYellow", "#FFD95A", "#F2A900", "#9C6A00")
    button("ButtonGrey", "#C9D1DA", "#8E9AA6", "#59636E")
    s["ButtonRound"] = dict(size=128, layers=[L("circle", fill="#3B6EA8", gradient="#24476F", outline="#13273D", outlineWidth=6)])
    s["ButtonCall"] = dict(size=220, layers=[L("circle", fill="#FF5A36", gradient="#C4281A", outline="#7A140C", outlineWidth=8),
                                             L("ring", inset=14, thickness=10, fill="#FFFFFF", opacity=0.25)])
    s["ButtonClose"] = dict(size=84, layers=[L("circle", fill="#FF6B57", gradient="#D9382B", outline="#8C1E16", outlineWidth=4),
                                             L("glyph", text="✕", fill="#FFFFFF", size=46, bold=True)])
    s["ButtonPlus"] = dict(size=72, layers=[L("circle", fill="#5BB6FF", outline="#1B4C8C", outlineWidth=4),
                                            L("glyph", text="+", fill="#FFFFFF", size=48, bold=True)])
    s["ButtonMinus"] = dict(size=72, layers=[L("circle", fill="#5BB6FF", outline="#1B4C8C", outlineWidth=4),
                                             L("glyph", text="−", fill="#FFFFFF", size=48, bold=True)])
    s["PanelWindow"] = dict(size=[200, 200], border=40, layers=[
        L("roundrect", radius=40, fill="#FFF8EC", gradient="#F1E4CC", outline="#B98B4E", outlineWidth=8)])
    s["PanelWheel"] = dict(size=[200, 200], border=40, layers=[
        L("roundrect", radius=40, fill="#3A2A6B", gradient="#1E1540", outline="#F2A900", outlineWidth=8)])
    s["PanelHeader"] = dict(size=[200, 92], border=30, layers=[
        L("roundrect", radius=30, fill="#FF7A45", gradient="#E0482A", outline="#8C2A16", outlineWidth=5)])
    s["PanelRow"] = dict(size=[120, 70], border=20, layers=[L("roundrect", radius=20, fill="#FFFFFF", outline="#E0D2B8", outlineWidth=3)])
    s["PanelOffer"] = dict(size=[160, 200], border=30, layers=[L("roundrect", radius=30, fill="#FFFFFF", gradient="#EDE3FF", outline="#9B7BD6", outlineWidth=4)])
    s["PanelQuest"] = dict(size=[160, 160], border=30, layers=[L("roundrect", radius=30, fill="#2B2D42", opacity=0.85)])
    s["QuestRow"] = dict(size=[160, 86], border=24, layers=[L("roundrect", radius=24, fill="#3D405B", outline="#596080", outlineWidth=3)])
    s["TopBar"] = dict(size=[64, 128], border=[0, 0, 0, 40], layers=[L("rect", fill="#2B2D42", gradient="#1B1C2A", opacity=0.9)])
    s["Pill"] = dict(size=[120, 64], border=30, layers=[L("roundrect", radius=30, fill="#000000", opacity=0.35)])
    s["Ribbon"] = dict(size=[200, 64], border=28, layers=[L("roundrect", radius=28, fill="#FF7A45", gradient="#D9482A")])
    s["LabelBack"] = dict(size=[120, 80], border=24, layers=[L("roundrect", radius=24, fill="#2B2D42", opacity=0.85, outline="#FFFFFF", outlineWidth=3)])
    s["Bubble"] = dict(size=[160, 120], border=36, layers=[L("roundrect", radius=36, fill="#FFFFFF", outline="#2B2D42", outlineWidth=5)])
    s["CashBubble"] = dict(size=[110, 90], border=30, layers=[L("roundrect", radius=30, fill="#FFE066", gradient="#F2B600", outline="#8C6A00", outlineWidth=4)])
    s["BarBack"] = dict(size=[100, 24], border=12, layers=[L("roundrect", radius=12, fill="#1B1C2A", outline="#000000", outlineWidth=2)])
    s["BarBackVertical"] = dict(size=[40, 100], border=20, layers=[L("roundrect", radius=20, fill="#1B1C2A", opacity=0.7)])
    s["BarFill"] = dict(size=[100, 18], border=9, layers=[L("roundrect", radius=9, fill="#FFFFFF")])
    s["Ring"] = dict(size=128, layers=[L("ring", thickness=12, fill="#FFFFFF")])
    s["Knob"] = dict(size=48, layers=[L("circle", fill="#FFFFFF", outline="#2B2D42", outlineWidth=4)])
    s["BadgeRed"] = dict(size=[96, 96], border=30, layers=[L("roundrect", radius=30, fill="#E63946", outline="#FFFFFF", outlineWidth=4)])
    s["BadgeNew"] = dict(size=[64, 36], border=16, layers=[L("roundrect", radius=16, fill="#E63946"), L("glyph", text="NEW", fill="#FFFFFF", size=20, bold=True)])
    s["BadgeAuto"] = dict(size=[130, 40], border=18, layers=[L("roundrect", radius=18, fill="#2A9D8F")])
    s["Star"] = dict(size=64, layers=[L("star", points=5, fill="#FFD23F", outline="#B8860B", outlineWidth=3)])
    s["StarEmpty"] = dict(size=64, layers=[L("star", points=5, fill="#5C6784", opacity=0.5)])
    def icon(name, bg, glyph, fg="#FFFFFF", size=64, gsize=None):
        s[name] = dict(size=size, layers=[L("circle", fill=bg, outline="#000000", outlineWidth=2, opacity=1),
                                          L("glyph", text=glyph, fill=fg, size=gsize or int(size * 0.6), bold=True)])
    icon("IconCoin", "#3FA535", "$")
    # Gold is a coin and diamonds a gem: pictures, not letters.
    s["IconGold"] = dict(size=64, layers=[L("picture", name="coin")])
    s["IconDiamond"] = dict(size=64, layers=[L("picture", name="gem-stone")])
    icon("IconWheel", "#9B5DE5", "✺", size=104)
    def picture_icon(name, bg, picture, size=104):
        inset = int(size * 0.2)
        s[name] = dict(size=size, layers=[L("circle", fill=bg, outline="#000000", outlineWidth=2),
                                          L("picture", name=picture, rect=[inset, inset, size - 2 * inset, size - 2 * inset])])
    picture_icon("IconManagers", "#3C8DDE", "man-office-worker")
    picture_icon("IconShop", "#F2A900", "wrapped-gift")
    picture_icon("IconMap", "#2A9D8F", "world-map")
    def truck(name, bg, body, size):
        k = size / 128.0
        sc = lambda r: [int(v * k) for v in r]
        s[name] = dict(size=size, layers=[
            L("circle", fill=bg, outline="#000000", outlineWidth=2),
            L("roundrect", rect=sc([18, 50, 64, 36]), radius=int(6 * k), fill=body, outline="#2B2D42", outlineWidth=3),
            L("roundrect", rect=sc([80, 58, 30, 28]), radius=int(6 * k), fill=body, outline="#2B2D42", outlineWidth=3),
            L("rect", rect=sc([86, 62, 16, 10]), fill="#BDE0FE"),
            L("line", **{"from": sc([24, 44]), "to": sc([76, 44])}, width=max(2, int(5 * k)), fill="#FFFFFF"),
            L("circle", rect=sc([26, 78, 20, 20]), fill="#2B2D42"), L("circle", rect=sc([84, 78, 20, 20]), fill="#2B2D42")])
    truck("IconGoldTruck", "#7A4B00", "#FFD23F", 104)
    truck("IconFireTruck", "#3B6EA8", "#E63946", 128)
    s["IconFireman"] = dict(size=128, layers=[
        L("circle", fill="#3B6EA8", outline="#000000", outlineWidth=2),
        L("circle", rect=[40, 44, 48, 50], fill="#F1C27D"),
        L("polygon", points=[[30, 54], [40, 28], [64, 20], [88, 28], [98, 54]], fill="#E63946", outline="#7A140C", outlineWidth=3),
        L("rect", rect=[24, 52, 80, 8], fill="#E63946"),
        L("glyph", rect=[52, 26, 24, 22], text="★", fill="#FFD23F", size=18, bold=True),
        L("roundrect", rect=[34, 92, 60, 28], radius=10, fill="#F4A261")])
    icon("IconAd", "#FF006E", "▶")
    icon("IconNoAds", "#59636E", "⊘")
    icon("IconSettings", "#59636E", "⚙", gsize=44)
    s["IconCheck"] = dict(size=64, layers=[L("picture", name="check-mark-button")])
    picture_icon("IconClock", "#3C8DDE", "alarm-clock", size=64)
    icon("IconCash", "#3FA535", "$", size=64)
    s["IconFlame"] = dict(size=64, layers=[L("circle", fill="#FFB347", gradient="#E0482A", outline="#7A140C", outlineWidth=2),
                                           L("picture", name="fire", rect=[12, 10, 40, 42])])
    s["IconLock"] = dict(size=64, layers=[
        L("ring", rect=[18, 6, 28, 36], thickness=6, fill="#FFD23F"),
        L("roundrect", rect=[12, 26, 40, 32], radius=6, fill="#FFD23F", outline="#7A4B00", outlineWidth=3),
        L("circle", rect=[28, 36, 8, 8], fill="#7A4B00")])
    icon("IconFold", "#3D405B", "▼", gsize=30)
    icon("IconArrowRight", "#2B2D42", "➜")
    icon("IconArrowLeft", "#2B2D42", "⬅")
    s["IconX2"] = dict(size=128, layers=[L("circle", fill="#FF9A5C", gradient="#E0482A", outline="#8C2A16", outlineWidth=6),
                                         L("ring", inset=12, thickness=5, fill="#FFFFFF", opacity=0.35),
                                         L("glyph", text="x2", fill="#FFFFFF", size=60, bold=True)])
    icon("IconWheelSpin", "#9B5DE5", "✺", size=128)
    icon("MusicOn", "#3C8DDE", "♪")
    icon("MusicOff", "#8E9AA6", "♪")
    s["MusicOff"]["layers"].append(L("line", **{"from": [14, 14], "to": [50, 50]}, width=6, fill="#E63946"))
    speaker = [L("polygon", points=[[14, 26], [24, 26], [36, 14], [36, 50], [24, 38], [14, 38]], fill="#FFFFFF")]
    s["SoundOn"] = dict(size=64, layers=[L("circle", fill="#3C8DDE", outline="#000000", outlineWidth=2)] + speaker +
                        [L("glyph", rect=[36, 12, 20, 40], text=")", fill="#FFFFFF", size=30, bold=True)])
    s["SoundOff"] = dict(size=64, layers=[L("circle", fill="#8E9AA6", outline="#000000", outlineWidth=2)] + speaker +
                         [L("line", **{"from": [14, 14], "to": [50, 50]}, width=6, fill="#E63946")])
    # The guide's pointer: a hand drawn from shapes, its index finger pointing up (the boxes
    # turn it to point down). A white rim keeps it clear over the dark veil and the city.
    skin, line = "#FFD9B3", "#7A4A2A"
    def hand_layers(grow, fill, edge, width):
        g = grow
        return [L("roundrect", rect=[40 - g, 4 - g, 20 + 2 * g, 58 + 2 * g], radius=10 + g, fill=fill, outline=edge, outlineWidth=width),
                L("roundrect", rect=[12 - g, 52 - g, 24 + 2 * g, 30 + 2 * g], radius=11 + g, fill=fill, outline=edge, outlineWidth=width),
                L("roundrect", rect=[24 - g, 44 - g, 60 + 2 * g, 52 + 2 * g], radius=18 + g, fill=fill, outline=edge, outlineWidth=width)]
    s["TutorialHand"] = dict(size=[96, 128], layers=
        hand_layers(5, "#FFFFFF", "#FFFFFF", 1) + [L("roundrect", rect=[27, 96, 50, 30], radius=8, fill="#FFFFFF")] +
        [L("roundrect", rect=[30, 98, 44, 26], radius=6, fill="#3C8DDE", gradient="#2F6FB8", outline="#1B4C8C", outlineWidth=3)] +
        hand_layers(0, skin, line, 3) +
        [L("roundrect", rect=[43, 7, 14, 12], radius=6, fill="#FFF1E6"),  # the nail
         L("line", **{"from": [62, 60], "to": [78, 60]}, width=3, fill=line),
         L("line", **{"from": [62, 72], "to": [79, 72]}, width=3, fill=line),
         L("line", **{"from": [62, 84], "to": [77, 84]}, width=3, fill=line)])
    icon("BadgeNone", "#59636E", "?")
    for i, c in enumerate(["#CD7F32", "#C0C0C0", "#FFD700", "#7FDBFF"]):
        s["Badge%d" % i] = dict(size=128, layers=[L("star", points=8, innerRatio=0.7, fill=c, outline="#5C4400", outlineWidth=4),
                                                 L("glyph", text=str(i + 1), fill="#FFFFFF", size=56, bold=True)])
    for q, (bg, picture) in {"QuestMoney": ("#3FA535", "money-bag"), "QuestGold": ("#8B5A00", "coin"),
                             "QuestDiamond": ("#1B6C8C", "gem-stone"), "QuestTruck": ("#3C8DDE", "fire-engine"),
                             "QuestFire": ("#59636E", "fire"), "QuestWater": ("#3C8DDE", "droplet"),
                             "QuestUpgrade": ("#2A9D8F", "hammer-and-wrench"), "QuestManager": ("#9B5DE5", "man-office-worker"),
                             "QuestStar": ("#F2A900", "star")}.items():
        s[q] = dict(size=64, layers=[L("circle", fill=bg, outline="#000000", outlineWidth=2),
                                     L("picture", name=picture, rect=[12, 12, 40, 40])])
    # Buildings: a facade with windows, tinted by kind.
    kinds = {"Grocery": "#7BD65B", "Restaurant": "#FF7A45", "Hospital": "#FFFFFF", "Bakery": "#F4C27A", "Food": "#E9C46A",
             "Supermarket": "#5BB6FF", "Jewelery": "#C58CFF", "Beverage": "#FF8FAB", "Library": "#A0785A", "Hotel": "#9AA3AE",
             "HairSalon": "#FF6FB5", "Cosmetic": "#FFB3C6", "Fashion": "#B5179E", "ToyStore": "#FFD23F", "Pharmacy": "#2A9D8F",
             "Bank": "#6C757D", "Sports": "#43AA8B", "School": "#F94144"}
    # What each kind sells, as a picture on its sign.
    signs = {"Grocery": "shopping-cart", "Restaurant": "hamburger", "Hospital": "hospital", "Bakery": "croissant",
             "Food": "pizza", "Supermarket": "department-store", "Jewelery": "gem-stone", "Beverage": "hot-beverage",
             "Library": "books", "Hotel": "hotel", "HairSalon": "woman", "Cosmetic": "sparkles", "Fashion": "crown",
             "ToyStore": "wrapped-gift", "Pharmacy": "pill", "Bank": "bank", "Sports": "trophy", "School": "school"}
    for k, c in kinds.items():
        s["Building" + k] = dict(size=128, layers=[
            L("roundrect", rect=[12, 28, 104, 92], radius=8, fill=c, gradient="#FFFFFF", outline="#2B2D42", outlineWidth=4),
            L("polygon", points=[[6, 32], [64, 4], [122, 32]], fill="#2B2D42"),
            L("circle", rect=[40, 48, 48, 48], fill="#FFFFFF", opacity=0.85),
            L("picture", rect=[44, 52, 40, 40], name=signs[k])])
    s["ManagerEmpty"] = dict(size=128, layers=[L("circle", fill="#C9D1DA", outline="#8E9AA6", outlineWidth=4),
                                               L("glyph", text="+", fill="#59636E", size=70, bold=True)])
    s["ManagerSlot"] = dict(size=[160, 160], border=30, layers=[L("roundrect", radius=30, fill="#FFFFFF", outline="#3C8DDE", outlineWidth=5)])
    s["ManagerSlotEmpty"] = dict(size=[160, 160], border=30, layers=[L("roundrect", radius=30, fill="#EEF2F6", outline="#8E9AA6", outlineWidth=5)])
    # Managers: a face from shapes, framed by the class colour.
    for i, (name, cls, flag, _sk) in enumerate(ROSTER):
        skin = SKIN_TONES[i % len(SKIN_TONES)]
        hair = HAIR[(i * 3) % len(HAIR)]
        frame = CLASS_COLOR[cls]
        face = [
            L("circle", rect=[28, 22, 72, 80], fill=skin, outline="#5C3A21", outlineWidth=2),
            L("polygon", points=[[26, 52], [34, 20], [64, 10], [94, 20], [102, 52], [88, 34], [40, 34]], fill=hair),
            L("circle", rect=[46, 54, 10, 10], fill="#2B2D42"), L("circle", rect=[72, 54, 10, 10], fill="#2B2D42"),
            L("line", **{"from": [52, 82], "to": [76, 82]}, width=4, fill="#8C3A2B"),
        ]
        body = [L("roundrect", rect=[20, 100, 88, 40], radius=18, fill=frame)]
        s["ManagerHeadNoBG%d" % i] = dict(size=128, layers=face)
        s["ManagerHead%d" % i] = dict(size=128, layers=[L("circle", fill=frame, outline="#FFFFFF", outlineWidth=5)] + face)
        s["ManagerFull%d" % i] = dict(size=[128, 160], layers=[
            L("roundrect", radius=18, fill="#FFFFFF", gradient=frame, outline=frame, outlineWidth=6)] + face + body)
    for k, (name, colors, orient, glyph) in enumerate(COUNTRIES):
        layers = []
        n = len(colors)
        for j, c in enumerate(colors):
            if orient == "v":
                layers.append(L("rect", rect=[j * 96 // n, 0, 96 // n + 1, 64], fill=c))
            else:
                layers.append(L("rect", rect=[0, j * 64 // n, 96, 64 // n + 1], fill=c))
        if glyph:
            fg = {"Japan": "#BC002D", "Brazil": "#FFDF00", "Canada": "#D52B1E", "Norway": "#FFFFFF", "Australia": "#FFFFFF"}[name]
            layers.append(L("glyph", text=glyph, fill=fg, size=40, bold=True))
        layers.append(L("rect", fill="#00000000", outline="#2B2D42", outlineWidth=2))
        s["Flag%d" % k] = dict(size=[96, 64], layers=layers)
    for tier, c in [("Normal", "#8FA3B8"), ("Rare", "#3C8DDE"), ("Epic", "#A14FE0"), ("Legendary", "#F2A900")]:
        # A clear middle by its colour: a layer's opacity would hide the frame as well.
        s["CardBorder" + tier] = dict(size=[200, 270], border=30, layers=[L("roundrect", radius=24, fill="#00000000",
                                                                            outline=c, outlineWidth=12)])
    s["CardBack"] = dict(size=[180, 250], border=24, layers=[L("roundrect", radius=20, fill="#FFFFFF")])
    # Reward packs: a pile that grows from one piece (A) to a heap (D) of real pictures.
    def pack(prefix, pictures):
        for j, letter in enumerate("ABCD"):
            n = j + 1
            layers = [L("circle", rect=[14, 96, 100, 24], fill="#000000", opacity=0.18)]  # its shadow
            # Back row first, then the front, so the nearer pieces overlap the farther.
            spots = [[(34, 30)], [(18, 34), (50, 34)], [(34, 14), (10, 44), (58, 44)],
                     [(20, 10), (48, 10), (6, 46), (62, 46)]][j]
            for m, (x, y) in enumerate(spots):
                layers.append(L("picture", rect=[x, y, 60, 60], name=pictures[m % len(pictures)]))
            s[prefix + letter] = dict(size=128, layers=layers)
    pack("MoneyPack", ["dollar-banknote", "money-bag"])
    pack("GoldPack", ["coin"])
    pack("DiamondPack", ["gem-stone"])
    for kind, c in [("Free", "#7BD65B"), ("Blue", "#3C8DDE"), ("Gold", "#F2A900")]:
        chest = [L("roundrect", rect=[14, 50, 100, 66], radius=10, fill=c, gradient="#FFFFFF", outline="#2B2D42", outlineWidth=4),
                 L("rect", rect=[58, 50, 12, 66], fill="#2B2D42", opacity=0.5)]
        s["LootBox" + kind] = dict(size=128, layers=chest + [
            L("roundrect", rect=[10, 30, 108, 28], radius=10, fill=c, outline="#2B2D42", outlineWidth=4)])
        # Opened: the chest's body in a burst of light (its lid is a sprite of its own, which
        # flies off as the box opens), a glow spilling from its mouth.
        s["LootBox" + kind + "Open"] = dict(size=256, layers=[
            L("star", points=12, innerRatio=0.6, fill="#FFF1A8", opacity=0.8),
            L("circle", rect=[78, 96, 100, 44], fill="#FFFFFF", opacity=0.7),
            L("roundrect", rect=[64, 120, 128, 90], radius=14, fill=c, gradient="#FFFFFF", outline="#2B2D42", outlineWidth=6),
            L("rect", rect=[120, 120, 16, 90], fill="#2B2D42", opacity=0.45),
            L("roundrect", rect=[112, 140, 32, 26], radius=6, fill="#FFD23F", outline="#2B2D42", outlineWidth=4)])
        s["LootBoxLid" + kind] = dict(size=[144, 40], layers=[
            L("roundrect", rect=[2, 2, 140, 36], radius=12, fill=c, gradient="#FFFFFF", outline="#2B2D42", outlineWidth=5),
            L("rect", rect=[64, 2, 16, 36], fill="#2B2D42", opacity=0.45)])
    s["WheelRim"] = dict(size=512, layers=[L("circle", fill="#F2A900", outline="#7A4B00", outlineWidth=10),
                                           L("circle", inset=36, fill="#3A2A6B")])
    s["WheelSlice"] = dict(size=[200, 240], layers=[L("polygon", points=[[100, 240], [0.5, 0.5], [199.5, 0.5]], fill="#FFFFFF")])
    s["WheelPointer"] = dict(size=[70, 90], layers=[L("polygon", points=[[4, 4], [66, 4], [35, 86]], fill="#E63946", outline="#FFFFFF", outlineWidth=4)])
    s["WheelHub"] = dict(size=192, layers=[L("circle", fill="#FFFFFF", outline="#F2A900", outlineWidth=10)])
    s["LampOff"] = dict(size=32, layers=[L("circle", fill="#7A4B00")])
    s["LampOn"] = dict(size=32, layers=[L("circle", fill="#FFF7C2", outline="#FFD23F", outlineWidth=4)])
    for i, info in enumerate(CITY_INFO):
        s["MapCity%d" % i] = dict(size=[280, 110], border=30, layers=[
            L("roundrect", radius=30, fill=info["ground"], gradient="#2B2D42", outline="#FFFFFF", outlineWidth=5),
            L("rect", rect=[20, 40, 240, 8], fill="#59636E"), L("rect", rect=[130, 10, 8, 90], fill="#59636E")])
    s["MapLock"] = dict(size=[100, 100], border=30, layers=[L("roundrect", radius=30, fill="#FFFFFF")])
    # The front end packs every sprite and the font into one 2048 x 2048 atlas: keep the
    # big ones modest (they are scaled to their rectangles anyway).
    for name, sp in s.items():
        sp["layers"] = copy.deepcopy(sp["layers"])  # recipes share layer lists; scale each once
        size = sp.get("size", 64)
        w, h = (size, size) if isinstance(size, int) else size
        # The wheel is drawn large: its slices and rim keep enough pixels for smooth edges.
        limit = 96 if name.startswith(("Manager", "Building", "Flag")) else 256 if name.startswith("Wheel") else 160
        if max(w, h) > limit:
            shrink(sp, limit / float(max(w, h)))
    return {"sprites": s}


def shrink(sp, k):
    """Scales a sprite recipe's pixel measures by k."""
    def n(v):
        return max(1, int(round(v * k)))
    size = sp.get("size", 64)
    sp["size"] = n(size) if isinstance(size, int) else [n(size[0]), n(size[1])]
    if "border" in sp:
        b = sp["border"]
        sp["border"] = n(b) if isinstance(b, int) else [int(round(v * k)) for v in b]
    for layer in sp["layers"]:
        for key in ("radius", "thickness", "outlineWidth", "inset", "width"):
            if key in layer and layer[key]:
                layer[key] = n(layer[key])
        if "size" in layer:
            layer["size"] = n(layer["size"])
        if "rect" in layer:
            layer["rect"] = [int(round(v * k)) for v in layer["rect"]]
        if "points" in layer and isinstance(layer["points"], list):
            layer["points"] = [[round(x * k, 1), round(y * k, 1)] for x, y in layer["points"]]
        for key in ("from", "to"):
            if key in layer:
                layer[key] = [round(v * k, 1) for v in layer[key]]
