"""The cities: buildings, pedestrians, trucks, scenery and quests of each town."""
import models  # mesh recipes and scenery (tools/models.py)
from .scene import comp, obj
from .tables import BUILDING_ID_BASE, CITY_BUILDINGS, CITY_INFO, CITY_QUESTS, CITY_ROADS, GAME, PACING, QUEST_ICON
from .roads import build_road, check_road


BUILDING_COLORS = ["#E8D3A9", "#F2B5A0", "#B9D7EA", "#F6E27F", "#C9E4C5", "#E5C1E5",
                   "#F4C7A1", "#BFD1E5", "#EAD9C9", "#D7E8B5", "#F0C0C0"]



# Units of street the camera may go south of the southernmost building (see limitZAxis).
SOUTH_REACH = 10
# And north of the northernmost: its label, floating above it, must clear the top bar whole.
NORTH_REACH = 8

def skill_icon(skill):
    return "Building" + skill.replace("_Management", "")


def building_objects(ci, bi, row, site, city_path):
    name, skill, burn, nf, profit, cd, up, tburn = row
    bid = BUILDING_ID_BASE[ci] + bi
    path = "%s/Buildings/B%d" % (city_path, bid)
    w = 6.0 + (bi % 3) * 0.5
    d = 5.5
    h = 4.0 + (bi % 4) * 1.5 + ci * 2.0
    color = BUILDING_COLORS[(bi + ci * 3) % len(BUILDING_COLORS)]
    slots = []
    # Six slots in an arc between the building front (local +z) and the road.
    for k, (sx, sz) in enumerate([(-2.6, 3.4), (-1.3, 3.9), (0.0, 4.1), (1.3, 3.9), (2.6, 3.4), (3.4, 1.8)]):
        slots.append(obj("Slot%d" % k, pos=(sx, 0, sz), rot=(0, 180, 0)))
    flames = [obj("Flame%d" % k, pos=(fx, h + 0.6, fz), scale=(1.2, 1.6, 1.2))
              for k, (fx, fz) in enumerate([(-1.5, 0.5), (0.8, -0.6), (1.6, 1.0)])]
    children = [
        obj("Clean", pos=(0, h / 2, 0), scale=(w, h, d)),
        obj("Burnt", active=False, pos=(0, h * 0.35, 0), scale=(w, h * 0.7, d)),
        obj("Fire", active=False, children=flames),
        obj("Light", active=False, pos=(0, h / 2, 0), scale=(w + 0.2, h + 0.2, d + 0.2)),
        obj("PointTitle", pos=(0, h + 2.0, 0)),
        obj("PointEffect", pos=(0, h + 0.8, 0)),
        obj("Slots", children=slots),
        obj("Confetti", active=False, pos=(0, h + 1.0, 0)),
    ]
    fields = dict(
        buildClean=path + "/Clean", buildBurnt=path + "/Burnt", buildFire=path + "/Fire",
        buildLight=path + "/Light", pointTitle=path + "/PointTitle",
        pointShowEffect=path + "/PointEffect", meshShow=path + "/Clean",
        myTitle="Canvas/Labels/%s/Label%d" % (CITY_INFO[ci]["obj"], bid),
        buildState="clean", myNode="%s/Roads/%s" % (city_path, site["node"]),
        pointFireMan=path + "/Slots", numberFireman=nf, timeBurning=float(tburn),
        idBuilding=bid, nameBuilding=name, iconBuilding=skill_icon(skill), levelBuilding=1,
        profitBuilding=str(profit), timeCooldown=float(cd), moneyBurnt=str(burn),
        moneyFireFight=str(nf * int(GAME["moneyCallFirecar"])), idManager=-1,
        levelManagerCanAuto=GAME["levelManagerCanAuto"],
        costAutoEarn=str(max(GAME["costAutoEarnMinimum"], burn * GAME["costAutoEarnBurnMultiple"])), costUpgrade=str(up),
        skillManagement=skill, effectConfettis=path + "/Confetti", listPeoples=[],
    )
    b = obj("B%d" % bid, [comp("BuildingManager", **fields)], children,
            pos=(site["x"], 0, site["z"]), rot=(0, site["yaw"], 0))
    b["_color"] = color
    return b, path


