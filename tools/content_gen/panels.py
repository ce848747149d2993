"""The panels: building, manager, crew, shop, wheel, come-back, settings and save care."""
import math
from .scene import comp, handler
from .tables import CITY_INFO, GAME
from .widgets import DARK, DIM, FONT_BIG, FONT_MID, GM, WHITE, btn, button, close_button, hgroup, image, label, node, pic, rt, rt_full, scroll_view, stars, window


def stat_row(name, y, caption, value, icon):
    return pic(name, rt(0.5, 1, 0, y, 560, 70, 0.5, 1), "PanelRow", children=[
        pic("Icon", rt(0, 0.5, 10, 0, 54, 54, 0, 0.5), icon),
        label("Caption", rt(0, 0.5, 76, 0, 240, 60, 0, 0.5), caption, 26, "#5C6784", "MiddleLeft"),
        label("Value", rt(1, 0.5, -14, 0, 250, 60, 1, 0.5), value, FONT_MID, DARK, "MiddleRight", fit=24)])


def upgrade_buttons(target):
    """The +1 STAR and LEVEL UP buttons at the foot of an upgrade box, calling `target`."""
    return [
        btn("ButUpgradeStar", rt(0.5, 0, -150, 40, 260, 110, 0.5, 0), "ButtonYellow", target,
            "UpgradeStar", children=[label("Caption", rt(0.5, 1, 0, -6, 250, 44, 0.5, 1), "+1 STAR", FONT_MID),
                                     label("Cost", rt(0.5, 0, 0, 8, 250, 40, 0.5, 0), "100 GOLD", 24, "#7A4B00")]),
        btn("ButUpgrade", rt(0.5, 0, 150, 40, 280, 110, 0.5, 0), "ButtonGreen", target,
            "ButUpgrade", children=[label("Caption", rt(0.5, 1, 0, -6, 270, 44, 0.5, 1), "LEVEL UP", FONT_MID),
                                    label("TextCost", rt(0.5, 0, 0, 8, 270, 40, 0.5, 0), "$0", 26, "#FFF6C9")])]


