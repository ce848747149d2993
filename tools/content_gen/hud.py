"""The HUD: top bar, side columns, quest panel, the call and crew buttons."""
from .scene import comp, handler
from .tables import GAME
from .widgets import DARK, FONT_BIG, FONT_MID, FONT_SMALL, GM, WHITE, btn, counting, glowing, image, label, node, pic, rt, rt_full, rt_top, vgroup


def x_income_caption():
    """The offer's length as its button says it: "30 MIN", "1 H", "90 S"."""
    seconds = GAME["timeXIncome"]
    if seconds >= 3600 and seconds % 3600 == 0:
        return "%d H" % (seconds // 3600)
    if seconds >= 60:
        return "%d MIN" % round(seconds / 60.0)
    return "%d S" % round(seconds)


# The HUD is laid out for a phone held upright: the canvas is 720 units wide there, 360-430
# logical pixels, so a unit is 0.5-0.6 px. These floors keep every text at 12 px and every
# control at 44 px (smaller side) from a 360-px-wide phone up (tests/scene check them from
# the dump on five screens); tablets and landscape windows draw the same units bigger.
MIN_TEXT = 24   # canvas units: 12 px at 360 px wide
MIN_TAP = 88    # canvas units: 44 px at 360 px wide
# Where the groups stand, in canvas units from the safe area's edges.
HUD = dict(
    margin=8,
    top_bar=128,
    bar_width=704, bar_height=158, bar_cell=[140, 154], bar_icon=92, bar_spacing=1,
    quest_width=440, quest_strip=84, quest_row=[428, 100], quest_rows_spacing=4,
    call=[210, 210], crew=[124, 124], side_right=[112, 340],
    gear=[MIN_TAP, MIN_TAP], zoom=[MIN_TAP, MIN_TAP],
)


def hud():
    P = "Canvas/HUD"
    m = HUD["margin"]
    top = node("TopBar", rt_top(0, HUD["top_bar"]), image("TopBar", WHITE, True), children=[
        pic("MoneyBox", rt(0, 1, 14, -14, 300, 64, 0, 1), "Pill", children=[
            pic("Icon", rt(0, 0.5, 4, 0, 60, 60, 0, 0.5), "IconCoin"),
            counting(label("TextTotalMoney", rt(0, 0.5, 70, 0, 224, 60, 0, 0.5), "$10K", FONT_BIG, WHITE, "MiddleLeft", fit=MIN_TEXT), 0)]),
        label("TextIncome", rt(0, 1, 84, -82, 240, 34, 0, 1), "$0/min", FONT_SMALL, "#FFE8A3", "MiddleLeft"),
        pic("GoldBox", rt(0.5, 1, 70, -14, 180, 56, 0.5, 1), "Pill", children=[
            pic("Icon", rt(0, 0.5, 4, 0, 50, 50, 0, 0.5), "IconGold"),
            counting(label("TextTotalGold", rt(0, 0.5, 60, 0, 116, 50, 0, 0.5), "0", FONT_MID, WHITE, "MiddleLeft", fit=MIN_TEXT), 1)]),
        pic("DiamondBox", rt(1, 1, -14, -14, 180, 56, 1, 1), "Pill", children=[
            pic("Icon", rt(0, 0.5, 4, 0, 50, 50, 0, 0.5), "IconDiamond"),
            counting(label("TextTotalDiamond", rt(0, 0.5, 60, 0, 116, 50, 0, 0.5), "0", FONT_MID, WHITE, "MiddleLeft", fit=MIN_TEXT), 2)]),
    ])
    below_top = -(HUD["top_bar"] + 10)
    # Music, sound and no-ads live in the settings panel: the gear is the one button up here.
    gear = btn("ButSettings", rt(1, 1, -14, below_top, HUD["gear"][0], HUD["gear"][1], 1, 1), "IconSettings",
               "Canvas/SaveCare#BoxSettings", "ShowBox")
    city = node("CityTitle", rt(0.5, 1, -30, below_top - 10, 400, 68, 0.5, 1), image("Ribbon", WHITE, False), children=[
        label("TextMap", rt_full(), "Maple Street", FONT_MID, WHITE, fit=MIN_TEXT),
        pic("IconBadge", rt(1, 0.5, 36, 0, 60, 60), "BadgeNone", children=[])])
    # The bottom bar: the five feature buttons side by side, each a whole cell (icon and
    # caption) to tap. Centred, so a tablet or a landscape window keeps it under the thumb.
    cw, ch = HUD["bar_cell"]
    ic = HUD["bar_icon"]
    def cell(name, sprite, method, caption, extra=None):
        return btn(name, rt(0.5, 1, 0, 0, cw, ch, 0.5, 1), "", GM, method, color=[1, 1, 1, 0], children=[
            pic("Icon", rt(0.5, 1, 0, -4, ic, ic, 0.5, 1), sprite),
            label("Caption", rt(0.5, 0, 0, 2, cw, 56, 0.5, 0), caption, MIN_TEXT, WHITE, "UpperCenter")] + (extra or []))
    bar = node("SideButtons", rt(0.5, 0, 0, m, HUD["bar_width"], HUD["bar_height"], 0.5, 0), image("PanelQuest", WHITE, True),
               comp("HorizontalLayoutGroup", spacing=float(HUD["bar_spacing"]), childAlignment="MiddleCenter",
                    childControlHeight=False), children=[
        cell("ButManagers", "IconManagers", "ButManagerList", "MANAGERS"),
        cell("ButShop", "IconShop", "ButShopLootBox", "SHOP"),
        cell("ButWheel", "IconWheel", "ButSpinWheel", "WHEEL", [
            pic("Count", rt(1, 1, -4, -2, 48, 48, 1, 1), "BadgeRed", children=[
                label("TextTotalWheel", rt_full(), "0", MIN_TEXT)]),
            pic("SignAdsSpin", rt(0, 1, 4, -2, 44, 44, 0, 1), "IconAd")]),
        cell("ButMap", "IconMap", "ButChangeLevelMap", "CITIES", [
            pic("SignNewMap", rt(1, 1, 0, -2, 64, 36, 1, 1), "BadgeNew", active=False)]),
        cell("ButGoldTruck", "IconGoldTruck", "ButGoldTruck", "GOLD TRUCK", [
            pic("Ad", rt(0, 1, 4, -2, 44, 44, 0, 1), "IconAd")]),
    ])
    above_bar = m + HUD["bar_height"] + m
    # The right column over the call button: the timed x2 income and the zoom buttons (the
    # zoom slider is in the settings panel; fingers pinch).
    sw, sh = HUD["side_right"]
    cx, cy = HUD["call"]
    kx, ky = HUD["crew"]
    zx, zy = HUD["zoom"]
    right = node("SideRight", rt(1, 0, -m, above_bar + cy + 14 + ky + 10, sw, sh, 1, 0), vgroup(12, "LowerCenter"), children=[
        btn("ButXIncome", rt(0.5, 1, 0, 0, 104, 104, 0.5, 1), "ButtonRound", GM, "ButXIncome", children=[
            pic("Cooldown", rt_full(-6), "Ring", "#FFD23F", fillMethod="Radial360", fillAmount=0.0,
                fillOrigin=2, fillClockwise=True),
            label("TextXIncome", rt_full(), "x2", FONT_BIG, "#FFD23F"),
            pic("IconAds", rt(1, 0, 8, -8, 44, 44, 1, 0), "IconAd"),
            label("Caption", rt(0.5, 0, 0, -6, 150, 34, 0.5, 1), x_income_caption(), MIN_TEXT)]),
        node("Gap", rt(0.5, 1, 0, 0, 10, 26, 0.5, 1), None),  # room for the caption above
        btn("ButZoomIn", rt(0.5, 1, 0, 0, zx, zy, 0.5, 1), "ButtonPlus", GM, "ButZoomIn"),
        btn("ButZoomOut", rt(0.5, 1, 0, 0, zx, zy, 0.5, 1), "ButtonMinus", GM, "ButZoomOut"),
    ])
    call = btn("CallButton", rt(1, 0, -m - 4, above_bar, cx, cy, 1, 0), "ButtonCall", GM, "ButCallFirecar", children=[
        pic("Fill", rt_full(-8), "Ring", "#FFFFFF", fillMethod="Radial360", fillAmount=1.0, fillOrigin=2),
        pic("Icon", rt(0.5, 0.5, 0, 22, 124, 96), "IconFireTruck"),
        label("TextMoney", rt(0.5, 0, 0, 28, 190, 44, 0.5, 0), "$200", FONT_MID, WHITE, fit=MIN_TEXT),
        label("TextName", rt(0.5, 0, 0, 28, 190, 44, 0.5, 0), "Truck not ready", 26, WHITE, active=False, fit=MIN_TEXT),
        # Shown by a press while not ready; it goes again when its clip has played.
        node("Message", rt(0.5, 1, -180, 10, 300, 80, 0.5, 0), image("Bubble", WHITE, False),
             comp("Animator", clips=[dict(name="Show", length=2.0, speed=1.0, loop=False)], defaultClip="Show"),
             comp("DisableMe"), active=False, children=[
            label("TextMessage", rt_full(8), "Not enough money!", 26, DARK, fit=MIN_TEXT)]),
    ])
    crew = btn("ButFireman", rt(1, 0, -m - 4 - (cx - kx) / 2, above_bar + cy + 14, kx, ky, 1, 0), "ButtonRound", GM,
               "ButFiremanUpgrade", children=[
        pic("Icon", rt(0.5, 0.5, 0, 12, 76, 76), "IconFireman"),
        label("TextLevelFireman", rt(0.5, 0, 0, 2, 150, 34, 0.5, 0), "Level 1", MIN_TEXT)])
    qp = "%s/QuestPanel" % P
    rw, rh = HUD["quest_row"]
    go = [104, MIN_TAP]
    claim = [140, MIN_TAP]  # the name keeps clear of the wider of the two buttons
    row = node("QuestRow", rt(0.5, 1, 0, 0, rw, rh, 0.5, 1), image("QuestRow", WHITE, True),
               comp("QuestShow", indexQuest=0, typeQuest="CollectMoney",
                    objProcess=qp + "/Rows/QuestRow/Process", objComplete=qp + "/Rows/QuestRow/Complete",
                    textName=qp + "/Rows/QuestRow/TextName", textProcess=qp + "/Rows/QuestRow/Process/TextProcess",
                    iconQuest=qp + "/Rows/QuestRow/Icon", iconDone=qp + "/Rows/QuestRow/Complete/IconDone",
                    processQuest=qp + "/Rows/QuestRow/Process/Bar/Fill", pointTarget=None),
               active=False, children=[
        pic("Icon", rt(0, 0.5, 8, 0, 60, 60, 0, 0.5), "QuestMoney"),
        # Two lines for a long quest name; the button keeps the row's right end.
        label("TextName", rt(0, 1, 76, -2, rw - 76 - claim[0] - 14, 58, 0, 1), "Quest", MIN_TEXT, WHITE, "MiddleLeft"),
        node("Process", rt(0, 0, 76, 4, rw - 76 - 8, rh - 8, 0, 0), None, children=[
            pic("Bar", rt(0, 0, 0, 2, rw - 76 - go[0] - 20, 30, 0, 0), "BarBack", children=[
                pic("Fill", rt_full(3), "BarFill", "#7BD65B", fillMethod="Horizontal", fillAmount=0.0)]),
            label("TextProcess", rt(0, 0, 0, 2, rw - 76 - go[0] - 20, 30, 0, 0), "0/1", MIN_TEXT),
            btn("ButGo", rt(1, 0.5, 0, 0, go[0], go[1], 1, 0.5), "ButtonBlue", qp + "/Rows/QuestRow#QuestShow",
                "MoveToTarget", "GO", 28)]),
        node("Complete", rt(0, 0, 76, 4, rw - 76 - 8, rh - 8, 0, 0), None, active=False, children=[
            pic("IconDone", rt(0, 0, 0, 0, 40, 40, 0, 0), "IconCheck"),
            glowing(btn("ButClaim", rt(1, 0.5, 0, 0, claim[0], claim[1], 1, 0.5), "ButtonGreen", qp + "/Rows/QuestRow#QuestShow",
                "ClaimQuest", "CLAIM", 28))]),
    ])
    qw = HUD["quest_width"]
    strip = HUD["quest_strip"]
    # The strip on top folds the rows away (ButShowHideQuests) and back: the panel shrinks
    # to it, its fitter following the rows.
    header = btn("Header", rt(0.5, 1, 0, 0, qw, strip, 0.5, 1), "", GM, "ButShowHideQuests", color=[1, 1, 1, 0], children=[
        label("Title", rt(0, 0.5, 16, 0, 150, 40, 0, 0.5), "QUESTS", 28, "#FFE8A3", "MiddleLeft"),
        pic("ProgressBar", rt(0, 0.5, 150, 0, 196, 34, 0, 0.5), "BarBack", children=[
            pic("Fill", rt_full(3), "BarFill", "#FFB627", fillMethod="Horizontal", fillAmount=0.0),
            label("TextProcessQuest", rt_full(), "0/0", MIN_TEXT)]),
        pic("Fold", rt(1, 0.5, -14, 0, 60, 60, 1, 0.5), "IconFold")])
    quest_panel = node("QuestPanel", rt(0, 0, m, above_bar, qw, strip, 0, 0), image("PanelQuest", [1, 1, 1, 0.8], True),
                       vgroup(0, "UpperCenter", 0),
                       comp("ContentSizeFitter", horizontalFit="Unconstrained", verticalFit="PreferredSize"), children=[
        header,
        node("Rows", rt(0.5, 1, 0, 0, qw, 10, 0.5, 1), vgroup(HUD["quest_rows_spacing"], "UpperCenter", 0),
             comp("ContentSizeFitter", horizontalFit="Unconstrained", verticalFit="PreferredSize"), children=[row]),
        node("Foot", rt(0.5, 1, 0, 0, qw, 8, 0.5, 1), None),
    ])
    # The HUD keeps to the screen's safe area, and makes room for a banner ad.
    return node("HUD", comp("SafeArea", avoidBanners=True), None,
                children=[top, city, gear, right, quest_panel, crew, call, bar])
