"""The canvas: labels, HUD, panels, tutorial and the boxes over everything."""
from .scene import comp, obj
from .tables import CITY_INFO
from .widgets import DARK, FONT_MID, FONT_SMALL, WHITE, btn, image, label, node, panel, pic, rt, rt_full, text, window
from .hud import hud
from .panels import card, panels, panels_more, save_care
from .tutorial import tutorial
from .labels import city_labels


tutorial_names = None


def canvas():
    global tutorial_names
    tut, names = tutorial()
    tutorial_names = (tut, names)
    labels = node("Labels", rt_full(), None, children=[city_labels(ci) for ci in range(len(CITY_INFO))])
    reward_card = card("Card", "Canvas/QuestRewards/Card", active=False)
    kids = [
        labels,
        hud(),
        node("BoxNextLevel", rt(0, 1, 130, -640, 360, 120, 0, 1), image("Bubble", WHITE, False), active=False,
             children=[label("Text", rt_full(12), "A new city is waiting! Tap CITIES.", 26, DARK),
                       pic("Arrow", rt(0, 0.5, -50, 0, 60, 60, 0.5, 0.5), "IconArrowLeft")]),
        # Coins and tap ripples are drawn here: over the HUD, under every panel.
        node("Effects", rt_full(), None, comp("EffectsLayer")),
        node("Panels", rt_full(), None, children=on_top(panels() + panels_more())),
        node("QuestRewards", rt(0.5, 0.5, 0, 120, 220, 290), None, children=[reward_card]),
        node("ContainBadge", rt_full(), None),
        tut,
        pic("PanelLockAll", rt_full(), "", [0, 0, 0, 0], raycast=True, active=False),
        # Over everything, the tutorial's lock too: a damaged save's panel must take the finger.
        save_care(),
        save_problem(),
        comp_fps(),
    ]
    keep_portraits_upright(kids)
    # Expand: the whole 720 x 1280 reference stays on every screen; a tall phone gets a taller
    # canvas, a tablet or a landscape window a wider one.
    return obj("Canvas", [comp("Canvas", referenceResolution=[720.0, 1280.0], scaleMode="ScaleWithScreenSize",
                               screenMatchMode="Expand", matchWidthOrHeight=0.0, sortingOrder=0)], kids)


def on_top(panel_list):
    """A panel opened later covers one opened earlier, whatever their order here."""
    for pn in panel_list:
        pn.setdefault("components", []).append(comp("OpenOnTop"))
    return panel_list


def save_problem():
    """Above everything else: the save cannot be written, and why (the store's reason)."""
    p = "Canvas/SaveProblem"
    w = p + "/Box/Window"
    box = panel("Box", window(p + "/Box", 640, 640, "NOT SAVED", [
        label("TextHead", rt(0.5, 1, 0, -120, 560, 80, 0.5, 1),
              "Your progress cannot be saved right now.", FONT_MID, DARK),
        label("TextReason", rt(0.5, 1, 0, -210, 560, 220, 0.5, 1), "", FONT_SMALL, DARK),
        label("TextAdvice", rt(0.5, 0, 0, 140, 560, 80, 0.5, 0),
              "Free some space or make the save writable: the game tries again at every change.",
              FONT_SMALL, DARK),
        btn("ButOk", rt(0.5, 0, 0, 30, 260, 92, 0.5, 0), "ButtonGreen", p + "#SaveProblemBox", "ButCloseBox", "OK")]))
    return node("SaveProblem", rt_full(), comp("SaveProblemBox", box=p + "/Box", textReason=w + "/TextReason"),
                children=[box])


def keep_portraits_upright(nodes):
    """Manager portraits are taller than wide: show them unstretched wherever they appear."""
    for o in nodes:
        if o["name"] in ("IconManager", "IconReward", "IconBuilding"):
            for c in o.get("components", []):
                if c["type"] == "Image":
                    c["fields"]["preserveAspect"] = True
        keep_portraits_upright(o.get("children", []))


def comp_fps():
    return node("FPS", rt(0, 0, 8, 380, 120, 30, 0, 0), text("", 18, "#FFFFFF", "MiddleLeft"),
                comp("ShowFPS", fpsText="Canvas/FPS#Text"), active=False)