def panels():
    P = "Canvas/Panels"
    out = []

    # Setting a building on fire, confirmed.
    p = P + "/BoxConfirmFire"
    out.append(node("BoxConfirmFire", rt_full(), comp("BoxConfirmFire",
        iconBuilding=p + "/Window/IconBuilding", textName=p + "/Window/TextName", textCost=p + "/Window/TextCost",
        butConfirm=p + "/Window/ButConfirm", costFireFight="0"), active=False, children=[
        pic("Dim", rt_full(), "", DIM, raycast=True),
        window(p, 600, 560, "SET ON FIRE?", [
            pic("IconBuilding", rt(0.5, 1, 0, -116, 180, 180, 0.5, 1), "BuildingBakery"),
            label("TextName", rt(0.5, 1, 0, -310, 540, 44, 0.5, 1), "BUILDING: ", FONT_MID, DARK),
            label("TextCost", rt(0.5, 1, 0, -360, 540, 44, 0.5, 1), "COST: ", FONT_MID, DARK),
            btn("ButConfirm", rt(0.5, 0, 0, 30, 300, 92, 0.5, 0), "ButtonRed", p + "#BoxConfirmFire", "ButConfirm", "BURN IT!"),
            close_button(p + "#BoxConfirmFire")])]))

    # Building upgrade.
    p = P + "/BoxBuildingUpgrade"
    w = p + "/Window"
    out.append(node("BoxBuildingUpgrade", rt_full(), comp("BoxBuildingUpgrade",
        textName=w + "/Header/Title", textLevel=w + "/LevelBadge/TextLevel", textIncome=w + "/RowIncome/Value",
        textTime=w + "/RowTime/Value", textLvManager=w + "/Manager/ButManagerFull/TextLvManager",
        butManagerEmpty=w + "/Manager/ButManagerEmpty", butManagerFull=w + "/Manager/ButManagerFull",
        butAutoEarn=w + "/ButAutoEarn", iconAutoEarn=w + "/IconAutoEarn",
        textCostUpgrade=w + "/ButUpgrade/TextCost", textCostAutoEarn=w + "/ButAutoEarn/TextCost",
        iconBuilding=w + "/IconBuilding", iconManager=w + "/Manager/ButManagerFull/IconManager"),
        active=False, children=[
        pic("Dim", rt_full(), "", DIM, raycast=True),
        window(p, 660, 900, "BUILDING", [
            pic("IconBuilding", rt(0, 1, 40, -120, 200, 200, 0, 1), "BuildingBakery"),
            pic("LevelBadge", rt(0, 1, 180, -120, 96, 96, 0, 1), "BadgeRed", children=[
                label("Caption", rt(0.5, 1, 0, -2, 96, 30, 0.5, 1), "LEVEL", 24),
                label("TextLevel", rt(0.5, 0, 0, 8, 96, 52, 0.5, 0), "1", FONT_BIG)]),
            pic("IconAutoEarn", rt(0, 1, 40, -330, 200, 44, 0, 1), "BadgeAuto", active=False, children=[
                label("Caption", rt_full(), "AUTO EARN", 22)]),
            node("Manager", rt(1, 1, -40, -120, 300, 250, 1, 1), None, children=[
                btn("ButManagerEmpty", rt_full(), "ManagerSlotEmpty", p + "#BoxBuildingUpgrade", "ButAddManager",
                    children=[label("Caption", rt(0.5, 0, 0, 16, 280, 40, 0.5, 0), "+ ADD MANAGER", 26, DARK)]),
                btn("ButManagerFull", rt_full(), "ManagerSlot", p + "#BoxBuildingUpgrade", "ButUpdateManager",
                    active=False, children=[
                    pic("IconManager", rt(0.5, 1, 0, -12, 170, 170, 0.5, 1), "ManagerEmpty"),
                    label("TextLvManager", rt(0.5, 0, 0, 14, 280, 40, 0.5, 0), "No!", 26, DARK)])]),
            stat_row("RowIncome", -400, "INCOME", "$0", "IconCoin"),
            stat_row("RowTime", -480, "CYCLE (s)", "0", "IconClock"),
            btn("ButAutoEarn", rt(0.5, 1, 0, -570, 420, 84, 0.5, 1), "ButtonBlue", p + "#BoxBuildingUpgrade", "ButAutoEarn",
                active=False, children=[label("TextCost", rt_full(), "AUTO EARN", 26)]),
            btn("ButUpgrade", rt(0.5, 0, 0, 40, 440, 120, 0.5, 0), "ButtonGreen", p + "#BoxBuildingUpgrade", "ButUpgrade",
                children=[label("Caption", rt(0.5, 1, 0, -8, 420, 44, 0.5, 1), "UPGRADE", FONT_BIG),
                          label("TextCost", rt(0.5, 0, 0, 10, 420, 44, 0.5, 0), "$0", FONT_MID, "#FFF6C9")]),
            close_button(p + "#BoxBuildingUpgrade")])]))

    # Manager list, its rows and the transfer question.
    p = P + "/BoxManagerList"
    rows = p + "/Window/ShowList/Rows"
    item = rows + "/Item"
    out.append(node("BoxManagerList", rt_full(), comp("BoxManagerList", itemManager=item,
        showList=p + "/Window/ShowList", showNoManager=p + "/Window/ShowNoManager"), active=False, children=[
        pic("Dim", rt_full(), "", DIM, raycast=True),
        window(p, 680, 1040, "MANAGERS", [
            scroll_view("ShowList", rt(0.5, 1, 0, -116, 640, 880, 0.5, 1), p + "/Window/ShowList", spacing=10, pad=4, rows=[
                    # 128 high: a part of the seventh row shows, so the list reads as one to scroll.
                    node("Item", rt(0.5, 1, 0, 0, 620, 128, 0.5, 1), image("PanelRow", WHITE, True),
                         button(item + "#ItemManager", "ButItemClick"),
                         comp("ItemManager", textName=item + "/TextName", textClass=item + "/TextClass",
                              textLevel=item + "/TextLevel",
                              listStars=[item + "/Stars/Star%d" % k for k in range(5)],
                              flagManager=item + "/Flag", iconManager=item + "/IconManager",
                              showWorking=item + "/ShowWorking"),
                         children=[
                        pic("IconManager", rt(0, 0.5, 10, 0, 116, 116, 0, 0.5), "ManagerEmpty"),
                        # Who, then the rarity and the level under it.
                        label("TextName", rt(0, 1, 140, -6, 250, 40, 0, 1), "Manager", 28, DARK, "MiddleLeft", fit=24),
                        label("TextClass", rt(0, 0.5, 140, -2, 240, 34, 0, 0.5), "NORMAL", 24, "#5C6784", "MiddleLeft"),
                        label("TextLevel", rt(0, 0, 140, 8, 200, 36, 0, 0), "Level 1", 24, DARK, "MiddleLeft"),
                        node("StarsBack", rt(0, 0.5, 380, 0, 200, 40, 0, 0.5), None, children=[
                            pic("Star%d" % k, rt(0, 0.5, k * 40, 0, 36, 36, 0, 0.5), "StarEmpty") for k in range(5)]),
                        node("Stars", rt(0, 0.5, 380, 0, 200, 40, 0, 0.5), None, children=[
                            pic("Star%d" % k, rt(0, 0.5, k * 40, 0, 36, 36, 0, 0.5), "Star", active=False) for k in range(5)]),
                        pic("Flag", rt(1, 1, -12, -12, 60, 40, 1, 1), "Flag0"),
                        pic("ShowWorking", rt(1, 0, -12, 10, 150, 38, 1, 0), "BadgeAuto", active=False, children=[
                            label("Caption", rt_full(), "WORKING", 24)])])]),
            label("ShowNoManager", rt(0.5, 0.5, 0, 0, 560, 200), "No managers yet!\nWin them from quests, loot boxes and the wheel.",
                  FONT_MID, DARK, active=False),
            close_button(p + "#BoxManagerList")])]))

    p = P + "/BoxConfirmManager"
    out.append(node("BoxConfirmManager", rt_full(), comp("BoxConfirmManager", iconBuilding=p + "/Window/IconBuilding",
        iconManager=p + "/Window/IconManager", textInformation=p + "/Window/TextInformation"), active=False, children=[
        pic("Dim", rt_full(), "", DIM, raycast=True),
        window(p, 620, 620, "MOVE MANAGER?", [
            pic("IconBuilding", rt(0.5, 1, -130, -120, 170, 170, 0.5, 1), "BuildingBakery"),
            pic("Arrow", rt(0.5, 1, 0, -175, 60, 60, 0.5, 1), "IconArrowRight"),
            pic("IconManager", rt(0.5, 1, 130, -120, 170, 170, 0.5, 1), "ManagerEmpty"),
            label("TextInformation", rt(0.5, 1, 0, -310, 560, 130, 0.5, 1), "", 26, DARK),
            btn("ButConfirm", rt(0.5, 0, 130, 36, 220, 88, 0.5, 0), "ButtonGreen", p + "#BoxConfirmManager", "ButConfirm", "YES"),
            btn("ButCancel", rt(0.5, 0, -130, 36, 220, 88, 0.5, 0), "ButtonGrey", p + "#BoxConfirmManager", "ButCloseBox", "NO")])]))

    # Manager upgrade.
    p = P + "/BoxManagerUpgrade"
    w = p + "/Window"
    out.append(node("BoxManagerUpgrade", rt_full(), comp("BoxManagerUpgrade", textClass=w + "/TextClass",
        textName=w + "/Header/Title", textLevel=w + "/LevelBadge/TextLevel", textIncome=w + "/RowIncome/Value",
        textUpgrade=w + "/ButUpgrade/TextCost", skillItem=w + "/Skills/Rows/Skill",
        listStars=[w + "/Stars/Star%d" % k for k in range(5)], iconFlag=w + "/Flag", iconManager=w + "/IconManager",
        butUpgradeStar=w + "/ButUpgradeStar"), active=False, children=[
        pic("Dim", rt_full(), "", DIM, raycast=True),
        window(p, 660, 960, "MANAGER", [
            pic("IconManager", rt(0, 1, 40, -116, 220, 220, 0, 1), "ManagerEmpty"),
            pic("Flag", rt(0, 1, 200, -116, 66, 44, 0, 1), "Flag0"),
            label("TextClass", rt(1, 1, -40, -120, 320, 50, 1, 1), "NORMAL", FONT_BIG, "#3C8DDE", "MiddleRight"),
            pic("LevelBadge", rt(1, 1, -40, -180, 120, 96, 1, 1), "BadgeRed", children=[
                label("Caption", rt(0.5, 1, 0, -2, 120, 30, 0.5, 1), "LEVEL", 24),
                label("TextLevel", rt(0.5, 0, 0, 8, 120, 52, 0.5, 0), "1", FONT_BIG)]),
            node("Stars", rt(0.5, 1, 0, -380, 320, 60, 0.5, 1), None, children=stars(w + "/Stars")),
            scroll_view("Skills", rt(0.5, 1, 0, -450, 560, 130, 0.5, 1), w + "/Skills", spacing=5, rows=[
                pic("Skill", rt(0.5, 1, 0, 0, 560, 40, 0.5, 1), "PanelRow", children=[
                    label("Text", rt_full(), "Bakery Management", 24, DARK)])]),
            stat_row("RowIncome", -590, "INCOME / CYCLE", "$0", "IconCoin"),
            *upgrade_buttons(p + "#BoxManagerUpgrade"),
            close_button(p + "#BoxManagerUpgrade")])]))

    # Fireman crew upgrade.
    p = P + "/BoxFiremanUpgrade"
    w = p + "/Window"
    out.append(node("BoxFiremanUpgrade", rt_full(), comp("BoxFiremanUpgrade", textLevel=w + "/LevelBadge/TextLevel",
        textSpeedMove=w + "/RowSpeed/Value", textSpeedFire=w + "/RowFire/Value", textUpgrade=w + "/ButUpgrade/TextCost",
        listStars=[w + "/Stars/Star%d" % k for k in range(5)], butUpgradeStar=w + "/ButUpgradeStar",
        butUseBoost=w + "/ButUseBoost"), active=False, children=[
        pic("Dim", rt_full(), "", DIM, raycast=True),
        window(p, 660, 960, "FIRE CREW", [
            pic("Icon", rt(0, 1, 40, -116, 200, 200, 0, 1), "IconFireman"),
            pic("LevelBadge", rt(1, 1, -40, -130, 120, 96, 1, 1), "BadgeRed", children=[
                label("Caption", rt(0.5, 1, 0, -2, 120, 30, 0.5, 1), "LEVEL", 24),
                label("TextLevel", rt(0.5, 0, 0, 8, 120, 52, 0.5, 0), "1", FONT_BIG)]),
            node("Stars", rt(0.5, 1, 90, -250, 320, 60, 0.5, 1), None, children=stars(w + "/Stars")),
            stat_row("RowSpeed", -340, "TRUCK SPEED", "+0 m/s", "IconFireTruck"),
            stat_row("RowFire", -420, "FIRE TIME", "-0 s per fire", "IconClock"),
            btn("ButUseBoost", rt(0.5, 1, 0, -510, 520, 96, 0.5, 1), "ButtonBlue", p + "#BoxFiremanUpgrade", "ButUseBoost",
                children=[label("Caption", rt_full(), "CREW BOOST: 2 FIREMEN PER TRUCK", 24)]),
            *upgrade_buttons(p + "#BoxFiremanUpgrade"),
            close_button(p + "#BoxFiremanUpgrade")])]))
    return out


