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


def hud():
    P = "Canvas/HUD"
    top = node("TopBar", rt_top(0, 128), image("TopBar", WHITE, True), children=[
        pic("MoneyBox", rt(0, 1, 14, -14, 300, 64, 0, 1), "Pill", children=[
            pic("Icon", rt(0, 0.5, 4, 0, 60, 60, 0, 0.5), "IconCoin"),
            counting(label("TextTotalMoney", rt(0, 0.5, 70, 0, 224, 60, 0, 0.5), "$10K", FONT_BIG, WHITE, "MiddleLeft", fit=12), 0)]),
        label("TextIncome", rt(0, 1, 84, -82, 240, 34, 0, 1), "$0/min", FONT_SMALL, "#FFE8A3", "MiddleLeft"),
        pic("GoldBox", rt(0.5, 1, 70, -14, 180, 56, 0.5, 1), "Pill", children=[
            pic("Icon", rt(0, 0.5, 4, 0, 50, 50, 0, 0.5), "IconGold"),
            counting(label("TextTotalGold", rt(0, 0.5, 60, 0, 116, 50, 0, 0.5), "0", FONT_MID, WHITE, "MiddleLeft", fit=10), 1)]),
        pic("DiamondBox", rt(1, 1, -14, -14, 180, 56, 1, 1), "Pill", children=[
            pic("Icon", rt(0, 0.5, 4, 0, 50, 50, 0, 0.5), "IconDiamond"),
            counting(label("TextTotalDiamond", rt(0, 0.5, 60, 0, 116, 50, 0, 0.5), "0", FONT_MID, WHITE, "MiddleLeft", fit=10), 2)]),
    ])
    gear = btn("ButSettings", rt(1, 1, -22, -138, 68, 68, 1, 1), "IconSettings", "Canvas/SaveCare#BoxSettings", "ShowBox")
    city = node("CityTitle", rt(0.5, 1, 0, -136, 420, 64, 0.5, 1), image("Ribbon", WHITE, False), children=[
        label("TextMap", rt_full(), "Maple Street", FONT_MID, WHITE),
        pic("IconBadge", rt(1, 0.5, 36, 0, 60, 60), "BadgeNone", children=[])])
    # HUD columns: layout groups stack their buttons from the top. Heights are chosen so that
    # at the 720 x 1280 reference with a banner on (the HUD's bottom edge 90 higher) the
    # columns still clear the quest panel and the crew button.
    settings = node("Settings", rt(1, 1, -14, -210, 84, 248, 1, 1), vgroup(10), children=[
        btn("ButMusic", rt(0.5, 1, 0, 0, 76, 76, 0.5, 1), "MusicOn", GM, "ButMusicChange"),
        btn("ButSound", rt(0.5, 1, 0, 0, 76, 76, 0.5, 1), "SoundOn", GM, "ButSoundChange"),
        btn("ButRemoveAd", rt(0.5, 1, 0, 0, 76, 76, 0.5, 1), "IconNoAds", GM, "ButRemoveAd"),
    ])
    def side(name, y, sprite, method, caption, extra=None):
        return btn(name, rt(0, 1, 0, y, 104, 104, 0, 1), sprite, GM, method, children=[
            label("Caption", rt(0.5, 0, 0, -4, 130, 28, 0.5, 1), caption, 20, WHITE)] + (extra or []))
    # The side columns stand on the quest panel and the crew button, so they move up with
    # the HUD's bottom edge (a banner) and never reach under them.
    left = node("SideButtons", rt(0, 0, 14, 388, 110, 664, 0, 0), vgroup(36, "LowerLeft"), children=[
        side("ButManagers", 0, "IconManagers", "ButManagerList", "MANAGERS"),
        side("ButShop", -140, "IconShop", "ButShopLootBox", "SHOP"),
        side("ButWheel", -280, "IconWheel", "ButSpinWheel", "WHEEL", [
            pic("Count", rt(1, 1, 6, 6, 44, 44, 1, 1), "BadgeRed", children=[
                label("TextTotalWheel", rt_full(), "0", 22)]),
            pic("SignAdsSpin", rt(0, 1, -6, 6, 44, 44, 0, 1), "IconAd")]),
        side("ButMap", -420, "IconMap", "ButChangeLevelMap", "CITIES", [
            pic("SignNewMap", rt(1, 1, 10, 10, 64, 36, 1, 1), "BadgeNew", active=False)]),
        side("ButGoldTruck", -560, "IconGoldTruck", "ButGoldTruck", "GOLD TRUCK", [
            pic("Ad", rt(0, 1, -6, 6, 44, 44, 0, 1), "IconAd")]),
    ])
    right = node("SideRight", rt(1, 0, -14, 390, 110, 330, 1, 0), vgroup(14, "LowerCenter"), children=[
        btn("ButXIncome", rt(0.5, 1, 0, 0, 104, 104, 0.5, 1), "ButtonRound", GM, "ButXIncome", children=[
            pic("Cooldown", rt_full(-6), "Ring", "#FFD23F", fillMethod="Radial360", fillAmount=0.0,
                fillOrigin=2, fillClockwise=True),
            label("TextXIncome", rt_full(), "x2", FONT_BIG, "#FFD23F"),
            pic("IconAds", rt(1, 0, 8, -8, 44, 44, 1, 0), "IconAd"),
            label("Caption", rt(0.5, 0, 0, -6, 130, 30, 0.5, 1), x_income_caption(), 20)]),
        node("Gap", rt(0.5, 1, 0, 0, 10, 16, 0.5, 1), None),  # room for the caption above
        btn("ButZoomIn", rt(0.5, 1, 0, 0, 64, 64, 0.5, 1), "ButtonPlus", GM, "ButZoomIn"),
        # A horizontal track: the slider's value runs left (zoomed in) to right.
        node("SliderZoom", rt(0.5, 1, 0, 0, 100, 26, 0.5, 1), image("BarBack", WHITE, True),
             comp("Slider", minValue=0.0, maxValue=1.0, wholeNumbers=False, interactable=True,
                  handlers=[handler(GM, "SliderZoomChange")])),
        btn("ButZoomOut", rt(0.5, 1, 0, 0, 64, 64, 0.5, 1), "ButtonMinus", GM, "ButZoomOut"),
    ])
    call = btn("CallButton", rt(1, 0, -20, 20, 220, 220, 1, 0), "ButtonCall", GM, "ButCallFirecar", children=[
        pic("Fill", rt_full(-8), "Ring", "#FFFFFF", fillMethod="Radial360", fillAmount=1.0, fillOrigin=2),
        pic("Icon", rt(0.5, 0.5, 0, 22, 130, 100), "IconFireTruck"),
        label("TextMoney", rt(0.5, 0, 0, 30, 200, 44, 0.5, 0), "$200", FONT_MID, WHITE),
        label("TextName", rt(0.5, 0, 0, 30, 200, 44, 0.5, 0), "Truck not ready", 22, WHITE, active=False, fit=14),
        # Shown by a press while not ready; it goes again when its clip has played.
        node("Message", rt(0.5, 1, -200, 10, 300, 80, 0.5, 0), image("Bubble", WHITE, False),
             comp("Animator", clips=[dict(name="Show", length=2.0, speed=1.0, loop=False)], defaultClip="Show"),
             comp("DisableMe"), active=False, children=[
            label("TextMessage", rt_full(8), "Not enough money!", 24, DARK)]),
    ])
    crew = btn("ButFireman", rt(1, 0, -30, 250, 128, 128, 1, 0), "ButtonRound", GM, "ButFiremanUpgrade", children=[
        pic("Icon", rt(0.5, 0.5, 0, 10, 80, 80), "IconFireman"),
        label("TextLevelFireman", rt(0.5, 0, 0, 4, 130, 32, 0.5, 0), "Level 1", 22)])
    qp = "%s/QuestPanel" % P
    row = node("QuestRow", rt(0.5, 1, 0, 0, 420, 86, 0.5, 1), image("QuestRow", WHITE, True),
               comp("QuestShow", indexQuest=0, typeQuest="CollectMoney",
                    objProcess=qp + "/Rows/QuestRow/Process", objComplete=qp + "/Rows/QuestRow/Complete",
                    textName=qp + "/Rows/QuestRow/TextName", textProcess=qp + "/Rows/QuestRow/Process/TextProcess",
                    iconQuest=qp + "/Rows/QuestRow/Icon", iconDone=qp + "/Rows/QuestRow/Complete/IconDone",
                    processQuest=qp + "/Rows/QuestRow/Process/Bar/Fill", pointTarget=None),
               active=False, children=[
        pic("Icon", rt(0, 0.5, 8, 0, 66, 66, 0, 0.5), "QuestMoney"),
        label("TextName", rt(0, 1, 84, -6, 320, 38, 0, 1), "Quest", 22, WHITE, "MiddleLeft", fit=14),
        node("Process", rt(0, 0, 84, 6, 330, 38, 0, 0), None, children=[
            pic("Bar", rt(0, 0.5, 0, 0, 220, 26, 0, 0.5), "BarBack", children=[
                pic("Fill", rt_full(3), "BarFill", "#7BD65B", fillMethod="Horizontal", fillAmount=0.0)]),
            label("TextProcess", rt(0, 0.5, 0, 0, 220, 26, 0, 0.5), "0/1", 20),
            btn("ButGo", rt(1, 0.5, 0, 0, 92, 38, 1, 0.5), "ButtonBlue", qp + "/Rows/QuestRow#QuestShow",
                "MoveToTarget", "GO", 22)]),
        node("Complete", rt(0, 0, 84, 4, 330, 42, 0, 0), None, active=False, children=[
            pic("IconDone", rt(0, 0.5, 0, 0, 40, 40, 0, 0.5), "IconCheck"),
            glowing(btn("ButClaim", rt(1, 0.5, 0, 0, 150, 42, 1, 0.5), "ButtonGreen", qp + "/Rows/QuestRow#QuestShow",
                "ClaimQuest", "CLAIM", 24))]),
    ])
    quest_panel = node("QuestPanel", rt(0, 0, 12, 12, 440, 340, 0, 0), image("PanelQuest", [1, 1, 1, 0.8], True), children=[
        label("Title", rt(0, 1, 14, -6, 200, 40, 0, 1), "QUESTS", 26, "#FFE8A3", "MiddleLeft"),
        pic("ProgressBar", rt(1, 1, -14, -12, 200, 28, 1, 1), "BarBack", children=[
            pic("Fill", rt_full(3), "BarFill", "#FFB627", fillMethod="Horizontal", fillAmount=0.0),
            label("TextProcessQuest", rt_full(), "0/0", 20)]),
        node("Rows", rt(0.5, 1, 0, -54, 430, 280, 0.5, 1), vgroup(8), children=[row]),
    ])
    # The HUD keeps to the screen's safe area, and makes room for a banner ad.
    return node("HUD", comp("SafeArea", avoidBanners=True), None,
                children=[top, city, gear, settings, left, right, quest_panel, crew, call])
