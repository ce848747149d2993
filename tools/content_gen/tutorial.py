"""The guide: its boxes, their hands and the controls their holes leave bright."""
from .scene import comp
from .widgets import DARK, FONT_MID, GM, WHITE, btn, image, label, node, pic, rt, rt_full


# The 19 guide boxes: text, the hand (anchor, offset, rotation: 0 points up, 180 down: its
# first place, before the box's focus sets it beside the control) and the bubble's height
# above the screen centre (moved past the control and the hand when it would cover them). Steps 1 and 14 carry their own button. The
# hands sit beside their control, never on it, and nothing else on these boxes takes touches
# except the speed-up step's: the camera ignores taps then, so the box itself takes them.
UP, DOWN = 0.0, 180.0
TUTORIAL = [
    ("boxWelcome", "Welcome, Chief!\nMaple Street needs a fire service. Let's get to work.", None, 40,
     "ButTutorialStep1", "LET'S GO"),
    ("boxCheckBuilding", "Tap the fire button on the Corner Bakery to set it on fire.", (0.5, 0.5, 0, 75, UP), -330, None, None),
    ("boxGetRewardA", "A quest is complete! Claim your reward.", (0, 0, 361, 327, DOWN), -190, None, None),
    ("boxCallFirecar", "Call a fire truck! Each truck brings a fireman.", (1, 0, -130, 300, DOWN), -190, None, None),
    ("boxTapSpeedUp", "Tap anywhere to make the crew work faster!", (0.5, 0.5, 0, -100, UP), 330, None, None),
    ("boxGetRewardB", "The fire is out. Claim the quest reward!", (0, 0, 361, 232, DOWN), -190, None, None),
    ("boxGetMoney", "The bakery is open again! Tap the cash to collect.", (0.5, 0.5, 0, 367, DOWN), -330, None, None),
    ("boxBuildingInfo", "Tap the building's label to open it.", (0.5, 0.5, 0, 75, UP), -330, None, None),
    ("boxUseManager", "Put a manager in charge for more income.", (0.5, 0.5, 140, 30, UP), -540, None, None),
    ("boxFindManager", "Choose your new manager.", (0.5, 0.5, 0, 213, UP), -555, None, None),
    ("boxUpgradeManagerA", "Tap the manager to see what they can do.", (0.5, 0.5, 140, 30, UP), -540, None, None),
    ("boxUpgradeManagerB", "Level the manager up!", (0.5, 0.5, 150, -275, DOWN), -560, None, None),
    ("boxUpgradeManagerC", "Close the manager panel.", (0.5, 0.5, 268, 321, UP), -560, None, None),
    ("boxUpgradeManagerD", "Managers from level 2 collect the cash for you, even while you are away.", None, 40,
     "ButTutorialStep14", "GOT IT"),
    ("boxUpgradeBuildingA", "Upgrade the building: more cash every cycle, and faster.", (0.5, 0.5, 0, -235, DOWN), -540, None, None),
    ("boxUpgradeBuildingB", "Close the building panel.", (0.5, 0.5, 268, 291, UP), -540, None, None),
    ("boxUpgradeFiremanA", "Train your fire crew: tap the crew button.", (1, 0, -94, 433, DOWN), -190, None, None),
    ("boxUpgradeFiremanB", "Level up the crew: faster trucks, shorter fires.", (0.5, 0.5, 150, -275, DOWN), -560, None, None),
    ("boxUpgradeFiremanC", "All set! Close the panel and build your city.", (0.5, 0.5, 268, 321, UP), -560, None, None),
]