def save_care():
    """Settings, restore and confirm panels, run by one BoxSettings on their always-active holder."""
    P = "Canvas/SaveCare"
    T = P + "#BoxSettings"
    s, r, c = P + "/BoxSettings/Window", P + "/BoxRestore/Window", P + "/BoxSaveConfirm/Window"
    def wide(name, y, sprite, method, caption):
        return btn(name, rt(0.5, 1, 0, y, 540, 88, 0.5, 1), sprite, T, method, caption, FONT_MID)
    def switch(name, x, method, target, caption, icon):
        return btn(name, rt(0.5, 1, x, -112, 184, 120, 0.5, 1), "ButtonBlue", target, method, children=[
            pic("Icon", rt(0.5, 1, 0, -6, 60, 60, 0.5, 1), icon),
            label("Caption", rt(0.5, 0, 0, 6, 176, 44, 0.5, 0), caption, 24, WHITE, fit=24)])
    settings = node("BoxSettings", rt_full(), None, active=False, children=[
        pic("Dim", rt_full(), "", DIM, raycast=True),
        window(P + "/BoxSettings", 620, 1156, "SETTINGS", [
            # Music, sound and no-ads: what the HUD's edge held once.
            switch("ButMusic", -196, "ButMusic", T, "MUSIC: ON", "MusicOn"),
            switch("ButSound", 0, "ButSound", T, "SOUND: ON", "SoundOn"),
            switch("ButRemoveAd", 196, "ButRemoveAd", GM, "NO ADS", "IconNoAds"),
            node("Zoom", rt(0.5, 1, 0, -250, 540, 88, 0.5, 1), None, children=[
                label("Caption", rt(0, 0.5, 0, 0, 130, 60, 0, 0.5), "ZOOM", 26, "#8C6A00", "MiddleLeft"),
                node("SliderZoom", rt(1, 0.5, -10, 0, 390, 88, 1, 0.5), image("BarBack", [1, 1, 1, 0], True),
                     comp("Slider", minValue=0.0, maxValue=1.0, wholeNumbers=False, interactable=True,
                          handlers=[handler(GM, "SliderZoomChange")]))]),
            # A buzz on a collect, a fire put out and a reward (phones); rests while sound is off.
            wide("ButVibration", -348, "ButtonBlue", "ButVibration", "VIBRATION: ON"),
            label("SaveTitle", rt(0.5, 1, 0, -444, 540, 40, 0.5, 1), "YOUR SAVE", 26, "#8C6A00"),
            wide("ButExport", -490, "ButtonGreen", "ButExport", "EXPORT SAVE CODE"),
            wide("ButImport", -586, "ButtonGreen", "ButImport", "IMPORT SAVE CODE"),
            wide("ButRestore", -682, "ButtonYellow", "ButRestore", "RESTORE A BACKUP"),
            wide("ButReset", -778, "ButtonRed", "ButReset", "RESET PROGRESS"),
            label("TextMessage", rt(0.5, 1, 0, -872, 560, 120, 0.5, 1), "", 24, DARK),
            label("TextStorage", rt(0.5, 0, 0, 70, 560, 40, 0.5, 0), "", 24, "#5C6784"),
            label("TextVersion", rt(0.5, 0, 0, 28, 560, 40, 0.5, 0), "Firetown", 24, "#5C6784"),
            close_button(T)])])
    restore = node("BoxRestore", rt_full(), None, active=False, children=[
        pic("Dim", rt_full(), "", DIM, raycast=True),
        window(P + "/BoxRestore", 620, 800, "RESTORE BACKUP", [
            label("TextRestoreInfo", rt(0.5, 1, 0, -112, 560, 130, 0.5, 1), "", 26, DARK),
            pic("Backup", rt(0.5, 1, 0, -262, 560, 230, 0.5, 1), "PanelRow", children=[
                label("TextBackupNumber", rt(0.5, 1, 0, -14, 520, 44, 0.5, 1), "NEWEST BACKUP 1 OF 1", 26, "#8C6A00"),
                label("TextBackupDate", rt(0.5, 1, 0, -66, 520, 50, 0.5, 1), "", FONT_MID, DARK),
                label("TextBackupSummary", rt(0.5, 1, 0, -130, 520, 60, 0.5, 1), "", FONT_MID, DARK)]),
            btn("ButNewer", rt(0.5, 1, -140, -496, 250, 88, 0.5, 1), "ButtonGrey", T, "ButNewer", "< NEWER", 26),
            btn("ButOlder", rt(0.5, 1, 140, -496, 250, 88, 0.5, 1), "ButtonGrey", T, "ButOlder", "OLDER >", 26),
            btn("ButRestoreBackup", rt(0.5, 0, 0, 122, 360, 88, 0.5, 0), "ButtonGreen", T, "ButRestoreBackup", "RESTORE"),
            btn("ButNewGame", rt(0.5, 0, 0, 22, 360, 88, 0.5, 0), "ButtonRed", T, "ButNewGame", "NEW GAME", active=False),
            btn("ButClose", rt(1, 1, -20, -20, 84, 84, 1, 1), "ButtonClose", T, "ButCloseRestore")])])
    confirm = node("BoxSaveConfirm", rt_full(), None, active=False, children=[
        pic("Dim", rt_full(), "", DIM, raycast=True),
        window(P + "/BoxSaveConfirm", 620, 600, "ARE YOU SURE?", [
            label("TextConfirmBody", rt(0.5, 1, 0, -116, 560, 300, 0.5, 1), "", 28, DARK),
            btn("ButConfirm", rt(0.5, 0, 0, 30, 320, 92, 0.5, 0), "ButtonRed", T, "ButConfirm", "OK"),
            btn("ButClose", rt(1, 1, -20, -20, 84, 84, 1, 1), "ButtonClose", T, "ButCloseConfirm")])])
    box = comp("BoxSettings",
               boxSettings=P + "/BoxSettings", textMusic=s + "/ButMusic/Caption", textSound=s + "/ButSound/Caption",
               textVibration=s + "/ButVibration/Caption", butVibration=s + "/ButVibration",
               butRestore=s + "/ButRestore", textMessage=s + "/TextMessage", textStorage=s + "/TextStorage",
               textVersion=s + "/TextVersion",
               boxRestore=P + "/BoxRestore", textRestoreTitle=r + "/Header/Title", textRestoreInfo=r + "/TextRestoreInfo",
               textBackupNumber=r + "/Backup/TextBackupNumber", textBackupDate=r + "/Backup/TextBackupDate",
               textBackupSummary=r + "/Backup/TextBackupSummary", butRestoreBackup=r + "/ButRestoreBackup",
               butOlder=r + "/ButOlder", butNewer=r + "/ButNewer", butNewGame=r + "/ButNewGame",
               butCloseRestore=r + "/ButClose",
               boxConfirm=P + "/BoxSaveConfirm", textConfirmTitle=c + "/Header/Title",
               textConfirmBody=c + "/TextConfirmBody", textConfirmButton=c + "/ButConfirm/Caption")
    return node("SaveCare", rt_full(), box, children=[settings, restore, confirm])


