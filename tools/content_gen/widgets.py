"""UI helpers: rectangles, images, labels, buttons, windows and layout groups."""
from .scene import comp, handler, obj


# UI helpers. Canvas units: 720 x 1280 portrait; a rectangle is anchored at a point of its
# parent (0..1 on each axis) and offset from it.

GM = "Game#GameManager"
WHITE, DARK, DIM = "#FFFFFF", "#2B2D42", [0, 0, 0, 0.62]
FONT_BIG, FONT_MID, FONT_SMALL = 40, 30, 24


def rt(ax, ay, x, y, w, h, px=0.5, py=0.5):
    return comp("RectTransform", anchorMin=[ax, ay], anchorMax=[ax, ay], pivot=[px, py],
                anchoredPosition=[float(x), float(y)], sizeDelta=[float(w), float(h)])


def rt_full(inset=0):
    return comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], pivot=[0.5, 0.5],
                anchoredPosition=[0.0, 0.0], sizeDelta=[-2.0 * inset, -2.0 * inset])


def image(sprite="", color=WHITE, raycast=True, **kw):
    f = dict(sprite=sprite, color=color, raycastTarget=raycast)
    f.update(kw)
    return comp("Image", **f)


def text(t, size=FONT_MID, color=WHITE, align="MiddleCenter"):
    return comp("Text", text=t, fontSize=size, color=color, alignment=align)


def button(target, method):
    return comp("Button", interactable=True, handlers=[handler(target, method)])


def node(name, rect, *comps, children=None, active=True):
    return obj(name, [rect] + [c for c in comps if c], children, active=active)


def label(name, rect, t, size=FONT_MID, color=WHITE, align="MiddleCenter", active=True, fit=None):
    """fit: the smallest font size a text may shrink to so that it stays inside its box."""
    tx = text(t, size, color, align)
    if fit:
        tx["fields"].update(bestFit=True, minFontSize=fit)
    return node(name, rect, tx, active=active)


def pic(name, rect, sprite, color=WHITE, raycast=False, active=True, children=None, **kw):
    return node(name, rect, image(sprite, color, raycast, **kw), children=children, active=active)


def btn(name, rect, sprite, target, method, caption=None, size=FONT_MID, children=None, active=True,
        color=WHITE, caption_color=WHITE):
    kids = list(children or [])
    if caption is not None:
        kids.append(label("Caption", rt_full(), caption, size, caption_color))
    return node(name, rect, image(sprite, color, True), button(target, method), children=kids, active=active)


def glowing(o, color="#FFE066"):
    """A ready button's soft pulsing glow, drawn behind it while it can be pressed."""
    o["components"].append(comp("UiPulse", kind="glow", color=color, period=1.1))
    return o


def counting(o, currency):
    """A wallet counter that counts up to a bigger balance (0 money, 1 gold, 2 diamonds)."""
    o["components"].append(comp("CountUpAmount", currency=currency))
    return o


def close_button(target, ax=1, ay=1, x=-20, y=-20):
    return btn("ButClose", rt(ax, ay, x, y, 84, 84, 1, 1), "ButtonClose", target, "ButCloseBox")


def window(path, w, h, title, children, y=0, sprite="PanelWindow"):
    kids = [pic("Header", rt(0.5, 1, 0, -8, w - 60, 92, 0.5, 1), "PanelHeader",
                children=[label("Title", rt_full(), title, FONT_BIG)])]
    kids += children
    return pic("Window", rt(0.5, 0.5, 0, y, w, h), sprite, raycast=True, children=kids)


def panel(name, window_obj, active=False, extra=None, dim_closes=None):
    """A full-screen panel: a dim backdrop that swallows touches, then its window."""
    kids = [pic("Dim", rt_full(), "", DIM, raycast=True)]
    kids.append(window_obj)
    kids += extra or []
    return node(name, rt_full(), None, children=kids, active=active)


def vgroup(spacing=0.0, align="UpperCenter", pad=0.0, control_width=False):
    return comp("VerticalLayoutGroup", spacing=float(spacing), childAlignment=align, paddingLeft=float(pad),
                paddingRight=float(pad), paddingTop=float(pad), paddingBottom=float(pad),
                childControlWidth=control_width)


def hgroup(spacing=0.0, align="MiddleCenter", control_height=False):
    return comp("HorizontalLayoutGroup", spacing=float(spacing), childAlignment=align,
                childControlHeight=control_height)


def scroll_view(name, rect, path, rows, spacing=0.0, pad=0.0, active=True):
    """A list longer than its window: a masked viewport whose Rows column grows with its
    rows (a layout group and a fitter) and follows the finger."""
    content = node("Rows", rt_top(0, 0), vgroup(spacing, "UpperCenter", pad),
                   comp("ContentSizeFitter", horizontalFit="Unconstrained", verticalFit="PreferredSize"),
                   children=rows)
    # The window itself takes touches, so a drag that starts between two rows scrolls too.
    return node(name, rect, image("", [1, 1, 1, 0], True), comp("RectMask"),
                comp("ScrollRect", content=path + "/Rows", horizontal=False, vertical=True,
                     movementType="Elastic", elasticity=0.1, inertia=True, decelerationRate=0.135),
                children=[content], active=active)


def stars(prefix_path, n=5, size=52, spacing=60, holder=True, y=0):
    """Star holders; child 0 of each is the lit star (the holder draws the empty star)."""
    out = []
    for k in range(n):
        x = (k - (n - 1) / 2.0) * spacing
        lit = pic("On", rt_full(), "Star", active=False)
        out.append(pic("Star%d" % k, rt(0.5, 0.5, x, y, size, size), "StarEmpty", children=[lit]))
    return out


def rt_top(y, h):
    return comp("RectTransform", anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1],
                anchoredPosition=[0.0, float(y)], sizeDelta=[0.0, float(h)])