# What each guide box's hole leaves bright: the control its step waits for (by path, as
# quest and manager rows are made while the game runs). Steps with their own button have none.
_LBL = "Canvas/Labels/City0/Label0/"
_BBU = "Canvas/Panels/BoxBuildingUpgrade/Window/"
_QROW = "Canvas/HUD/QuestPanel/Rows/QuestRow%d/Complete/ButClaim"
TUTORIAL_TARGETS = {
    "boxCheckBuilding": _LBL + "ButFire", "boxGetRewardA": _QROW % 0, "boxCallFirecar": "Canvas/HUD/CallButton",
    "boxTapSpeedUp": _LBL + "FireState", "boxGetRewardB": _QROW % 2, "boxGetMoney": _LBL + "ButEarn",
    "boxBuildingInfo": _LBL + "EarnState", "boxUseManager": _BBU + "Manager/ButManagerEmpty",
    "boxFindManager": "Canvas/Panels/BoxManagerList/Window/ShowList/Rows/Item0",
    "boxUpgradeManagerA": _BBU + "Manager/ButManagerFull",
    "boxUpgradeManagerB": "Canvas/Panels/BoxManagerUpgrade/Window/ButUpgrade",
    "boxUpgradeManagerC": "Canvas/Panels/BoxManagerUpgrade/Window/ButClose",
    "boxUpgradeBuildingA": _BBU + "ButUpgrade", "boxUpgradeBuildingB": _BBU + "ButClose",
    "boxUpgradeFiremanA": "Canvas/HUD/ButFireman",
    "boxUpgradeFiremanB": "Canvas/Panels/BoxFiremanUpgrade/Window/ButUpgrade",
    "boxUpgradeFiremanC": "Canvas/Panels/BoxFiremanUpgrade/Window/ButClose",
}


def tutorial():
    boxes = []
    for k, (field, msg, hand, bubble_y, method, caption) in enumerate(TUTORIAL):
        name = "Box%02d%s" % (k + 1, field[3:])
        kids = []
        if method:
            # A full-screen dim: the player answers on the box itself.
            kids.append(pic("Dim", rt_full(), "", [0, 0, 0, 0.55], raycast=True))
            kids.append(pic("Bubble", rt(0.5, 0.5, 0, bubble_y, 600, 360), "Bubble", raycast=True, children=[
                pic("Chief", rt(0, 1, -20, 60, 140, 140, 0, 1), "IconFireman"),
                label("Text", rt(0.5, 1, 0, -40, 540, 200, 0.5, 1), msg, FONT_MID, DARK),
                btn("ButNext", rt(0.5, 0, 0, 30, 280, 90, 0.5, 0), "ButtonGreen", GM, method, caption)]))
        else:
            ax, ay, x, y, angle = hand
            if field == "boxTapSpeedUp":
                kids.append(btn("TapArea", rt_full(), "", GM, "ClickSpeedUp", color=[1, 1, 1, 0]))
            # The veil is a cut-out under the hole, which follows the step's control; the ring
            # over the veil pulses round the same place. None of them takes a touch.
            box_path = "Canvas/Tutorial/" + name
            kids.append(node("Hole", rt(0, 0, 0, 0, 0, 0, 0, 0), image("", [0, 0, 0, 0], False),
                             comp("TutorialFocus", target=TUTORIAL_TARGETS[field], padding=12.0,
                                  frame=box_path + "/Ring#RectTransform", hand=box_path + "/Hand#RectTransform",
                                  handGap=6.0, bubble=box_path + "/Bubble#RectTransform"), children=[
                node("Cutout", rt(0.5, 0.5, 0, 0, 6000, 6000), comp("CutoutMashUI", sprite="", color=[0, 0, 0, 0.3],
                                                                     raycastTarget=False, stencilComparison=6))]))
            kids.append(node("Ring", rt(0, 0, 0, 0, 0, 0, 0, 0), comp("UiPulse", kind="ring", color="#FFE066", period=1.0)))
            kids.append(pic("Bubble", rt(0.5, 0.5, 0, bubble_y, 600, 150), "Bubble", children=[
                label("Text", rt_full(16), msg, 28, DARK)]))
            hand_obj = node("Hand", rt(ax, ay, x, y, 90, 100), image("TutorialHand", WHITE, False),
                            comp("Animator", clips=[dict(name="Bounce", length=0.8, speed=1.0, loop=True)],
                                 defaultClip="Bounce"))
            hand_obj["rotation"] = [0.0, 0.0, angle]
            kids.append(hand_obj)
        boxes.append(node(name, rt_full(), None, children=kids, active=False))
    return node("Tutorial", rt_full(), None, children=boxes), [b["name"] for b in boxes]