def card(name, path, active=True):
    """A reward card: frame, tinted back, picture and value line."""
    return node(name, rt(0.5, 0.5, 0, 0, 200, 270), None, comp("CardReward",
        borderCard=path + "/Border", colorCard=path + "/Color", iconCard=path + "/Icon", textValue=path + "/TextValue",
        borderNormal="CardBorderNormal", borderRare="CardBorderRare", borderEpic="CardBorderEpic",
        borderLegendary="CardBorderLegendary", colorNormal="#B8C4D0", colorRare="#6FB3FF",
        colorEpic="#C58CFF", colorLegendary="#FFD45E",
        moneyPackA="MoneyPackA", moneyPackB="MoneyPackB", moneyPackC="MoneyPackC", moneyPackD="MoneyPackD",
        goldPackA="GoldPackA", goldPackB="GoldPackB", goldPackC="GoldPackC", goldPackD="GoldPackD",
        diamondPackA="DiamondPackA", diamondPackB="DiamondPackB", diamondPackC="DiamondPackC",
        diamondPackD="DiamondPackD", iconWheelSpin="IconWheelSpin"), active=active, children=[
        pic("Color", rt_full(8), "CardBack", "#B8C4D0"),
        pic("Border", rt_full(), "CardBorderNormal"),
        pic("Icon", rt(0.5, 0.5, 0, 24, 150, 150), "MoneyPackA"),
        label("TextValue", rt(0.5, 0, 0, 20, 190, 44, 0.5, 0), "+0", FONT_MID, DARK)])


