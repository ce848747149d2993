"""The Game object (GameManager, ads, audio) and the camera rig."""
from .scene import comp, obj
from .tables import AD_CONTROLLER, AD_NETWORK, CITY_INFO, GAME, PACING
from .tutorial import TUTORIAL
from . import canvas


def game_object():
    H = "Canvas/HUD"
    Pn = "Canvas/Panels"
    tut_root, tut_names = canvas.tutorial_names
    fields = dict(
        listLevelMap=["Cities/" + c["obj"] for c in CITY_INFO],
        listLevelTitle=["Canvas/Labels/" + c["obj"] for c in CITY_INFO],
        indexLevelMap=0,
        iconBadge=H + "/CityTitle/IconBadge",
        butRemoveAd="Canvas/SaveCare/BoxSettings/Window/ButRemoveAd", imageQuality=0.75, totalMoney=GAME["startMoney"],
        totalGold="0", totalDiamond="0", totalWheel=0,
        textTotalMoney=H + "/TopBar/MoneyBox/TextTotalMoney", textTotalGold=H + "/TopBar/GoldBox/TextTotalGold",
        textTotalDiamond=H + "/TopBar/DiamondBox/TextTotalDiamond",
        textTotalWheel=H + "/SideButtons/ButWheel/Count/TextTotalWheel",
        signAdsSpin=H + "/SideButtons/ButWheel/SignAdsSpin",
        myAudioBackground="Game/AudioBackground", myAudioOneShot="Game/AudioOneShot",
        imageMusic="Canvas/SaveCare/BoxSettings/Window/ButMusic/Icon", imageSound="Canvas/SaveCare/BoxSettings/Window/ButSound/Icon",
        musicOn="MusicOn", musicOff="MusicOff", soundOn="SoundOn", soundOff="SoundOff",
        volumeMusic=1, volumeSound=1,
        textIncomeMoney=H + "/TopBar/TextIncome", effectEarnMoney="Templates/EffectEarnMoney",
        speedUp=PACING["speedUp"], speedUpUse=1.0,
        boxComeBack=Pn + "/BoxComeBack", textMoneyComeBack=Pn + "/BoxComeBack/Window/TextMoneyComeBack",
        textTimeLeaved=Pn + "/BoxComeBack/Window/TextTimeLeaved",
        textX2ComeBack=Pn + "/BoxComeBack/Window/ButX2Diamond/TextX2ComeBack", costX2ComeBack=GAME["costX2ComeBack"],
        butX2Diamond=Pn + "/BoxComeBack/Window/ButX2Diamond", butX2WatchAd=Pn + "/BoxComeBack/Window/ButX2WatchAd",
        cooldownXIncome=H + "/SideRight/ButXIncome/Cooldown", iconAdsXIncome=H + "/SideRight/ButXIncome/IconAds",
        textXIncome=H + "/SideRight/ButXIncome/TextXIncome",
        textTimeXIncome=H + "/SideRight/ButXIncome/Caption", isXIncome=False, timeXIncome=GAME["timeXIncome"],
        myCamera="CameraRig", myCanvas="Canvas", minMaxViewCam=[20.0, 30.0], speedZoomTouch=0.6,
        sliderZoom="Canvas/SaveCare/BoxSettings/Window/Zoom/SliderZoom",
        tutorialStep=0, listButSide=H + "/SideButtons", listButSetting=None,
        # the call button and dispatch
        butFireCar=H + "/CallButton", processFirecar=H + "/CallButton/Fill", messageFirecar=H + "/CallButton/Message",
        textMoneyFirecar=H + "/CallButton/TextMoney", textNameFirecar=H + "/CallButton/TextName",
        textMessageFirecar=H + "/CallButton/Message/TextMessage", moneyCallFirecar=GAME["moneyCallFirecar"],
        iconFireTruck="IconFireTruck", iconGoldTruck="IconGoldTruck", iconFirecar=H + "/CallButton/Icon",
        listFiremanPre=["Templates/FiremanA", "Templates/FiremanB", "Templates/FiremanC"],
        # cities
        textMap=H + "/CityTitle/TextMap", signNewMap=H + "/SideButtons/ButMap/SignNewMap",
        panelLockAll="Canvas/PanelLockAll", boxNextLevel="Canvas/BoxNextLevel",
        containBadge="Canvas/ContainBadge", preBadge="Templates/Badge",
        boxGlobalMap=Pn + "/BoxGlobalMap",
        # quests and rewards
        containQuest=H + "/QuestPanel/Rows", textProcessQuest=H + "/QuestPanel/Header/ProgressBar/TextProcessQuest",
        imgProcessQuest=H + "/QuestPanel/Header/ProgressBar/Fill", containQuestReward="Canvas/QuestRewards",
        maxGoldReward=GAME["maxGoldReward"], maxDiamondReward=GAME["maxDiamondReward"],
        maxUpgradeReward=GAME["maxUpgradeReward"], maxWheelReward=GAME["maxWheelReward"],
        # crew
        textLevelFireman=H + "/ButFireman/TextLevelFireman", levelFireman=1, starFireman=1,
        upgradeFireman=GAME["upgradeFireman"],
        typeReward=0, boxConfirmWatchAd=Pn + "/BoxConfirmWatchAd",
        boxConfirmFire=Pn + "/BoxConfirmFire", boxBuildingUpgrade=Pn + "/BoxBuildingUpgrade",
        boxManagerUpgrade=Pn + "/BoxManagerUpgrade", boxFiremanUpgrade=Pn + "/BoxFiremanUpgrade",
        boxManagerList=Pn + "/BoxManagerList", boxShopLootBox=Pn + "/BoxShopLootBox",
        boxSpinWheel=Pn + "/BoxSpinWheel", boxConfirmManager=Pn + "/BoxConfirmManager",
    )
    for f, n in zip([t[0] for t in TUTORIAL], tut_names):
        fields[f] = "Canvas/Tutorial/" + n
    for clip in SOUND_CLIPS:
        fields["clip" + clip] = clip
    game = obj("Game", [comp("GameManager", **fields),
                        comp("AdController", **AD_CONTROLLER),
                        comp("LocalAdNetworkSettings", **AD_NETWORK)],
               [obj("AudioBackground", [comp("AudioSource", clip="Music", loop=True, volume=0.35, playOnAwake=False,
                                             bus="music")]),
                obj("AudioOneShot", [comp("AudioSource", clip="", loop=False, volume=0.7, playOnAwake=False)]),
                obj("Soundscape", [comp("Soundscape", listMusic=CITY_MUSIC, timeCrossFade=2.5,
                                              # the town sits under the effects: measured
                                              # with `firetown sounds` (docs/recipes.md)
                                              volumeSiren=0.25, volumeEngine=0.18, volumeHiss=0.35,
                                              volumeCrackle=0.55, volumeCheer=0.65, volumeMurmur=0.4,
                                              # zoomed all the way out the town is 6 dB down
                                              volumeZoomedOut=0.5)])])
    camera = obj("CameraRig", [comp("CameraManager", SmoothTime=0.3, isFollow=False, isMovePoint=False)],
                 [obj("MainCamera", [comp("Camera", orthographicSize=22.0, nearClip=0.3, farClip=400.0,
                                          backgroundColor="#6FA84F"), comp("ShadowDistance", shadowDistance=120.0)],
                      # atan(1 / 1.75): the tilt at which a drag keeps the ground under the finger
                      pos=(0, 40, -70.0), rot=(29.74, 0, 0))])
    return game, camera


# Each city's tune, in city order (the Soundscape plays them; clipMusic is city 0's).
CITY_MUSIC = ["Music", "MusicHarbor", "MusicDowntown", "MusicAirport"]
SOUND_CLIPS = ["Music", "SpinWheel", "BuildingCheck", "BuildingFinish", "ButtonTap", "CallFirecar", "CloseBox",
               "GetCash", "GetComeBack", "GetReward", "NewStreet", "NextGuide", "OpenLootBox", "RewardWheel",
               "StartSpin", "UpgradeBuilding", "UpgradeFireman", "UpgradeManager", "UpgradeStar", "UseManager",
               "XIncome"]