def person(name, city_path, points, loop_kind, start=0, speed=1.6, twitch=False):
    """A pedestrian: points are (x, z, stand min, stand max, animation)."""
    path = "%s/People/%s" % (city_path, name)
    wps = [obj("P%d" % k, pos=(x, 0, z)) for k, (x, z, *_rest) in enumerate(points)]
    records = [dict(listPoint="%s/Waypoints/P%d" % (path, k), listTime=[float(a), float(b)], aniName=ani)
               for k, (x, z, a, b, ani) in enumerate(points)]
    fields = dict(listPath=records, myAnimator=path + "/Figure#Animator", myCharater=path + "/Figure",
                  speedMove=speed, aniMove="Walk", pathReverse=(loop_kind == "back"),
                  runOneTime=(loop_kind == "once"), effectDestroy="Templates/EffectPoof",
                  currentPoint=start, directMove=True)
    x0, z0 = points[start][0], points[start][1]
    figure_comps = [comp("Animator", clips=ANIM_PERSON, defaultClip="Idle")]
    if twitch:  # now and then the figure twitches, to catch the eye
        figure_comps.append(comp("PlayJerking", myAni=path + "/Figure#Animator"))
    figure = obj("Figure", figure_comps,
                 [obj("Body", scale=(0.6, 1.7, 0.6), pos=(0, 0.85, 0))], pos=(x0, 0, z0))
    return obj(name, [comp("PeopleManager", **fields)], [obj("Waypoints", children=wps), figure])


ANIM_PERSON = [dict(name=n, length=l, speed=1.0, loop=lp) for n, l, lp in
               [("Idle", 2.0, True), ("Walk", 0.8, True), ("Happy", 1.2, True), ("Talk", 2.5, True),
                ("Look", 3.0, True), ("Phone", 4.0, True), ("Jerking", 0.6, False)]]
ANIM_FIREMAN = [dict(name=n, length=l, speed=1.0, loop=lp) for n, l, lp in
                [("Run", 0.6, True), ("IdleWater", 1.0, True), ("JumpB", 0.9, False)]]


EXTRA_PEOPLE = 0