# The opened loot box: the chest below the cards, its lid flying off, the cards rising.
LOOT = dict(box_y=-170, cards_y=180, button_y=-420, lid_seconds=0.35, rise_seconds=0.45)


def opened_box(kind):
    lid = pic("Lid", rt(0.5, 0.5, 0, 32, 170, 48), "LootBoxLid" + kind)
    lid["components"].append(comp("UiMotion", fromOffset=[0.0, 0.0], toOffset=[70.0, 130.0], fromAngle=0.0,
                                  toAngle=-32.0, delay=0.1, duration=LOOT["lid_seconds"]))
    box = pic("Effect%sBox" % kind, rt(0.5, 0.5, 0, LOOT["box_y"], 320, 320), "LootBox%sOpen" % kind, active=False,
              children=[lid])
    box["components"].append(comp("UiMotion", fromScale=0.6, toScale=1.0, duration=0.25))
    return box


def panels_more():
    P = "Canvas/Panels"
    out = []
    # Loot-box shop.
    p = P + "/BoxShopLootBox"
    w = p + "/Window"
    r = p + "/BoxReward"
    def box_offer(name, x, sprite, method, caption, cost_name, cost, cost_icon):
        return btn(name, rt(0.5, 1, x, -120, 190, 300, 0.5, 1), "PanelOffer", p + "#BoxShopLootBox", method, children=[
            pic("Box", rt(0.5, 1, 0, -16, 150, 150, 0.5, 1), sprite),
            label("Caption", rt(0.5, 1, 0, -172, 180, 40, 0.5, 1), caption, 24, DARK),
            pic("Price", rt(0.5, 0, 0, 14, 170, 56, 0.5, 0), "ButtonGreen", children=[
                pic("Icon", rt(0, 0.5, 6, 0, 40, 40, 0, 0.5), cost_icon),
                label(cost_name, rt(1, 0.5, -8, 0, 120, 50, 1, 0.5), cost, 26, WHITE, "MiddleRight")])])
    def pack(name, x, y, sprite, method, caption, active=True):
        return btn(name, rt(0.5, 1, x, y, 190, 170, 0.5, 1), "PanelOffer", p + "#BoxShopLootBox", method, active=active,
                   children=[pic("Icon", rt(0.5, 1, 0, -10, 110, 110, 0.5, 1), sprite),
                             label("Caption", rt(0.5, 0, 0, 8, 180, 40, 0.5, 0), caption, 24, DARK)])
    out.append(node("BoxShopLootBox", rt_full(), comp("BoxShopLootBox", boxReward=r,
        effectFreeBox=r + "/EffectFreeBox", effectBlueBox=r + "/EffectBlueBox", effectGoldBox=r + "/EffectGoldBox",
        containCard=r + "/ContainCard", costBlueBox=GAME["costBlueBox"], costGoldBox=GAME["costGoldBox"],
        textCostBlue=w + "/BlueBox/Price/TextCostBlue", textCostGold=w + "/GoldBox/Price/TextCostGold"),
        active=False, children=[
        pic("Dim", rt_full(), "", DIM, raycast=True),
        window(p, 680, 1000, "SHOP", [
            box_offer("FreeBox", -210, "LootBoxFree", "ButFreeBox", "FREE BOX", "TextFree", "FREE", "IconAd"),
            box_offer("BlueBox", 0, "LootBoxBlue", "ButBlueBox", "BLUE BOX", "TextCostBlue", str(GAME["costBlueBox"]), "IconGold"),
            box_offer("GoldBox", 210, "LootBoxGold", "ButGoldBox", "GOLD BOX", "TextCostGold", str(GAME["costGoldBox"]), "IconDiamond"),
            label("PacksTitle", rt(0.5, 1, 0, -440, 600, 44, 0.5, 1), "FREE PACKS", FONT_MID, DARK),
            pack("FreeGoldPack", -110, -500, "GoldPackB", "ButFreeGoldPack", "+100 GOLD"),
            pack("FreeDiamondPack", 110, -500, "DiamondPackB", "ButFreeDiamondPack", "+20 GEMS"),
            # Store packs: no in-app store in this build, so they stay hidden.
            pack("NormalGoldPack", -210, -700, "GoldPackC", "ButNormalGoldPack", "5,000", active=False),
            pack("BigGoldPack", 0, -700, "GoldPackD", "ButBigGoldPack", "50,000", active=False),
            pack("NormalDiamondPack", 210, -700, "DiamondPackC", "ButNormalDiamondPack", "1,000", active=False),
            pack("BigDiamondPack", 0, -880, "DiamondPackD", "ButBigDiamondPack", "20,000", active=False),
            close_button(p + "#BoxShopLootBox")]),
        node("BoxReward", rt_full(), None, active=False, children=[
            pic("Dim", rt_full(), "", [0, 0, 0, 0.8], raycast=True),
            opened_box("Free"), opened_box("Blue"), opened_box("Gold"),
            # The cards rise out of the open box into their row.
            node("ContainCard", rt(0.5, 0.5, 0, LOOT["cards_y"], 680, 300), hgroup(20, "MiddleCenter"),
                 comp("UiMotion", fromOffset=[0.0, float(LOOT["box_y"] - LOOT["cards_y"])], toOffset=[0.0, 0.0],
                      fromScale=0.2, toScale=1.0, delay=LOOT["lid_seconds"] * 0.6, duration=LOOT["rise_seconds"]),
                 children=[card("Card", r + "/ContainCard/Card")]),
            btn("ButConfirmCard", rt(0.5, 0.5, 0, LOOT["button_y"], 320, 100), "ButtonGreen", p + "#BoxShopLootBox",
                "ButConfirmCard", "COLLECT", FONT_BIG)])]))

    # Spin wheel: eight segments, segment i drawn at -45 i degrees so that stop k (wheel at
    # 45 k degrees) brings segment k under the pointer at the top.
    p = P + "/BoxSpinWheel"
    w = p + "/Window"
    segs = []
    seg_colors = ["#FF6B6B", "#FFD93D", "#6BCB77", "#4D96FF", "#FF8FAB", "#FFA94D", "#9B5DE5", "#00BBF9"]
    for i in range(8):
        prize_pic = pic("Image", rt(0.5, 1, 0, -40, 84, 84, 0.5, 1), "MoneyPackA")
        prize_text = label("Text", rt(0.5, 1, 0, -130, 140, 36, 0.5, 1), "$0", 24, WHITE)
        if 3 <= i <= 5:
            # The lower segments turn their prize half a turn so it stands upright at rest.
            prize_pic["rotation"] = [0.0, 0.0, 180.0]
            prize_text["rotation"] = [0.0, 0.0, 180.0]
        segs.append(node("Seg%d" % i, rt(0.5, 0.5, 0, 0, 520, 520), None, children=[
            # The slice's own box (not the whole wheel's), so its pixels go to its edges.
            pic("Slice", rt(0.5, 1, 0, -20, 200, 240, 0.5, 1), "WheelSlice", seg_colors[i]), prize_pic, prize_text]))
        segs[-1]["rotation"] = [0.0, 0.0, -45.0 * i]
    lamps = []
    for k in range(16):
        a = math.radians(k * 22.5)
        lamps.append(node("Lamp%d" % k, rt(0.5, 0.5, 282 * math.sin(a), 282 * math.cos(a), 30, 30), None, children=[
            pic("Off", rt_full(), "LampOff"), pic("On", rt_full(), "LampOn", active=False)]))
    curves = [
        dict(keys=[dict(time=0.0, value=0.0, inTangent=0.0, outTangent=2.2), dict(time=1.0, value=1.0, inTangent=0.0, outTangent=0.0)]),
        dict(keys=[dict(time=0.0, value=0.0, inTangent=0.0, outTangent=1.6), dict(time=0.55, value=0.86, inTangent=0.9, outTangent=0.9),
                   dict(time=1.0, value=1.0, inTangent=0.0, outTangent=0.0)]),
        dict(keys=[dict(time=0.0, value=0.0, inTangent=0.0, outTangent=0.6), dict(time=0.3, value=0.45, inTangent=2.0, outTangent=2.0),
                   dict(time=1.0, value=1.0, inTangent=0.0, outTangent=0.0)]),
    ]
    out.append(node("BoxSpinWheel", rt_full(), comp("BoxSpinWheel", textStatus=w + "/TextStatus",
        borderWheel=w + "/BorderWheel", contentWheel=w + "/BorderWheel/ContentWheel", containResult=w + "/ContainResult",
        imgResult=w + "/ImgResult", defaultSprite="IconWheelSpin",
        moneyPackA="MoneyPackA", moneyPackB="MoneyPackB", moneyPackC="MoneyPackC", moneyPackD="MoneyPackD",
        goldPackA="GoldPackA", goldPackB="GoldPackB", goldPackC="GoldPackC", goldPackD="GoldPackD",
        diamondPackA="DiamondPackA", diamondPackB="DiamondPackB", diamondPackC="DiamondPackC", diamondPackD="DiamondPackD",
        prize=list(range(8)), listPrize=[w + "/BorderWheel/ContentWheel/Seg%d" % i for i in range(8)],
        animationCurves=curves), active=False, children=[
        pic("Dim", rt_full(), "", [0, 0, 0, 0.8], raycast=True),
        window(p, 700, 1080, "LUCKY WHEEL", [
            node("BorderWheel", rt(0.5, 0.5, 0, 40, 600, 600), image("WheelRim", WHITE, False),
                 comp("BlinkLightWheel", containLight=w + "/BorderWheel/Lamps", timeBlink=0.1), children=[
                node("ContentWheel", rt(0.5, 0.5, 0, 0, 520, 520), None, children=segs),
                node("Lamps", rt_full(), None, children=lamps)]),
            node("Pointer", rt(0.5, 0.5, 0, 350, 70, 90), image("WheelPointer", WHITE, False),
                 comp("AudioSource", clip="WheelTick", loop=False, volume=0.6, playOnAwake=False),
                 comp("ArrowSpinCollider", audioPlay=w + "/Pointer#AudioSource", textResult=w + "/ContainResult/TextResult",
                      imgResult=w + "/ContainResult/ImgResult")),
            pic("ImgResult", rt(0.5, 0.5, 0, 40, 150, 150), "IconWheelSpin"),
            node("ContainResult", rt(0.5, 0.5, 0, 40, 190, 190), image("WheelHub", WHITE, False),
                 comp("Animator", clips=[dict(name="Idle", length=1.0, speed=1.0, loop=True),
                                         dict(name="Show", length=0.6, speed=1.0, loop=False)],
                      transitions=[dict(trigger="TriPlay", clip="Show", layer=0)], defaultClip="Idle"),
                 active=False, children=[pic("ImgResult", rt(0.5, 0.5, 0, 20, 100, 100), "MoneyPackA"),
                                         label("TextResult", rt(0.5, 0, 0, 16, 180, 40, 0.5, 0), "", 26)]),
            btn("TapArea", rt(0.5, 0.5, 0, 40, 600, 600), "", p + "#BoxSpinWheel", "ButtonUp", color=[1, 1, 1, 0]),
            label("TextStatus", rt(0.5, 0, 0, 70, 600, 60, 0.5, 0), "Tap to SPIN", FONT_BIG, WHITE),
            close_button(p + "#BoxSpinWheel")], sprite="PanelWheel")]))

    # Shared watch-an-ad offer.
    p = P + "/BoxConfirmWatchAd"
    out.append(node("BoxConfirmWatchAd", rt_full(), comp("BoxConfirmWatchAd", iconReward=p + "/Window/IconReward",
        textReward=p + "/Window/TextReward", textDetail=p + "/Window/TextDetail", textNotLoaded=p + "/Window/TextNotLoaded",
        typeLootBox="LootBoxFree", typeGold="GoldPackB", typeDiamond="DiamondPackB", typeSpin="IconWheelSpin",
        typeXIncome="IconX2", typeGoldTruck="IconGoldTruck", typeMoney="MoneyPackC"), active=False, children=[
        pic("Dim", rt_full(), "", DIM, raycast=True),
        window(p, 620, 700, "FREE REWARD", [
            pic("IconReward", rt(0.5, 1, 0, -116, 200, 200, 0.5, 1), "LootBoxFree"),
            label("TextReward", rt(0.5, 1, 0, -330, 560, 50, 0.5, 1), "", FONT_BIG, DARK),
            label("TextDetail", rt(0.5, 1, 0, -390, 560, 90, 0.5, 1), "", 26, "#5C6784"),
            label("TextNotLoaded", rt(0.5, 0, 0, 146, 560, 40, 0.5, 0), "No video is ready yet. Try again in a moment.",
                  24, "#C0392B", active=False),
            btn("ButConfirm", rt(0.5, 0, 0, 36, 340, 100, 0.5, 0), "ButtonGreen", p + "#BoxConfirmWatchAd", "ButConfirm",
                children=[pic("Icon", rt(0, 0.5, 16, 0, 56, 56, 0, 0.5), "IconAd"),
                          label("Caption", rt(0, 0.5, 84, 0, 240, 60, 0, 0.5), "WATCH AD", FONT_MID, WHITE, "MiddleLeft")]),
            close_button(p + "#BoxConfirmWatchAd")])]))

    # Global map: one entry per city; child 0 the lock cover, child 1 the current marker.
    p = P + "/BoxGlobalMap"
    entries = []
    for i, info in enumerate(CITY_INFO):
        e = p + "/Window/Entries/City%d" % i
        entries.append(node("City%d" % i, rt(0.5, 1, 0, 0, 560, 175, 0.5, 1), image("MapCity%d" % i, WHITE, True),
                            button(p + "#BoxGlobalMap", "ButOpenLevelMap%d" % i), children=[
            pic("Lock", rt_full(), "MapLock", [0.1, 0.1, 0.15, 0.75], children=[
                pic("Padlock", rt(0.5, 0.5, 0, 0, 90, 90), "IconLock")]),
            pic("Current", rt(1, 1, -12, -12, 220, 44, 1, 1), "BadgeRed", active=False, children=[
                label("Caption", rt_full(), "YOU ARE HERE", 24)]),
            label("Name", rt(0, 0, 20, 14, 400, 50, 0, 0), info["name"], FONT_MID, WHITE, "MiddleLeft"),
            pic("Badge", rt(1, 0, -14, 14, 70, 70, 1, 0), info["badge"])]))
    out.append(node("BoxGlobalMap", rt_full(), comp("BoxGlobalMap",
        listLevelShow=["%s/Window/Entries/Rows/City%d#Image" % (p, i) for i in range(len(CITY_INFO))],
        colorSelect="#FFFFFF", colorUnselect="#9AA3AE"), active=False, children=[
        pic("Dim", rt_full(), "", DIM, raycast=True),
        window(p, 660, 960, "CITIES", [scroll_view("Entries", rt(0.5, 1, 0, -120, 560, 780, 0.5, 1), p + "/Window/Entries",
                                                   spacing=20, rows=entries),
                                       close_button(p + "#BoxGlobalMap")])]))

    # Welcome back: the offline earnings.
    p = P + "/BoxComeBack"
    out.append(node("BoxComeBack", rt_full(), None, active=False, children=[
        pic("Dim", rt_full(), "", DIM, raycast=True),
        window(p, 620, 760, "WELCOME BACK!", [
            pic("Icon", rt(0.5, 1, 0, -110, 180, 180, 0.5, 1), "MoneyPackD"),
            label("TextTimeLeaved", rt(0.5, 1, 0, -300, 560, 80, 0.5, 1), "", 26, "#5C6784"),
            label("TextMoneyComeBack", rt(0.5, 1, 0, -390, 560, 60, 0.5, 1), "$0", 48, DARK),
            btn("ButX2Diamond", rt(0.5, 0, -140, 150, 250, 96, 0.5, 0), "ButtonBlue", GM, "ButX2DiamondComeBack", children=[
                label("Caption", rt(0, 0.5, 12, 0, 80, 60, 0, 0.5), "x2", FONT_BIG, WHITE, "MiddleLeft"),
                pic("Icon", rt(0.5, 0.5, 10, 0, 44, 44), "IconDiamond"),
                label("TextX2ComeBack", rt(1, 0.5, -12, 0, 80, 60, 1, 0.5), str(GAME["costX2ComeBack"]), FONT_MID, WHITE, "MiddleRight")]),
            btn("ButX2WatchAd", rt(0.5, 0, 140, 150, 250, 96, 0.5, 0), "ButtonYellow", GM, "ButX2WatchAdComeBack", children=[
                label("Caption", rt(0, 0.5, 12, 0, 80, 60, 0, 0.5), "x2", FONT_BIG, WHITE, "MiddleLeft"),
                pic("Icon", rt(1, 0.5, -16, 0, 56, 56, 1, 0.5), "IconAd")]),
            btn("ButCollect", rt(0.5, 0, 0, 30, 320, 96, 0.5, 0), "ButtonGreen", GM, "ButCloseBoxComeBack", "COLLECT")])]))
    return out
