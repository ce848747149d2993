"""The floating labels over buildings and bank trucks."""
from .scene import comp, obj
from .tables import BUILDING_ID_BASE, CITY_BUILDINGS, CITY_INFO
from .widgets import DARK, FONT_MID, WHITE, btn, glowing, label, node, pic, rt, rt_full


def building_label_template():
    T = "Templates/BuildingLabel"
    me = T + "#TitleBuilding"
    return node("BuildingLabel", rt(0.5, 0.5, 0, 0, 230, 120, 0.5, 0), None, comp("TitleBuilding",
        myBuilding=None, stateButton=T + "/StateButton", butFire=T + "/ButFire", butUpgrade=T + "/ButUpgrade",
        butEarn=T + "/ButEarn", fireState=T + "/FireState", upgradeState=T + "/UpgradeState",
        earnState=T + "/EarnState", textState=T + "/StateButton/TextState", burnMoney=T + "/ButFire/BurnMoney",
        earMoney=T + "/EarnState/EarMoney", numFireman=T + "/FireState/NumFireman",
        processFire=T + "/FireState/Bar/Fill", processEarn=T + "/EarnState/Bar/Fill",
        processEarnSpeed=T + "/EarnState/Bar/FillSpeed", iconManager=T + "/EarnState/IconManager",
        iconNoManager="ManagerEmpty"), comp("HideUnderControls", controls=["Canvas/HUD"], fadeTime=0.15), children=[
        btn("StateButton", rt(1, 1, 0, 0, 60, 40, 1, 0), "ButtonGrey", me, "ButChangeState", active=False,
            children=[label("TextState", rt_full(), "", 18)]),
        btn("ButFire", rt(0.5, 0, 0, 0, 230, 90, 0.5, 0), "ButtonRed", me, "ButFire", children=[
            pic("Icon", rt(0, 0.5, 8, 0, 56, 56, 0, 0.5), "IconFlame"),
            label("BurnMoney", rt(1, 0.5, -10, 0, 156, 60, 1, 0.5), "$0", 28, WHITE, "MiddleRight")]),
        btn("FireState", rt(0.5, 0, 0, 0, 210, 80, 0.5, 0), "LabelBack", me, "ButBurnState", active=False, children=[
            pic("Icon", rt(0, 0.5, 6, 0, 54, 54, 0, 0.5), "IconFireman"),
            label("NumFireman", rt(1, 1, -10, -4, 130, 36, 1, 1), "x4", FONT_MID, "#FFB627", "MiddleRight"),
            pic("Bar", rt(1, 0, -10, 10, 140, 22, 1, 0), "BarBack", children=[
                pic("Fill", rt_full(3), "BarFill", "#FF5A36", fillMethod="Horizontal", fillAmount=1.0)])]),
        btn("ButUpgrade", rt(1, 1, 0, 0, 60, 60, 1, 0), "ButtonGreen", me, "ButUpgrade", active=False),
        node("UpgradeState", rt_full(), None, active=False),
        btn("EarnState", rt(0.5, 0, 0, 0, 220, 84, 0.5, 0), "LabelBack", me, "ButUpgrade", active=False, children=[
            pic("IconManager", rt(0, 0.5, 6, 0, 64, 64, 0, 0.5), "ManagerEmpty"),
            label("EarMoney", rt(1, 1, -10, -4, 150, 38, 1, 1), "$0", 28, "#FFE8A3", "MiddleRight"),
            pic("Bar", rt(1, 0, -10, 10, 140, 22, 1, 0), "BarBack", children=[
                pic("Fill", rt_full(3), "BarFill", "#7BD65B", fillMethod="Horizontal", fillAmount=0.0),
                pic("FillSpeed", rt_full(3), "BarFill", "#3CC8FF", fillMethod="Horizontal", fillAmount=0.0,
                    active=False)])]),
        glowing(btn("ButEarn", rt(0.5, 0, 0, 92, 110, 90, 0.5, 0), "CashBubble", me, "ButEarn", active=False, children=[
            pic("Icon", rt(0.5, 0.5, 0, 6, 64, 64), "IconCash")])),
    ])


def city_labels(ci):
    info = CITY_INFO[ci]
    L = "Canvas/Labels/%s" % info["obj"]
    kids = []
    for bi in range(len(CITY_BUILDINGS[ci])):
        bid = BUILDING_ID_BASE[ci] + bi
        kids.append(obj("Label%d" % bid, [comp("TitleBuilding",
            myBuilding="Cities/%s/Buildings/B%d" % (info["obj"], bid))], instance="Templates/BuildingLabel"))
    kids.append(node("BankTruckLabel", rt(0.5, 0.5, 0, 0, 200, 110, 0.5, 0), None, comp("TitleBankTruck",
        myBankTruck="Cities/%s/BankTruck" % info["obj"], butEarn=L + "/BankTruckLabel/ButEarn",
        earMoney=L + "/BankTruckLabel/ButEarn/Money"), comp("HideUnderControls", controls=["Canvas/HUD"], fadeTime=0.15),
        children=[
        glowing(btn("ButEarn", rt(0.5, 0, 0, 0, 200, 100, 0.5, 0), "CashBubble", L + "/BankTruckLabel#TitleBankTruck",
            "ButWatchAdToGetMoney", active=False, children=[
            pic("Icon", rt(0, 0.5, 8, 6, 56, 56, 0, 0.5), "IconAd"),
            label("Money", rt(1, 0.5, -10, 6, 130, 50, 1, 0.5), "$0", 26, DARK, "MiddleRight")]))]))
    return node(info["obj"], rt_full(), None, children=kids, active=(ci == 0))