def city_scene(ci):
    info = CITY_INFO[ci]
    city_path = "Cities/" + info["obj"]
    road, sites, station, ipos = build_road(CITY_ROADS[ci])
    problems, one_way, two_way = check_road(road, sites, info["obj"])
    for p in problems:
        raise SystemExit("road problem: " + p)
    layout = CITY_ROADS[ci]
    half_w = (layout["cols"] - 1) / 2.0 * layout["sp"]
    half_h = (layout["rows"] - 1) / 2.0 * layout["sp"]

    node_objs = []
    for n in road.names:
        x, _, z = road.pos[n]
        node_objs.append(obj(n, [comp("Node", m_Connections=["%s/Roads/%s" % (city_path, m) for m in road.out[n]])],
                             pos=(x, 0, z)))
    roads = obj("Roads", [comp("Graph", m_Nodes=["%s/Roads/%s" % (city_path, n) for n in road.names])], node_objs)

    buildings = []
    bpaths = []
    for bi, row in enumerate(CITY_BUILDINGS[ci]):
        b, p = building_objects(ci, bi, row, sites[bi], city_path)
        b.pop("_color")
        buildings.append(b)
        bpaths.append(p)

    # Onlookers: walk-once pedestrians waiting by buildings 1 and 3, and a back-and-forth
    # walker listed as an onlooker of building 0; they cheer when the fire is out.
    people = []
    def near(site, dx, dz):
        return site["x"] + dx, site["z"] + dz
    s0, s1, s3 = sites[0], sites[1], sites[3]
    x, z = near(s0, -4.5, 0)
    people.append(person("Walker1", city_path, [(x, z, 1, 3, "Look"), (x, z - 5, 2, 4, "Talk"),
                                                 (x + 9, z - 5, 1, 2, "Idle")], "back", twitch=True))
    x, z = near(s1, 4.5, 1)
    people.append(person("Onlooker1", city_path, [(x, z, 1, 1, "Look"), (x + 4, z - 3, 0.5, 1, "Idle"),
                                                   (x + 12, z - 3, 0.5, 1, "Idle")], "once"))
    x, z = near(s3, -4.5, 1)
    people.append(person("Onlooker2", city_path, [(x, z, 1, 1, "Phone"), (x - 4, z - 3, 0.5, 1, "Idle"),
                                                   (x - 12, z - 3, 0.5, 1, "Idle")], "once"))
    # Joggers and strollers around blocks.
    a, b = ipos(0, 0), ipos(1, 1)
    people.append(person("Jogger1", city_path, [(a[0] + 3, a[1] + 3, 0.2, 0.5, "Idle"), (b[0] - 3, a[1] + 3, 0.2, 0.5, "Idle"),
                                                 (b[0] - 3, b[1] - 3, 0.2, 0.5, "Idle"), (a[0] + 3, b[1] - 3, 0.5, 1, "Talk")],
                         "loop", speed=3.0))
    c, d = ipos(layout["rows"] - 2, layout["cols"] - 2), ipos(layout["rows"] - 1, layout["cols"] - 1)
    people.append(person("Stroller1", city_path, [(c[0] + 3, c[1] + 3, 2, 4, "Phone"), (d[0] - 3, c[1] + 3, 1, 2, "Look"),
                                                   (d[0] - 3, d[1] - 3, 1, 3, "Idle")], "loop", twitch=True))
    people.append(person("Walker2", city_path, [(c[0] + 3, a[1] + 3, 2, 5, "Talk"), (c[0] + 3, c[1] - 3, 1, 2, "Idle")],
                         "back", speed=1.4))
    # More strollers around the blocks when a scene asks for a crowd (the stress scene).
    for k in range(EXTRA_PEOPLE):
        r, c = k % (layout["rows"] - 1), (k // (layout["rows"] - 1)) % (layout["cols"] - 1)
        a, b = ipos(r, c), ipos(r + 1, c + 1)
        people.append(person("Crowd%d" % k, city_path, [(a[0] + 3, a[1] + 3, 0.5, 2, "Idle"), (b[0] - 3, a[1] + 3, 0.5, 2, "Look"),
                                                         (b[0] - 3, b[1] - 3, 0.5, 2, "Talk"), (a[0] + 3, b[1] - 3, 0.5, 2, "Idle")],
                             "loop", start=k % 3, speed=1.2 + 0.1 * (k % 5)))
    buildings[0]["components"][0]["fields"]["listPeoples"] = [city_path + "/People/Walker1"]
    buildings[1]["components"][0]["fields"]["listPeoples"] = [city_path + "/People/Onlooker1"]
    buildings[3]["components"][0]["fields"]["listPeoples"] = [city_path + "/People/Onlooker2", city_path + "/People/Walker2"]

    n1 = road.pos["Node1"]
    truck_path = city_path + "/Trucks/FireTruck"
    skins = [obj(n, active=(k == 0), scale=(2.2, 1.8, 4.6), pos=(0, 0.9, 0)) for k, n in enumerate(["Red", "Crimson", "Lime"])]
    truck = obj("FireTruck", [comp("FireCarManager", speedMove=PACING["fireTruckSpeed"], myGraph=city_path + "/Roads",
                                   nodeStart=city_path + "/Roads/Node1", nodeCurrent=city_path + "/Roads/Node1",
                                   nodeEnd=city_path + "/Roads/NodeEnd",
                                   listSkin=[truck_path + "/Skins/" + n for n in ["Red", "Crimson", "Lime"]],
                                   goldTruckSkin=truck_path + "/GoldSkin", containFireman=city_path + "/Firemen",
                                   canDestroy=False, numberFireman=1)],
                [obj("Skins", children=skins), obj("GoldSkin", active=False, scale=(2.3, 1.9, 4.8), pos=(0, 0.95, 0))],
                pos=n1)
    bank_path = city_path + "/BankTruck"
    # The bank truck starts at the far side of town from the station.
    far = max(road.names, key=lambda n: (road.pos[n][2], -abs(road.pos[n][0])) if n != "NodeEnd" else (-1e9, 0))
    bank = obj("BankTruck", [comp("BankTruckManager", pointTitle=bank_path + "/PointTitle", speedMove=PACING["bankTruckSpeed"],
                                  myGraph=city_path + "/Roads", effectDestroy="Templates/EffectPoof",
                                  nodeCurrent=city_path + "/Roads/" + far)],
               [obj("Body", [models.mesh_model("van/bank", offset=(0, -0.5, 0), shadow=True, sign="IconCash")],
                    scale=(2.0, 1.8, 3.8), pos=(0, 0.9, 0)), obj("PointTitle", pos=(0, 3.5, 0))],
               pos=road.pos[far])
    # A delivery van that drives one shortest path across town.
    corner = "Node2"
    van = obj("DeliveryVan", [comp("Follower", m_Graph=city_path + "/Roads", m_Start=city_path + "/Roads/" + corner,
                                   m_End=city_path + "/Roads/NodeEnd", m_Speed=0.05)],
              [obj("Body", [models.mesh_model("van/delivery", offset=(0, -0.5, 0), shadow=True)],
                   scale=(1.8, 1.6, 3.2), pos=(0, 0.8, 0))], pos=road.pos[corner])

    station_obj = obj("FireStation", children=[
        obj("Hall", [models.mesh_model("station", offset=(0, -0.5, 0), sign="IconFireTruck")], pos=(0, 2.5, 0), scale=(10, 5, 6)),
        obj("Tower", [models.mesh_model("station/tower", offset=(0, -0.5, 0))], pos=(3.5, 4.5, -1.5), scale=(2, 9, 2))],
                      pos=(station["x"], 0, station["z"]), rot=(0, station["yaw"], 0))
    ground = obj("Ground", [models.mesh_model("ground", tint=info["ground"])], pos=(0, -0.05, 0),
                 scale=(half_w * 2 + 30, 0.1, half_h * 2 + 30))
    segments = sorted({tuple(sorted(((road.pos[a][0], road.pos[a][2]), (road.pos[b][0], road.pos[b][2]))))
                       for a in road.names for b in road.out[a]})
    scenery = obj("Scenery", children=models.scenery(ci, obj, segments, sites, station, half_w, half_h))

    quests = []
    for q in CITY_QUESTS[ci]:
        text, tq, sid, target, tr, value, mindex = q
        point = None
        if isinstance(sid, str):
            bi = int(sid[1:])
            sid = BUILDING_ID_BASE[ci] + bi
            point = bpaths[bi]
        quests.append(dict(nameQuest=text, typeQuest=tq, idSpecial=sid, targetValue=target, currentValue=0,
                           iconQuest=QUEST_ICON[tq], isDone=0, typeReward=tr, indexReward=mindex,
                           valueReward=value, pointTarget=point))
    # The tilted view covers about 70 units of street north to south but only 22 across, so
    # the camera mostly pans sideways. To the north it must reach the last row of buildings:
    # a tall building's label floats well above it, and with the camera held short of its
    # site the label stays under the top bar where no finger can press it.
    north = max(half_h * 0.8, max(s["z"] for s in sites) + NORTH_REACH)
    # Sideways likewise: the outermost buildings stand past the last street, and with the
    # camera stopped short of them their labels stay behind the side buttons.
    east = max(half_w - 2, max(abs(s["x"]) for s in sites))
    # To the south, past the first row: the quest panel and the bottom bar cover the lower
    # part of a phone's view, so the camera goes far enough for the southernmost label to
    # come up into the open street above them.
    south = max(half_h * 0.4 + 4, -min(s["z"] for s in sites) + SOUTH_REACH)
    level = comp("LevelMap", nameMap=info["name"], iconBadge=info["badge"],
                 myTitleBankTruck="Canvas/Labels/%s/BankTruckLabel" % info["obj"],
                 limitXAxis=[-east, east], limitZAxis=[-south, north],
                 levelBuildings=bpaths, levelCar=truck_path, listQuest=quests)
    city = obj(info["obj"], [level],
               [ground, roads, station_obj, scenery, obj("Buildings", children=buildings),
                obj("Trucks", children=[truck]), obj("Firemen"), bank,
                obj("Traffic", children=[van]), obj("People", children=people)],
               active=(ci == 0))
    stats = dict(nodes=len(road.names), one_way=one_way, two_way=two_way)
    return city, stats
