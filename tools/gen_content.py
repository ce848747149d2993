#!/usr/bin/env python3
"""Writes the default content set (content/) of Firetown.

The cities, their road networks, buildings, quests, the UI, the roster, the sprite and sound
recipes are laid out here once, so a designer changes a number in one table and regenerates:

    python3 tools/gen_content.py            # writes content/
    python3 tools/gen_content.py --check    # prints the economy and graph report only
    python3 tools/gen_content.py --verify   # exit 1 when content/ differs from what it would write
    python3 tools/gen_content.py --stress DIR   # the benchmark's stress scene, written to DIR
    python3 tools/gen_content.py --stress DIR --cities 1   # the same with only its shown city:
                                                           # what the hidden cities cost is the difference

What each component reflects comes from the built game itself (`firetown schema`): the
generator runs build/src/app/firetown, or the binary named by --firetown PATH or the
FIRETOWN environment variable, or reads a saved schema given by --schema FILE. A field or a
button handler the code does not know stops the generator with its place, so content never
names something the loader would refuse.
"""
import copy
import json
import math
import os
import subprocess
import sys
from collections import deque

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import models  # noqa: E402  (mesh recipes and scenery, beside this file)

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "content")
SRC = os.path.join(ROOT, "src")

# ---------------------------------------------------------------------------------------
# What the code reflects: scanned from the sources, so content never names a field the
# loader would refuse.

def _option(name):
    if name in sys.argv:
        i = sys.argv.index(name)
        if i + 1 >= len(sys.argv):
            raise SystemExit(name + " needs a value")
        return sys.argv[i + 1]
    return None


def _load_schema():
    path = _option("--schema")
    if path is not None:
        with open(path, encoding="utf-8") as f:
            return json.load(f)["components"]
    binary = _option("--firetown") or os.environ.get("FIRETOWN") or os.path.join(ROOT, "build", "src", "app", "firetown")
    if not os.path.exists(binary):
        raise SystemExit("gen_content: no firetown binary at %s to read the schema from; build the game first "
                         "(cmake --build build), or pass --firetown PATH or --schema FILE" % binary)
    run = subprocess.run([binary, "schema"], capture_output=True, text=True)
    if run.returncode != 0:
        raise SystemExit("gen_content: '%s schema' failed:\n%s" % (binary, run.stderr))
    return json.loads(run.stdout)["components"]


_SCHEMA = None


def schema():
    global _SCHEMA
    if _SCHEMA is None:
        _SCHEMA = _load_schema()
    return _SCHEMA


def known_fields(cls):
    entry = schema().get(cls)
    if entry is None:
        raise SystemExit("gen_content: component type %s is not registered in the game" % cls)
    return set(entry["fields"])


def registered_calls(cls):
    """Call names a component registers (its handlers and delayed calls)."""
    entry = schema().get(cls)
    return set(entry["calls"]) if entry is not None else set()



# ---------------------------------------------------------------------------------------
# Scene building helpers.

def comp(type_, **fields):
    return {"type": type_, "fields": fields}


def obj(name, comps=None, children=None, active=True, pos=None, rot=None, scale=None, instance=None):
    o = {"name": name}
    if not active:
        o["active"] = False
    if pos is not None:
        o["position"] = [round(float(v), 3) for v in pos]
    if rot is not None:
        o["rotation"] = [round(float(v), 3) for v in rot]
    if scale is not None:
        o["scale"] = [round(float(v), 3) for v in scale]
    if instance:
        o["instance"] = instance
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def handler(target, method):
    return {"target": target, "method": method}


def check_scene(node, where="", template_calls=None):
    """Every field and handler of the scene must be one the code knows (check_fields)."""
    if isinstance(node, list):
        for x in node:
            check_scene(x, where)
        return
    path = where + "/" + node["name"] if "name" in node else where
    for c in node.get("components", []):
        check_fields(c["type"], c["fields"], path)
    for ch in node.get("children", []):
        check_scene(ch, path)


CALL_OWNER = {}  # "PATH#Type" or "PATH" -> component type, filled as objects are made


def check_fields(type_, fields, where):
    """Stops on a field or a handler the code does not know; content must load as written."""
    known = known_fields(type_)
    unknown = sorted(k for k in fields if k not in known)
    if unknown:
        raise SystemExit("gen_content: %s#%s: field %s is not reflected by %s (it knows: %s)"
                         % (where, type_, ", ".join(unknown), type_, ", ".join(sorted(known))))
    if type_ in ("Button", "Slider") and "handlers" in fields:
        for h in fields["handlers"]:
            target = h["target"]
            ttype = target.split("#")[1] if "#" in target else None
            if ttype and h["method"] not in registered_calls(ttype):
                raise SystemExit("gen_content: %s: handler %s.%s is not a call %s registers"
                                 % (where, ttype, h["method"], ttype))

# ---------------------------------------------------------------------------------------
# The economy. One row per building: name, kind of business, burn price, firemen needed,
# profit per cycle per level, cycle seconds at level 1, upgrade price per level, fire
# seconds. Each city is a step up: later cities cost and earn more.

GAME = dict(
    startMoney="10000",
    moneyCallFirecar="200",
    upgradeFireman="1000",
    timeXIncome=1800.0,       # the offer text promises 30 minutes
    costX2ComeBack=100,
    maxGoldReward=100, maxDiamondReward=40, maxUpgradeReward=20, maxWheelReward=10,
    costBlueBox=150, costGoldBox=75,
)

# The local ad network as the game ships: every load filled after a second, 15-second
# videos, interstitials closable after 5 s. Scripts change it with an "ads" step.
AD_NETWORK = dict(fillRate=1.0, loadSeconds=1.0, failPattern="", rewardedSeconds=15.0, interstitialSeconds=5.0)

CITY_BUILDINGS = [
    # City 0: the tutorial town. Building id 0 is the tutorial building, next to the station.
    [
        ("Corner Bakery", "Bakery_Management", 500, 2, 15, 5.0, 120, 8),
        ("Green Grocer", "Grocery_Management", 1500, 2, 27, 5.0, 350, 10),
        ("Noodle House", "Restaurant_Management", 4000, 3, 51, 5.0, 900, 12),
        ("Maple Pharmacy", "Pharmacy_Management", 9000, 3, 110, 5.5, 2000, 12),
        ("Toy Box", "ToyStore_Management", 18000, 3, 170, 5.5, 4000, 14),
        ("Snip & Style", "HairSalon_Management", 32000, 4, 260, 5.5, 7000, 15),
        ("Juice Bar", "Beverage_Management", 55000, 4, 430, 6.0, 12000, 16),
        ("Page Turner Library", "Library_Management", 90000, 4, 630, 6.0, 19000, 18),
        ("Maple Inn", "Hotel_Management", 150000, 5, 920, 6.0, 30000, 20),
    ],
    # City 1: the harbour.
    [
        ("Harbor Fish Market", "Food_Management", 160000, 4, 1700, 5.0, 45000, 18),
        ("Sailor's Cafe", "Restaurant_Management", 260000, 4, 2600, 5.0, 80000, 18),
        ("Dockside Supermarket", "Supermarket_Management", 480000, 4, 4200, 5.0, 140000, 20),
        ("Harbor Clinic", "Hospital_Management", 840000, 5, 7400, 5.5, 250000, 20),
        ("Pearl Jewelers", "Jewelery_Management", 1380000, 5, 11000, 5.5, 420000, 22),
        ("Beach Sports", "Sports_Management", 2280000, 5, 15000, 5.5, 700000, 22),
        ("Seaview Hotel", "Hotel_Management", 3700000, 5, 22000, 5.5, 1200000, 24),
        ("Coral Cosmetics", "Cosmetic_Management", 6000000, 6, 35000, 6.0, 1900000, 24),
        ("Harbor Savings Bank", "Bank_Management", 9600000, 6, 50000, 6.0, 3000000, 26),
        ("Maritime School", "School_Management", 15000000, 6, 72000, 6.0, 4800000, 26),
    ],
    # City 2: downtown.
    [
        ("Metro Deli", "Food_Management", 22500000, 5, 290000, 5.0, 16000000, 24),
        ("Uptown Market", "Supermarket_Management", 37500000, 5, 450000, 5.0, 27000000, 24),
        ("Velvet Boutique", "Fashion_Management", 60000000, 5, 650000, 5.0, 44000000, 26),
        ("Skyline Pharmacy", "Pharmacy_Management", 100000000, 6, 1100000, 5.5, 72000000, 26),
        ("Glow Beauty Bar", "Cosmetic_Management", 160000000, 6, 1600000, 5.5, 120000000, 28),
        ("Diamond Row Jewels", "Jewelery_Management", 260000000, 6, 2300000, 5.5, 190000000, 28),
        ("City Arena Sports", "Sports_Management", 425000000, 6, 3400000, 5.5, 310000000, 30),
        ("Central Library", "Library_Management", 700000000, 7, 4900000, 5.5, 500000000, 30),
        ("Grand Plaza Hotel", "Hotel_Management", 1150000000, 7, 8000000, 6.0, 820000000, 32),
        ("First City Bank", "Bank_Management", 1900000000, 7, 12000000, 6.0, 1400000000, 32),
        ("St. Mercy Hospital", "Hospital_Management", 3100000000, 8, 18000000, 6.0, 2200000000, 34),
    ],
    # City 3: the airport quarter.
    [
        ("Duty Free Boutique", "Fashion_Management", 5000000000, 6, 71000000, 5.0, 3600000000, 44),
        ("Runway Diner", "Restaurant_Management", 7200000000, 6, 95000000, 5.0, 5200000000, 44),
        ("Cargo Market", "Supermarket_Management", 10500000000, 6, 130000000, 5.0, 7600000000, 47),
        ("Terminal Pharmacy", "Pharmacy_Management", 15200000000, 6, 190000000, 5.5, 11000000000, 47),
        ("Pilot Academy", "School_Management", 22100000000, 7, 250000000, 5.5, 16000000000, 49),
        ("Hangar Sports Club", "Sports_Management", 32000000000, 7, 330000000, 5.5, 23000000000, 49),
        ("Jet Lounge Bar", "Beverage_Management", 46500000000, 7, 450000000, 5.5, 33000000000, 52),
        ("Skyport Hotel", "Hotel_Management", 67400000000, 7, 610000000, 5.5, 49000000000, 52),
        ("Aviator Jewels", "Jewelery_Management", 97700000000, 8, 830000000, 5.5, 70000000000, 55),
        ("Propeller Toys", "ToyStore_Management", 141700000000, 8, 1200000000, 6.0, 100000000000, 55),
        ("Global Exchange Bank", "Bank_Management", 205400000000, 8, 1700000000, 6.0, 150000000000, 57),
        ("Airport Medical Center", "Hospital_Management", 297900000000, 8, 2300000000, 6.0, 210000000000, 57),
    ],
]
BUILDING_ID_BASE = [0, 10, 20, 40]

CITY_INFO = [
    dict(obj="City0", name="Maple Street", badge="Badge0", ground="#7DBA5A"),
    dict(obj="City1", name="Harbor Bay", badge="Badge1", ground="#8CC7B5"),
    dict(obj="City2", name="Downtown Heights", badge="Badge2", ground="#A9A9B8"),
    dict(obj="City3", name="Airport Quarter", badge="Badge3", ground="#B9C9A0"),
]

# Road grids: columns, rows, spacing; one-way rows and columns ("east"/"west", "north"/
# "south"); the building sites as (edge kind, row, col, side) and the station's edge.
CITY_ROADS = [
    dict(cols=4, rows=4, sp=14.0, oneway_rows={1: "east", 2: "west"}, oneway_cols={},
         station=("h", 0, 1, -1), exit=("east", 3),
         sites=[("h", 1, 1, 1), ("h", 0, 0, 1), ("v", 1, 2, 1), ("h", 2, 0, -1), ("v", 0, 0, -1),
                ("h", 3, 2, 1), ("v", 2, 3, 1), ("h", 3, 0, 1), ("v", 1, 0, -1)]),
    dict(cols=5, rows=4, sp=14.0, oneway_rows={1: "west", 2: "east"}, oneway_cols={2: "north"},
         station=("h", 0, 2, -1), exit=("north", 4),
         sites=[("h", 1, 1, 1), ("h", 0, 0, 1), ("h", 0, 3, 1), ("v", 0, 1, 1), ("h", 2, 2, -1),
                ("v", 0, 4, 1), ("h", 3, 0, 1), ("h", 3, 3, 1), ("v", 2, 0, -1), ("v", 1, 3, 1)]),
    dict(cols=5, rows=5, sp=14.0, oneway_rows={1: "east", 3: "west"}, oneway_cols={1: "south", 3: "north"},
         station=("h", 0, 2, -1), exit=("west", 4),
         sites=[("h", 1, 1, 1), ("h", 0, 0, 1), ("h", 0, 3, 1), ("v", 1, 2, 1), ("h", 2, 0, -1),
                ("v", 0, 4, 1), ("h", 4, 0, 1), ("h", 4, 3, 1), ("v", 3, 0, -1), ("v", 2, 4, 1),
                ("h", 3, 1, 1)]),
    dict(cols=6, rows=5, sp=14.0, oneway_rows={1: "west", 3: "east"}, oneway_cols={2: "north", 4: "south"},
         station=("h", 0, 2, -1), exit=("east", 2),
         sites=[("h", 1, 2, 1), ("h", 0, 0, 1), ("h", 0, 4, 1), ("v", 1, 1, 1), ("h", 2, 3, -1),
                ("v", 0, 5, 1), ("h", 4, 0, 1), ("h", 4, 3, 1), ("v", 3, 0, -1), ("v", 2, 5, 1),
                ("h", 3, 1, 1), ("h", 4, 4, -1)]),
]

# Quests per city: (text, TypeQuest, building index in the city or -1 / manager id, target,
# TypeReward, reward value, manager index for a manager reward).
CITY_QUESTS = [
    [
        ("Set the Corner Bakery on fire", "BurningBuilding", "b0", 1, "Manager", 1, 0),
        ("Call 6 fire trucks", "CallFiretruck", -1, 6, "Gold", 100, 0),
        ("Put out the fire at the Corner Bakery", "ExtinguishFire", "b0", 1, "Money", 0, 0),
        ("Put a manager in charge", "UseManager", -1, 1, "Diamond", 10, 0),
        ("Upgrade managers 2 times", "UpgradeManager", -1, 2, "Wheel", 1, 0),
        ("Restore the Noodle House", "ExtinguishFire", "b2", 1, "Money", 0, 0),
        ("Upgrade buildings 10 times", "UpgradeBuilding", -1, 10, "Gold", 100, 0),
        ("Earn $25K", "CollectMoney", -1, 25000, "Manager", 1, 1),
        ("Burn down 6 buildings", "BurningBuilding", -1, 6, "Wheel", 2, 0),
        ("Put out 9 fires", "ExtinguishFire", -1, 9, "Diamond", 20, 0),
        ("Earn $300K", "CollectMoney", -1, 300000, "Money", 0, 0),
    ],
    [
        ("Burn the Harbor Fish Market", "BurningBuilding", "b0", 1, "Manager", 1, 8),
        ("Call 20 fire trucks", "CallFiretruck", -1, 20, "Gold", 60, 0),
        ("Put out 3 harbour fires", "ExtinguishFire", -1, 3, "Money", 0, 0),
        ("Upgrade the Sailor's Cafe 5 times", "UpgradeBuilding", "b1", 5, "Diamond", 15, 0),
        ("Place 3 managers", "UseManager", -1, 3, "Wheel", 2, 0),
        ("Win 50 gold from boxes or the wheel", "CollectGold", -1, 50, "Manager", 1, 2),
        ("Upgrade managers 8 times", "UpgradeManager", -1, 8, "Gold", 80, 0),
        ("Earn $5M", "CollectMoney", -1, 5000000, "Money", 0, 0),
        ("Win 10 diamonds from boxes or the wheel", "CollectDiamond", -1, 10, "Manager", 1, 14),
        ("Put out 10 fires", "ExtinguishFire", -1, 10, "Diamond", 25, 0),
        ("Upgrade buildings 25 times", "UpgradeBuilding", -1, 25, "Wheel", 3, 0),
    ],
    [
        ("Burn the Metro Deli", "BurningBuilding", "b0", 1, "Manager", 1, 9),
        ("Call 40 fire trucks", "CallFiretruck", -1, 40, "Gold", 100, 0),
        ("Put out 4 downtown fires", "ExtinguishFire", -1, 4, "Money", 0, 0),
        ("Win 100 gold from boxes or the wheel", "CollectGold", -1, 100, "Diamond", 30, 0),
        ("Place 5 managers", "UseManager", -1, 5, "Wheel", 3, 0),
        ("Upgrade managers 15 times", "UpgradeManager", -1, 15, "Manager", 1, 18),
        ("Win 30 diamonds from boxes or the wheel", "CollectDiamond", -1, 30, "Gold", 150, 0),
        ("Upgrade the Metro Deli 8 times", "UpgradeBuilding", "b0", 8, "Money", 0, 0),
        ("Earn $1B", "CollectMoney", -1, 1000000000, "Manager", 1, 19),
        ("Put out 11 fires", "ExtinguishFire", -1, 11, "Diamond", 40, 0),
        ("Earn $10B", "CollectMoney", -1, 10000000000, "Wheel", 5, 0),
    ],
    [
        ("Burn the Duty Free Boutique", "BurningBuilding", "b0", 1, "Manager", 1, 15),
        ("Call 60 fire trucks", "CallFiretruck", -1, 60, "Gold", 150, 0),
        ("Put out 4 fires at the airport", "ExtinguishFire", -1, 4, "Money", 0, 0),
        ("Place 6 managers", "UseManager", -1, 6, "Diamond", 40, 0),
        ("Win 200 gold from boxes or the wheel", "CollectGold", -1, 200, "Wheel", 4, 0),
        ("Upgrade managers 25 times", "UpgradeManager", -1, 25, "Manager", 1, 17),
        ("Upgrade the Runway Diner 8 times", "UpgradeBuilding", "b1", 8, "Money", 0, 0),
        ("Win 60 diamonds from boxes or the wheel", "CollectDiamond", -1, 60, "Gold", 250, 0),
        ("Set 10 buildings on fire", "BurningBuilding", -1, 10, "Manager", 2, 19),
        ("Earn $500B", "CollectMoney", -1, 500000000000, "Diamond", 60, 0),
        ("Put out 12 fires", "ExtinguishFire", -1, 12, "Wheel", 6, 0),
    ],
]

QUEST_ICON = {
    "CollectMoney": "QuestMoney", "CollectGold": "QuestGold", "CollectDiamond": "QuestDiamond",
    "CallFiretruck": "QuestTruck", "BurningBuilding": "QuestFire", "ExtinguishFire": "QuestWater",
    "UpgradeBuilding": "QuestUpgrade", "UseManager": "QuestManager", "UpgradeManager": "QuestStar",
}

# The roster: name, class, country index, skills. Income and upgrade prices per level come
# from the class; stars at start too.
COUNTRIES = [
    ("Canada", ["#D52B1E", "#FFFFFF", "#D52B1E"], "v", "✚"),
    ("Brazil", ["#009C3B"], "h", "◆"),
    ("Japan", ["#FFFFFF"], "h", "●"),
    ("Kenya", ["#000000", "#BB0000", "#006600"], "h", None),
    ("France", ["#0055A4", "#FFFFFF", "#EF4135"], "v", None),
    ("India", ["#FF9933", "#FFFFFF", "#138808"], "h", None),
    ("Mexico", ["#006847", "#FFFFFF", "#CE1126"], "v", None),
    ("Norway", ["#BA0C2F"], "h", "✚"),
    ("Australia", ["#012169"], "h", "★"),
    ("Italy", ["#009246", "#FFFFFF", "#CE2B37"], "v", None),
]

CLASS_ECONOMY = {
    # income per level, upgrade price per level, stars at start
    "Normal": ("40", "400", 1),
    "Rare": ("150", "1500", 1),
    "Epic": ("600", "6000", 2),
    "Legendary": ("2500", "30000", 3),
}

ROSTER = [
    ("Ava Brooks", "Normal", 0, ["Bakery_Management", "Food_Management"]),
    ("Tomas Silva", "Normal", 1, ["Grocery_Management", "Supermarket_Management"]),
    ("Yuki Tanaka", "Normal", 2, ["Restaurant_Management", "Beverage_Management"]),
    ("Amani Otieno", "Normal", 3, ["Pharmacy_Management", "Hospital_Management"]),
    ("Claire Dubois", "Normal", 4, ["Fashion_Management", "Cosmetic_Management"]),
    ("Ravi Mehta", "Normal", 5, ["ToyStore_Management", "School_Management"]),
    ("Lucia Ramos", "Normal", 6, ["HairSalon_Management", "Cosmetic_Management"]),
    ("Erik Larsen", "Normal", 7, ["Sports_Management", "Beverage_Management"]),
    ("Mia Harper", "Rare", 8, ["Hotel_Management", "Restaurant_Management"]),
    ("Marco Bellini", "Rare", 9, ["Food_Management", "Bakery_Management", "Restaurant_Management"]),
    ("Hana Sato", "Rare", 2, ["Library_Management", "School_Management"]),
    ("Noah Tremblay", "Rare", 0, ["Bank_Management", "Jewelery_Management"]),
    ("Sofia Costa", "Rare", 1, ["Supermarket_Management", "Grocery_Management"]),
    ("Priya Nair", "Rare", 5, ["Hospital_Management", "Pharmacy_Management"]),
    ("Jack Wilson", "Epic", 8, ["Sports_Management", "Hotel_Management", "Bank_Management"]),
    ("Ingrid Berg", "Epic", 7, ["Jewelery_Management", "Fashion_Management"]),
    ("Diego Herrera", "Epic", 6, ["Restaurant_Management", "Food_Management", "Beverage_Management"]),
    ("Zawadi Kamau", "Epic", 3, ["School_Management", "Library_Management", "Hospital_Management"]),
    ("Celeste Laurent", "Legendary", 4, ["Hotel_Management", "Jewelery_Management", "Fashion_Management", "Cosmetic_Management"]),
    ("Giovanni Russo", "Legendary", 9, ["Bank_Management", "Supermarket_Management", "Hotel_Management", "Restaurant_Management"]),
]

SKIN_TONES = ["#F1C27D", "#E0AC69", "#C68642", "#8D5524", "#FFDBAC", "#D9A066"]
HAIR = ["#2C1B10", "#5A3825", "#A0522D", "#E6BE8A", "#1B1B1B", "#B55239", "#707070"]
CLASS_COLOR = {"Normal": "#8FA3B8", "Rare": "#3C8DDE", "Epic": "#A14FE0", "Legendary": "#F2A900"}

# ---------------------------------------------------------------------------------------
# Road networks.

class Road:
    """One city's road graph: nodes with positions and directed connections."""

    def __init__(self):
        self.names = []
        self.pos = {}
        self.out = {}

    def add(self, name, x, z):
        self.names.append(name)
        self.pos[name] = (x, 0.0, z)
        self.out[name] = []
        return name

    def link(self, a, b, two_way=True):
        if b not in self.out[a]:
            self.out[a].append(b)
        if two_way and a not in self.out[b]:
            self.out[b].append(a)

    def reachable(self, start, reverse=False):
        adj = self.out
        if reverse:
            adj = {n: [] for n in self.names}
            for a in self.names:
                for b in self.out[a]:
                    adj[b].append(a)
        seen = {start}
        q = deque([start])
        while q:
            n = q.popleft()
            for m in adj[n]:
                if m not in seen:
                    seen.add(m)
                    q.append(m)
        return seen


def build_road(layout):
    cols, rows, sp = layout["cols"], layout["rows"], layout["sp"]
    road = Road()
    counter = [1]

    def next_name():
        counter[0] += 1
        return "Node%d" % counter[0]

    def ipos(r, c):
        return ((c - (cols - 1) / 2.0) * sp, (r - (rows - 1) / 2.0) * sp)

    # Mid-block nodes: the station (Node1) and one per building site.
    mids = {}
    st = layout["station"]
    mids[(st[0], st[1], st[2])] = "Node1"
    inter = {}
    # Node1 first so it leads the list.
    road.names.append("Node1")
    road.out["Node1"] = []
    for r in range(rows):
        for c in range(cols):
            x, z = ipos(r, c)
            inter[(r, c)] = road.add(next_name(), x, z)
    for site in layout["sites"]:
        mids[(site[0], site[1], site[2])] = next_name()

    def edge(a, b, mid_key, direction):
        """direction: 'both', 'fwd' (a to b) or 'back'."""
        chain = [a, b]
        if mid_key in mids:
            m = mids[mid_key]
            ax, _, az = road.pos[a]
            bx, _, bz = road.pos[b]
            if m not in road.pos:
                road.pos[m] = ((ax + bx) / 2, 0.0, (az + bz) / 2)
                road.out.setdefault(m, [])
                if m not in road.names:
                    road.names.append(m)
            chain = [a, m, b]
        for u, v in zip(chain, chain[1:]):
            if direction == "both":
                road.link(u, v)
            elif direction == "fwd":
                road.link(u, v, two_way=False)
            else:
                road.link(v, u, two_way=False)

    for r in range(rows):
        for c in range(cols - 1):
            way = layout["oneway_rows"].get(r)
            d = "both" if way is None else ("fwd" if way == "east" else "back")
            edge(inter[(r, c)], inter[(r, c + 1)], ("h", r, c), d)
    for c in range(cols):
        for r in range(rows - 1):
            way = layout["oneway_cols"].get(c)
            d = "both" if way is None else ("fwd" if way == "north" else "back")
            edge(inter[(r, c)], inter[(r + 1, c)], ("v", r, c), d)

    # The exit: a two-way stub leaving the grid at one edge.
    side, idx = layout["exit"]
    if side == "east":
        a = inter[(idx, cols - 1)]
        off = (sp * 0.9, 0)
    elif side == "west":
        a = inter[(idx, 0)]
        off = (-sp * 0.9, 0)
    else:
        a = inter[(rows - 1, idx)]
        off = (0, sp * 0.9)
    ax, _, az = road.pos[a]
    road.add("NodeEnd", ax + off[0], az + off[1])
    road.link(a, "NodeEnd")

    # Sites: position beside the mid node and the direction the building faces.
    sites = []
    for site in layout["sites"]:
        kind, r, c, s = site
        m = mids[(kind, r, c)]
        mx, _, mz = road.pos[m]
        if kind == "h":
            bx, bz = mx, mz + s * 5.5
            yaw = 180.0 if s > 0 else 0.0
        else:
            bx, bz = mx + s * 5.5, mz
            yaw = 270.0 if s > 0 else 90.0
        sites.append(dict(node=m, x=bx, z=bz, yaw=yaw))
    kind, r, c, s = st
    mx, _, mz = road.pos["Node1"]
    station = dict(x=mx, z=mz + s * 6.5, yaw=0.0 if s < 0 else 180.0)
    return road, sites, station, ipos


ROAD_MAX_NODES = 60


def check_road(road, sites, label):
    problems = []
    n = len(road.names)
    if not 20 <= n <= ROAD_MAX_NODES:
        problems.append("%s: %d nodes (want 20-60)" % (label, n))
    if len(set(road.names)) != n:
        problems.append("%s: duplicate node names" % label)
    fwd = road.reachable("Node1")
    back = road.reachable("Node1", reverse=True)
    for name in road.names:
        if name not in fwd or name not in back:
            problems.append("%s: %s is not strongly connected to Node1" % (label, name))
    one_way = sum(1 for a in road.names for b in road.out[a] if a not in road.out[b])
    two_way = sum(1 for a in road.names for b in road.out[a] if a in road.out[b]) // 2
    if one_way == 0 or two_way == 0:
        problems.append("%s: needs both one-way and two-way streets" % label)
    for i, a in enumerate(sites):
        for b in sites[i + 1:]:
            if math.hypot(a["x"] - b["x"], a["z"] - b["z"]) < 8.5:
                problems.append("%s: buildings at %s and %s overlap" % (label, a["node"], b["node"]))
    return problems, one_way, two_way

# ---------------------------------------------------------------------------------------
# Cities.

BUILDING_COLORS = ["#E8D3A9", "#F2B5A0", "#B9D7EA", "#F6E27F", "#C9E4C5", "#E5C1E5",
                   "#F4C7A1", "#BFD1E5", "#EAD9C9", "#D7E8B5", "#F0C0C0"]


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
        levelManagerCanAuto=2, costAutoEarn=str(max(10000, burn * 2)), costUpgrade=str(up),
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
    truck = obj("FireTruck", [comp("FireCarManager", speedMove=5.0, myGraph=city_path + "/Roads",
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
    bank = obj("BankTruck", [comp("BankTruckManager", pointTitle=bank_path + "/PointTitle", speedMove=3.5,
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
    north = max(half_h * 0.8, max(s["z"] for s in sites) + 2)
    # Sideways likewise: the outermost buildings stand past the last street, and with the
    # camera stopped short of them their labels stay behind the side buttons.
    east = max(half_w - 2, max(abs(s["x"]) for s in sites))
    level = comp("LevelMap", nameMap=info["name"], iconBadge=info["badge"],
                 myTitleBankTruck="Canvas/Labels/%s/BankTruckLabel" % info["obj"],
                 limitXAxis=[-east, east], limitZAxis=[-(half_h * 0.4 + 4), north],
                 levelBuildings=bpaths, levelCar=truck_path, listQuest=quests)
    city = obj(info["obj"], [level],
               [ground, roads, station_obj, scenery, obj("Buildings", children=buildings),
                obj("Trucks", children=[truck]), obj("Firemen"), bank,
                obj("Traffic", children=[van]), obj("People", children=people)],
               active=(ci == 0))
    stats = dict(nodes=len(road.names), one_way=one_way, two_way=two_way)
    return city, stats

# ---------------------------------------------------------------------------------------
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
            label("Caption", rt(0.5, 0, 0, -6, 130, 30, 0.5, 1), "30 MIN", 20)]),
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


def stat_row(name, y, caption, value, icon):
    return pic(name, rt(0.5, 1, 0, y, 560, 70, 0.5, 1), "PanelRow", children=[
        pic("Icon", rt(0, 0.5, 10, 0, 54, 54, 0, 0.5), icon),
        label("Caption", rt(0, 0.5, 76, 0, 240, 60, 0, 0.5), caption, 26, "#5C6784", "MiddleLeft"),
        label("Value", rt(1, 0.5, -14, 0, 240, 60, 1, 0.5), value, FONT_MID, DARK, "MiddleRight")])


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
                label("Caption", rt(0.5, 1, 0, -4, 96, 28, 0.5, 1), "LV", 20),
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
                         comp("ItemManager", textClass=item + "/TextClass", textLevel=item + "/TextLevel",
                              listStars=[item + "/Stars/Star%d" % k for k in range(5)],
                              flagManager=item + "/Flag", iconManager=item + "/IconManager",
                              showWorking=item + "/ShowWorking"),
                         children=[
                        pic("IconManager", rt(0, 0.5, 10, 0, 116, 116, 0, 0.5), "ManagerEmpty"),
                        label("TextClass", rt(0, 1, 140, -8, 240, 40, 0, 1), "NORMAL", 26, DARK, "MiddleLeft"),
                        label("TextLevel", rt(0, 0, 140, 10, 200, 40, 0, 0), "Lv: 1", 26, DARK, "MiddleLeft"),
                        node("StarsBack", rt(0, 0.5, 380, 0, 200, 40, 0, 0.5), None, children=[
                            pic("Star%d" % k, rt(0, 0.5, k * 40, 0, 36, 36, 0, 0.5), "StarEmpty") for k in range(5)]),
                        node("Stars", rt(0, 0.5, 380, 0, 200, 40, 0, 0.5), None, children=[
                            pic("Star%d" % k, rt(0, 0.5, k * 40, 0, 36, 36, 0, 0.5), "Star", active=False) for k in range(5)]),
                        pic("Flag", rt(1, 1, -12, -12, 60, 40, 1, 1), "Flag0"),
                        pic("ShowWorking", rt(1, 0, -12, 12, 130, 34, 1, 0), "BadgeAuto", active=False, children=[
                            label("Caption", rt_full(), "WORKING", 20)])])]),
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
                label("Caption", rt(0.5, 1, 0, -4, 120, 28, 0.5, 1), "LV", 20),
                label("TextLevel", rt(0.5, 0, 0, 8, 120, 52, 0.5, 0), "1", FONT_BIG)]),
            node("Stars", rt(0.5, 1, 0, -380, 320, 60, 0.5, 1), None, children=stars(w + "/Stars")),
            scroll_view("Skills", rt(0.5, 1, 0, -450, 560, 130, 0.5, 1), w + "/Skills", spacing=5, rows=[
                pic("Skill", rt(0.5, 1, 0, 0, 560, 40, 0.5, 1), "PanelRow", children=[
                    label("Text", rt_full(), "Bakery Management", 22, DARK)])]),
            stat_row("RowIncome", -590, "INCOME / CYCLE", "$0", "IconCoin"),
            btn("ButUpgradeStar", rt(0.5, 0, -150, 40, 260, 110, 0.5, 0), "ButtonYellow", p + "#BoxManagerUpgrade",
                "UpgradeStar", children=[label("Caption", rt(0.5, 1, 0, -6, 250, 44, 0.5, 1), "+1 STAR", FONT_MID),
                                         label("Cost", rt(0.5, 0, 0, 8, 250, 40, 0.5, 0), "100 GOLD", 24, "#7A4B00")]),
            btn("ButUpgrade", rt(0.5, 0, 150, 40, 280, 110, 0.5, 0), "ButtonGreen", p + "#BoxManagerUpgrade",
                "ButUpgrade", children=[label("Caption", rt(0.5, 1, 0, -6, 270, 44, 0.5, 1), "LEVEL UP", FONT_MID),
                                        label("TextCost", rt(0.5, 0, 0, 8, 270, 40, 0.5, 0), "$0", 26, "#FFF6C9")]),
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
                label("Caption", rt(0.5, 1, 0, -4, 120, 28, 0.5, 1), "LV", 20),
                label("TextLevel", rt(0.5, 0, 0, 8, 120, 52, 0.5, 0), "1", FONT_BIG)]),
            node("Stars", rt(0.5, 1, 90, -250, 320, 60, 0.5, 1), None, children=stars(w + "/Stars")),
            stat_row("RowSpeed", -340, "TRUCK SPEED", "0m/s", "IconFireTruck"),
            stat_row("RowFire", -420, "FIRE TIME", "0s/B", "IconClock"),
            btn("ButUseBoost", rt(0.5, 1, 0, -510, 520, 96, 0.5, 1), "ButtonBlue", p + "#BoxFiremanUpgrade", "ButUseBoost",
                children=[label("Caption", rt_full(), "CREW BOOST: 2 FIREMEN PER TRUCK", 24)]),
            btn("ButUpgradeStar", rt(0.5, 0, -150, 40, 260, 110, 0.5, 0), "ButtonYellow", p + "#BoxFiremanUpgrade",
                "UpgradeStar", children=[label("Caption", rt(0.5, 1, 0, -6, 250, 44, 0.5, 1), "+1 STAR", FONT_MID),
                                         label("Cost", rt(0.5, 0, 0, 8, 250, 40, 0.5, 0), "100 GOLD", 24, "#7A4B00")]),
            btn("ButUpgrade", rt(0.5, 0, 150, 40, 280, 110, 0.5, 0), "ButtonGreen", p + "#BoxFiremanUpgrade",
                "ButUpgrade", children=[label("Caption", rt(0.5, 1, 0, -6, 270, 44, 0.5, 1), "LEVEL UP", FONT_MID),
                                        label("TextCost", rt(0.5, 0, 0, 8, 270, 40, 0.5, 0), "$0", 26, "#FFF6C9")]),
            close_button(p + "#BoxFiremanUpgrade")])]))
    return out


def save_care():
    """Settings, restore and confirm panels, run by one BoxSettings on their always-active holder."""
    P = "Canvas/SaveCare"
    T = P + "#BoxSettings"
    s, r, c = P + "/BoxSettings/Window", P + "/BoxRestore/Window", P + "/BoxSaveConfirm/Window"
    def wide(name, y, sprite, method, caption):
        return btn(name, rt(0.5, 1, 0, y, 540, 84, 0.5, 1), sprite, T, method, caption, FONT_MID)
    settings = node("BoxSettings", rt_full(), None, active=False, children=[
        pic("Dim", rt_full(), "", DIM, raycast=True),
        window(P + "/BoxSettings", 620, 900, "SETTINGS", [
            btn("ButMusic", rt(0.5, 1, -140, -116, 260, 80, 0.5, 1), "ButtonBlue", T, "ButMusic", "MUSIC: ON", 28),
            btn("ButSound", rt(0.5, 1, 140, -116, 260, 80, 0.5, 1), "ButtonBlue", T, "ButSound", "SOUND: ON", 28),
            label("SaveTitle", rt(0.5, 1, 0, -206, 540, 40, 0.5, 1), "YOUR SAVE", 26, "#8C6A00"),
            wide("ButExport", -250, "ButtonGreen", "ButExport", "EXPORT SAVE CODE"),
            wide("ButImport", -342, "ButtonGreen", "ButImport", "IMPORT SAVE CODE"),
            wide("ButRestore", -434, "ButtonYellow", "ButRestore", "RESTORE A BACKUP"),
            wide("ButReset", -526, "ButtonRed", "ButReset", "RESET PROGRESS"),
            label("TextMessage", rt(0.5, 1, 0, -618, 560, 140, 0.5, 1), "", 24, DARK),
            label("TextStorage", rt(0.5, 0, 0, 74, 560, 40, 0.5, 0), "", 22, "#5C6784"),
            label("TextVersion", rt(0.5, 0, 0, 30, 560, 40, 0.5, 0), "Firetown", 22, "#5C6784"),
            close_button(T)])])
    restore = node("BoxRestore", rt_full(), None, active=False, children=[
        pic("Dim", rt_full(), "", DIM, raycast=True),
        window(P + "/BoxRestore", 620, 800, "RESTORE BACKUP", [
            label("TextRestoreInfo", rt(0.5, 1, 0, -112, 560, 130, 0.5, 1), "", 26, DARK),
            pic("Backup", rt(0.5, 1, 0, -262, 560, 230, 0.5, 1), "PanelRow", children=[
                label("TextBackupNumber", rt(0.5, 1, 0, -14, 520, 44, 0.5, 1), "NEWEST BACKUP 1 OF 1", 26, "#8C6A00"),
                label("TextBackupDate", rt(0.5, 1, 0, -66, 520, 50, 0.5, 1), "", FONT_MID, DARK),
                label("TextBackupSummary", rt(0.5, 1, 0, -130, 520, 60, 0.5, 1), "", FONT_MID, DARK)]),
            btn("ButNewer", rt(0.5, 1, -140, -500, 250, 72, 0.5, 1), "ButtonGrey", T, "ButNewer", "< NEWER", 26),
            btn("ButOlder", rt(0.5, 1, 140, -500, 250, 72, 0.5, 1), "ButtonGrey", T, "ButOlder", "OLDER >", 26),
            btn("ButRestoreBackup", rt(0.5, 0, 0, 122, 360, 88, 0.5, 0), "ButtonGreen", T, "ButRestoreBackup", "RESTORE"),
            btn("ButNewGame", rt(0.5, 0, 0, 26, 360, 80, 0.5, 0), "ButtonRed", T, "ButNewGame", "NEW GAME", active=False),
            btn("ButClose", rt(1, 1, -20, -20, 84, 84, 1, 1), "ButtonClose", T, "ButCloseRestore")])])
    confirm = node("BoxSaveConfirm", rt_full(), None, active=False, children=[
        pic("Dim", rt_full(), "", DIM, raycast=True),
        window(P + "/BoxSaveConfirm", 620, 600, "ARE YOU SURE?", [
            label("TextConfirmBody", rt(0.5, 1, 0, -116, 560, 300, 0.5, 1), "", 28, DARK),
            btn("ButConfirm", rt(0.5, 0, 0, 30, 320, 92, 0.5, 0), "ButtonRed", T, "ButConfirm", "OK"),
            btn("ButClose", rt(1, 1, -20, -20, 84, 84, 1, 1), "ButtonClose", T, "ButCloseConfirm")])])
    box = comp("BoxSettings",
               boxSettings=P + "/BoxSettings", textMusic=s + "/ButMusic/Caption", textSound=s + "/ButSound/Caption",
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
            pic("EffectFreeBox", rt(0.5, 0.5, 0, 330, 300, 300), "LootBoxFreeOpen", active=False),
            pic("EffectBlueBox", rt(0.5, 0.5, 0, 330, 300, 300), "LootBoxBlueOpen", active=False),
            pic("EffectGoldBox", rt(0.5, 0.5, 0, 330, 300, 300), "LootBoxGoldOpen", active=False),
            node("ContainCard", rt(0.5, 0.5, 0, 0, 680, 300), hgroup(20, "MiddleCenter"), children=[card("Card", r + "/ContainCard/Card")]),
            btn("ButConfirmCard", rt(0.5, 0.5, 0, -260, 320, 100), "ButtonGreen", p + "#BoxShopLootBox",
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
            pic("Current", rt(1, 1, -12, -12, 150, 44, 1, 1), "BadgeRed", active=False, children=[
                label("Caption", rt_full(), "YOU ARE HERE", 18)]),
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


# The 19 guide boxes: text, the hand (anchor, offset, rotation: 0 points up, 180 down) and
# the bubble's height above the screen centre. Steps 1 and 14 carry their own button. The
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
                                  frame=box_path + "/Ring#RectTransform"), children=[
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


def templates():
    firemen = []
    for k, (name, color) in enumerate([("FiremanA", "#E63946"), ("FiremanB", "#F4A261"), ("FiremanC", "#2A9D8F")]):
        T = "Templates/" + name
        firemen.append(obj(name, [comp("Animator", clips=ANIM_FIREMAN, defaultClip="Run"),
                                  comp("FireManManager", waterGun=T + "/WaterGun", myAni=T + "#Animator",
                                       effectDestroy="Templates/EffectPoof")],
                           [obj("Body", pos=(0, 0.9, 0), scale=(0.7, 1.8, 0.7)),
                            obj("Helmet", pos=(0, 1.9, 0), scale=(0.8, 0.35, 0.8)),
                            obj("WaterGun", active=False, pos=(0, 1.2, 0.6), children=[
                                obj("Jet", pos=(0, 0.3, 2.0), scale=(0.25, 0.25, 4.0))])]))
    earn = node("EffectEarnMoney", rt(0.5, 0.5, 0, 0, 200, 60, 0.5, 0), text("+$", FONT_BIG, "#FFE066"),
                comp("Animator", clips=[dict(name="Rise", length=1.0, speed=1.0, loop=False)], defaultClip="Rise"),
                comp("DisableMe"))
    # The white puff a fireman or a walker vanishes in: a one-off ring of cloud that swells and fades.
    poof = obj("EffectPoof", [comp("Animator", clips=[dict(name="Puff", length=0.8, speed=1.0, loop=False)],
                                   defaultClip="Puff"),
                              comp("ParticleEmitter", kind="poof", count=10, size=1.3, spread=0.9, duration=0.8)],
               [obj("Cloud", pos=(0, 1, 0), scale=(1.5, 1.5, 1.5))])
    badge = node("Badge", rt(0.5, 0.5, 0, 0, 220, 220), image("Badge0", WHITE, False),
                 comp("Animator", clips=[dict(name="Show", length=0.8, speed=1.0, loop=False),
                                         dict(name="Hide", length=0.5, speed=1.0, loop=False)], defaultClip="Show"),
                 comp("ShowBadgeEffect", pointMe="Templates/Badge#RectTransform",
                      pointTarget="Canvas/HUD/CityTitle/IconBadge#RectTransform",
                      iconBadge="Templates/Badge#Image", speedMove=700.0))
    return obj("Templates", children=[building_label_template()] + firemen + [earn, poof, badge], active=False)


def game_object():
    H = "Canvas/HUD"
    Pn = "Canvas/Panels"
    tut_root, tut_names = tutorial_names
    fields = dict(
        listLevelMap=["Cities/" + c["obj"] for c in CITY_INFO],
        listLevelTitle=["Canvas/Labels/" + c["obj"] for c in CITY_INFO],
        indexLevelMap=0,
        iconBadge=H + "/CityTitle/IconBadge",
        butRemoveAd=H + "/Settings/ButRemoveAd", imageQuality=0.75, totalMoney=GAME["startMoney"],
        totalGold="0", totalDiamond="0", totalWheel=0,
        textTotalMoney=H + "/TopBar/MoneyBox/TextTotalMoney", textTotalGold=H + "/TopBar/GoldBox/TextTotalGold",
        textTotalDiamond=H + "/TopBar/DiamondBox/TextTotalDiamond",
        textTotalWheel=H + "/SideButtons/ButWheel/Count/TextTotalWheel",
        signAdsSpin=H + "/SideButtons/ButWheel/SignAdsSpin",
        myAudioBackground="Game/AudioBackground", myAudioOneShot="Game/AudioOneShot",
        imageMusic=H + "/Settings/ButMusic", imageSound=H + "/Settings/ButSound",
        musicOn="MusicOn", musicOff="MusicOff", soundOn="SoundOn", soundOff="SoundOff",
        volumeMusic=1, volumeSound=1,
        textIncomeMoney=H + "/TopBar/TextIncome", effectEarnMoney="Templates/EffectEarnMoney",
        speedUp=4.0, speedUpUse=1.0,
        boxComeBack=Pn + "/BoxComeBack", textMoneyComeBack=Pn + "/BoxComeBack/Window/TextMoneyComeBack",
        textTimeLeaved=Pn + "/BoxComeBack/Window/TextTimeLeaved",
        textX2ComeBack=Pn + "/BoxComeBack/Window/ButX2Diamond/TextX2ComeBack", costX2ComeBack=GAME["costX2ComeBack"],
        butX2Diamond=Pn + "/BoxComeBack/Window/ButX2Diamond", butX2WatchAd=Pn + "/BoxComeBack/Window/ButX2WatchAd",
        cooldownXIncome=H + "/SideRight/ButXIncome/Cooldown", iconAdsXIncome=H + "/SideRight/ButXIncome/IconAds",
        textXIncome=H + "/SideRight/ButXIncome/TextXIncome", isXIncome=False, timeXIncome=GAME["timeXIncome"],
        myCamera="CameraRig", myCanvas="Canvas", minMaxViewCam=[20.0, 30.0], speedZoomTouch=0.6,
        sliderZoom=H + "/SideRight/SliderZoom",
        tutorialStep=0, listButSide=H + "/SideButtons", listButSetting=H + "/Settings",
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
        containQuest=H + "/QuestPanel/Rows", textProcessQuest=H + "/QuestPanel/ProgressBar/TextProcessQuest",
        imgProcessQuest=H + "/QuestPanel/ProgressBar/Fill", containQuestReward="Canvas/QuestRewards",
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
                        comp("AdController", bannerAndroid="local-banner-android", bannerIOS="local-banner-ios",
                             interAnroid="local-inter-android", interIOS="local-inter-ios",
                             rewardAndroid="local-reward-android", rewardIOS="local-reward-ios",
                             isDebug=False, isOnTop=False, useBanner=False, useInter=True, blockAds=False),
                        comp("LocalAdNetworkSettings", **AD_NETWORK)],
               [obj("AudioBackground", [comp("AudioSource", clip="Music", loop=True, volume=0.35, playOnAwake=False,
                                             bus="music")]),
                obj("AudioOneShot", [comp("AudioSource", clip="", loop=False, volume=0.7, playOnAwake=False)]),
                obj("Soundscape", [comp("Soundscape", listMusic=CITY_MUSIC, timeCrossFade=2.5,
                                              # the town sits under the effects: measured
                                              # with `firetown sounds` (docs/recipes.md)
                                              volumeSiren=0.25, volumeEngine=0.18, volumeHiss=0.35,
                                              volumeCrackle=0.55, volumeCheer=0.65, volumeMurmur=0.4)])])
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


def roster():
    managers = []
    for i, (name, cls, flag, skills) in enumerate(ROSTER):
        income, upgrade, star = CLASS_ECONOMY[cls]
        managers.append(dict(idManager=i, nameManager=name, iconHead="ManagerHead%d" % i,
                             iconFull="ManagerFull%d" % i, iconHeadNoBG="ManagerHeadNoBG%d" % i, level=1,
                             star=star, flag=flag, income=income, upgrade=upgrade, classType=cls,
                             listIdSkill=skills, unlocked=False))
    countries = [dict(nameCountry=n, iconCountry="Flag%d" % k) for k, (n, *_r) in enumerate(COUNTRIES)]
    return {"patches": [{"target": GM, "fields": {"listManager": managers, "listCountry": countries}}]}


# ---------------------------------------------------------------------------------------
# Sprite recipes (the front end draws them; see docs/recipes.md).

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
        s["LootBox" + kind + "Open"] = dict(size=256, layers=[
            L("star", points=12, innerRatio=0.6, fill="#FFF1A8", opacity=0.8),
            L("roundrect", rect=[64, 120, 128, 90], radius=14, fill=c, outline="#2B2D42", outlineWidth=6)])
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


# ---------------------------------------------------------------------------------------
# Sound recipes (synthesised by the front end; see docs/recipes.md).

def sounds():
    def tone(wave, freq, seconds, **kw):
        d = dict(wave=wave, freq=freq, seconds=seconds)
        d.update(kw)
        return d
    def seq(wave, notes, bpm=120, steps=2, **kw):
        d = dict(wave=wave, notes=notes, bpm=bpm, steps=steps)
        d.update(kw)
        return d
    def clip(volume, *voices, reverb=None, loop=False):
        d = dict(volume=volume, voices=list(voices))
        if reverb:
            d["reverb"] = reverb
        if loop:
            d["loop"] = True
        return d

    # Every city's tune is played by the same band: a detuned triangle lead, a filtered square
    # bass, a soft saw pad holding one chord a bar, a kick that drops in pitch and a hi-hat of
    # filtered noise, in a small room. Each city has its own tune, key and tempo.
    def tune(bpm, lead, bass, chords, kick, hat, bass_steps=1, bars=8):
        beats_kick = len(kick.split())
        beats_hat = len(hat.split())
        return clip(0.5,
                    seq("triangle", lead, bpm, 2, detune=[7, 2], adsr=[0.01, 0.12, 0.55, 0.08], lowpass=3200, volume=0.5),
                    seq("square", bass, bpm, bass_steps, adsr=[0.005, 0.1, 0.6, 0.05], lowpass=700, volume=0.45),
                    seq("saw", chords, bpm, 1, gate=3.9, detune=[12, 3], adsr=[0.25, 0.5, 0.7, 0.6], lowpass=1400,
                        volume=0.16),
                    seq("sine", kick, bpm, 2, repeat=bars * 8 // beats_kick, drop=[24, 0.06],
                        adsr=[0.001, 0.16, 0, 0.04], volume=0.6),
                    seq("noise", hat, bpm, 2, repeat=bars * 8 // beats_hat, highpass=7000, gate=0.5,
                        adsr=[0.001, 0.03, 0, 0.01], volume=0.22),
                    reverb=[0.18, 1.2], loop=True)

    c = {
        # Maple Street: C major, bright and easy.
        "Music": tune(112,
                      "E5 - G5 E5 C5 - D5 E5 A4 - C5 E5 A5 G5 E5 - F5 - A5 F5 C5 - D5 F5 G5 - B4 D5 G5 F5 D5 B4 "
                      "E5 - G5 E5 C6 - B5 A5 A5 - E5 C5 A4 B4 C5 E5 F5 A5 C6 A5 F5 E5 D5 C5 D5 - B4 - C5 - - -",
                      "C3 C3 G2 C3 A2 A2 E2 A2 F2 F2 C3 F2 G2 G2 D3 G2 C3 C3 G2 C3 A2 A2 E2 A2 F2 F2 C3 F2 G2 G2 B2 C3",
                      "C4+E4+G4 - - - A3+C4+E4 - - - F3+A3+C4 - - - G3+B3+D4 - - - "
                      "C4+E4+G4 - - - A3+C4+E4 - - - F3+A3+C4 - - - G3+B3+D4 - - -",
                      "C2 - - - C2 - - -", "- C4 - C4 - C4 - C4"),
        # Harbor Bay: G major, slow and swaying.
        "MusicHarbor": tune(96,
                            "B4 - D5 - G5 - F#5 E5 E5 - - G5 B4 - - - C5 - E5 - G5 - A5 G5 F#5 - A5 - D5 - - - "
                            "B4 - D5 - G5 - B5 A5 G5 - E5 - B4 - E5 - C5 E5 G5 C6 B5 - A5 - A5 - F#5 - G5 - - -",
                            "G2 D3 G2 D3 E2 B2 E2 B2 C3 G2 C3 G2 D3 A2 D3 A2 G2 D3 G2 D3 E2 B2 E2 B2 C3 G2 C3 G2 D3 A2 G2 -",
                            "G3+B3+D4 - - - E3+G3+B3 - - - C4+E4+G4 - - - D4+F#4+A4 - - - "
                            "G3+B3+D4 - - - E3+G3+B3 - - - C4+E4+G4 - - - D4+F#4+A4 - - -",
                            "C2 - - - - - - -", "- - C4 - - - C4 -"),
        # Downtown Heights: A minor, busy and funky.
        "MusicDowntown": tune(124,
                              "A4 C5 E5 - D5 C5 A4 - D5 F5 A5 - G5 F5 D5 - E5 G5 B5 - A5 G5 E5 D5 C5 - A4 - - - E5 G5 "
                              "A5 - G5 E5 - C5 D5 E5 F5 - E5 D5 - C5 D5 F5 G5 - F5 E5 - D5 E5 G5 E5 - D5 - B4 - - -",
                              "A2 A3 A2 - A2 A3 G2 A2 D2 D3 D2 - D2 D3 C3 D3 E2 E3 E2 - E2 E3 D3 E3 A2 A3 A2 - A2 - E2 G2 "
                              "F2 F3 F2 - F2 F3 E2 F2 G2 G3 G2 - G2 G3 F2 G2 A2 A3 A2 - A2 A3 G2 A2 E2 E3 E2 - B2 - G#2 -",
                              "A3+C4+E4 - - - D4+F4+A4 - - - E3+G3+B3 - - - A3+C4+E4 - - - "
                              "F3+A3+C4 - - - G3+B3+D4 - - - A3+C4+E4 - - - E3+G#3+B3 - - -",
                              "C2 - - C2 - - C2 -", "C4 C4 C4 C4 C4 C4 C4 C4", bass_steps=2),
        # Airport Quarter: D major, driving.
        "MusicAirport": tune(132,
                             "F#5 - A5 - D6 - A5 F#5 E5 - A5 - C#6 - A5 E5 D5 - F#5 - B5 - F#5 D5 G5 - B5 - D6 - B5 G5 "
                             "F#5 A5 D6 A5 F#5 A5 D6 E6 E5 A5 C#6 A5 E5 A5 C#6 E6 D5 F#5 B5 F#5 D5 F#5 B5 D6 B5 - A5 - G5 - A5 -",
                             "D2 D2 D3 D2 D2 D2 D3 D2 A1 A1 A2 A1 A1 A1 A2 A1 B1 B1 B2 B1 B1 B1 B2 B1 G1 G1 G2 G1 G1 G1 G2 G1 "
                             "D2 D2 D3 D2 D2 D2 D3 D2 A1 A1 A2 A1 A1 A1 A2 A1 B1 B1 B2 B1 B1 B1 B2 B1 G1 G1 G2 G1 A1 A1 A2 A1",
                             "D4+F#4+A4 - - - A3+C#4+E4 - - - B3+D4+F#4 - - - G3+B3+D4 - - - "
                             "D4+F#4+A4 - - - A3+C#4+E4 - - - B3+D4+F#4 - - - G3+B3+D4 - - -",
                             "C2 - C2 - C2 - C2 -", "- C4 - C4 - C4 - C4", bass_steps=2),
        # The wheel's own tune: the same band in a hurry.
        "SpinWheel": tune(150,
                          "E5 G5 B5 G5 E5 G5 C6 G5 D5 F#5 A5 F#5 D5 F#5 B5 F#5 E5 G5 B5 G5 E5 G5 C6 E6 D6 B5 A5 F#5 G5 - - -",
                          "E2 E3 C2 C3 D2 D3 B1 B2 E2 E3 C2 C3 D2 D3 G2 -",
                          "E3+G3+B3 - - - C4+E4+G4 - - - D4+F#4+A4 - - - G3+B3+D4 - - -",
                          "C2 - C2 - C2 - C2 -", "C4 C4 C4 C4 C4 C4 C4 C4", bass_steps=2, bars=4),

        # ---- effects: one-shots of the interface and the game ----
        # A soft click: a quick falling blip with a breath of noise on its front.
        "ButtonTap": clip(0.77, tone("sine", [1600, 800], 0.06, adsr=[0.001, 0.035, 0, 0.015]),
                          tone("noise", 0, 0.02, highpass=3000, lowpass=8000, adsr=[0.0005, 0.01, 0, 0.005], volume=0.35)),
        "CloseBox": clip(0.59, tone("sine", [900, 380], 0.1, adsr=[0.002, 0.06, 0, 0.03], lowpass=2500),
                         tone("noise", 0, 0.03, lowpass=1500, adsr=[0.001, 0.015, 0, 0.01], volume=0.3)),
        # A bright coin chime: two FM bell strikes, B5 then E6, ringing in a small room.
        "GetCash": clip(0.52, tone("sine", 988, 0.09, fm=[3.5, 2.5], fmDecay=0.05, adsr=[0.001, 0.08, 0.2, 0.02]),
                        tone("sine", 1319, 0.6, start=0.08, fm=[3.5, 3], fmDecay=0.08, adsr=[0.001, 0.6, 0, 0.2]),
                        reverb=[0.22, 0.6]),
        # Setting a building alight: a whoosh opening up as the flames catch, over a falling growl.
        "BuildingCheck": clip(1.2, tone("noise", 0, 0.6, lowpass=[250, 3500], resonance=1.5, adsr=[0.08, 0.3, 0.4, 0.2]),
                              tone("saw", [160, 70], 0.5, lowpass=600, adsr=[0.01, 0.3, 0.3, 0.15], volume=0.5),
                              tone("crackle", 0, 0.6, start=0.1, density=60, highpass=1500, adsr=[0.05, 0.3, 0.3, 0.2],
                                   volume=0.6)),
        # The fire is out: a short fanfare and a bell.
        "BuildingFinish": clip(0.55, seq("triangle", "C5 E5 G5", 400, 2, detune=[8, 2], adsr=[0.005, 0.05, 0.7, 0.03]),
                               tone("triangle", [1046], 0.45, start=0.23, detune=[8, 2], adsr=[0.005, 0.2, 0.5, 0.2]),
                               tone("sine", 2093, 0.5, start=0.23, fm=[2, 1.5], fmDecay=0.1, adsr=[0.001, 0.3, 0, 0.15],
                                    volume=0.4),
                               reverb=[0.2, 0.8]),
        # Calling a truck: two quick horn blasts, high then low.
        "CallFirecar": clip(0.36, tone("square", [740, 760], 0.16, lowpass=2400, detune=[10, 2], adsr=[0.005, 0.04, 0.8, 0.03]),
                            tone("square", [587, 600], 0.22, start=0.18, lowpass=2400, detune=[10, 2],
                                 adsr=[0.005, 0.04, 0.8, 0.06])),
        "GetComeBack": clip(0.6, seq("triangle", "G4 C5 E5 G5 C6", 320, 2, detune=[6, 2], adsr=[0.005, 0.08, 0.6, 0.04]),
                            reverb=[0.2, 0.7]),
        "GetReward": clip(0.6, seq("square", "C5 G5 C6", 360, 2, lowpass=3000, adsr=[0.004, 0.06, 0.6, 0.03], volume=0.6),
                          tone("sine", 1568, 0.45, start=0.25, fm=[3, 2], fmDecay=0.1, adsr=[0.001, 0.3, 0, 0.15]),
                          reverb=[0.22, 0.7]),
        "NewStreet": clip(0.51, seq("triangle", "C5 D5 E5 G5 E5 G5 C6 - C6", 240, 2, detune=[6, 2],
                                    adsr=[0.005, 0.08, 0.6, 0.05]),
                          reverb=[0.22, 0.9]),
        "NextGuide": clip(0.45, tone("sine", [523, 784], 0.14, adsr=[0.005, 0.08, 0.4, 0.05], fm=[2, 0.6], fmDecay=0.05)),
        "OpenLootBox": clip(0.55, tone("noise", 0, 0.3, lowpass=[400, 4000], adsr=[0.01, 0.15, 0.2, 0.1], volume=0.5),
                            seq("triangle", "E5 G#5 B5 E6", 360, 2, start=0.15, detune=[8, 2], adsr=[0.005, 0.06, 0.6, 0.04]),
                            reverb=[0.2, 0.7]),
        "RewardWheel": clip(0.62, seq("square", "C5 E5 G5 C6 G5 C6", 320, 2, lowpass=3000, adsr=[0.004, 0.06, 0.6, 0.03],
                                     volume=0.7),
                            reverb=[0.2, 0.7]),
        # The wheel set going: a rising whirr.
        "StartSpin": clip(0.93, tone("saw", [180, 700], 0.5, lowpass=[600, 3000], adsr=[0.02, 0.3, 0.6, 0.15], volume=0.6),
                          tone("noise", 0, 0.5, highpass=[800, 4000], adsr=[0.05, 0.3, 0.3, 0.15], volume=0.3)),
        # An upgrade: a rising arpeggio with a sparkle on top.
        "UpgradeBuilding": clip(0.72, seq("triangle", "C5 E5 G5 C6 E6", 480, 2, detune=[8, 2], adsr=[0.004, 0.05, 0.6, 0.03]),
                                tone("sine", [1568, 3136], 0.25, start=0.3, fm=[2, 1], adsr=[0.005, 0.15, 0.2, 0.08],
                                     volume=0.4),
                                reverb=[0.2, 0.7]),
        "UpgradeFireman": clip(0.68, seq("square", "G4 C5 E5 G5", 440, 2, lowpass=2800, adsr=[0.004, 0.05, 0.6, 0.03],
                                        volume=0.6),
                               tone("triangle", 1046, 0.3, start=0.28, adsr=[0.005, 0.15, 0.3, 0.1]),
                               reverb=[0.2, 0.7]),
        "UpgradeManager": clip(0.72, seq("triangle", "D5 F#5 A5 D6", 440, 2, detune=[8, 2], adsr=[0.004, 0.05, 0.6, 0.03]),
                               reverb=[0.2, 0.7]),
        "UpgradeStar": clip(0.41, tone("sine", [1046, 2093], 0.25, fm=[2, 1.2], adsr=[0.005, 0.15, 0.4, 0.08]),
                            tone("sine", 2637, 0.35, start=0.2, fm=[3, 2], fmDecay=0.08, adsr=[0.001, 0.2, 0, 0.1],
                                 volume=0.6),
                            reverb=[0.22, 0.8]),
        "UseManager": clip(0.6, seq("triangle", "A4 C#5 E5", 320, 2, detune=[8, 2], adsr=[0.005, 0.06, 0.6, 0.04]),
                           reverb=[0.2, 0.6]),
        "XIncome": clip(0.75, tone("square", [440, 880], 0.3, lowpass=[800, 3000], adsr=[0.01, 0.1, 0.6, 0.08], volume=0.5),
                        seq("triangle", "A5 - A5 E6", 400, 2, start=0.3, detune=[8, 2], adsr=[0.004, 0.05, 0.6, 0.03]),
                        reverb=[0.2, 0.7]),
        # One tooth of the wheel's ratchet; the wheel plays it per peg, so it slows as the wheel does.
        "WheelTick": clip(0.9, tone("noise", 0, 0.03, highpass=1800, lowpass=6000, resonance=1.5,
                                    adsr=[0.0005, 0.012, 0, 0.008]),
                          tone("sine", [900, 500], 0.03, adsr=[0.0005, 0.015, 0, 0.008], volume=0.5)),

        # ---- the town: loops on the engine's spatial sources ----
        # A wailing siren, rising and falling once per loop.
        "Siren": clip(0.32, tone("square", [650, 1300, 650], 3.0, lowpass=2200, detune=[6, 2], adsr=[0, 0, 1, 0]), loop=True),
        # A diesel idling: a low filtered saw throbbing at the firing rate, and some rumble.
        "EngineHum": clip(0.6, tone("saw", 48, 2.0, lowpass=260, tremolo=[9, 0.35], detune=[15, 2], adsr=[0, 0, 1, 0]),
                          tone("noise", 0, 2.0, lowpass=180, adsr=[0, 0, 1, 0], volume=0.5), loop=True),
        # Water from a hose: bright noise that wavers a little.
        "WaterHiss": clip(0.35, tone("noise", 0, 3.0, highpass=1800, lowpass=8000, tremolo=[2.3, 0.25], adsr=[0, 0, 1, 0]),
                          loop=True),
        # A fire: pops and snaps over the roar of the flames.
        "FireCrackle": clip(0.75, tone("crackle", 0, 4.0, density=22, highpass=900, adsr=[0, 0, 1, 0]),
                            tone("noise", 0, 4.0, lowpass=350, tremolo=[0.7, 0.4], adsr=[0, 0, 1, 0], volume=0.5),
                            loop=True),
        # Onlookers cheering and clapping when their building is saved.
        "Cheer": clip(0.5, tone("noise", 0, 1.6, highpass=500, lowpass=2600, resonance=1.2, adsr=[0.15, 0.5, 0.55, 0.6]),
                      tone("sine", [300, 520, 460], 0.9, start=0.05, vibrato=[7, 0.6], lowpass=1500,
                           adsr=[0.05, 0.3, 0.5, 0.3], volume=0.22),
                      tone("sine", [380, 640, 560], 0.8, start=0.2, vibrato=[6, 0.8], adsr=[0.05, 0.3, 0.5, 0.3],
                           volume=0.18),
                      tone("crackle", 0, 1.5, start=0.25, density=45, highpass=1500, lowpass=6000,
                           adsr=[0.1, 0.5, 0.5, 0.5], volume=0.9),
                      reverb=[0.15, 0.6]),
        # The street: a far-off crowd's babble and traffic.
        "StreetMurmur": clip(0.5, tone("noise", 0, 6.0, highpass=300, lowpass=1100, tremolo=[0.35, 0.35], adsr=[0, 0, 1, 0]),
                             tone("noise", 0, 6.0, lowpass=140, tremolo=[0.15, 0.5], adsr=[0, 0, 1, 0], volume=0.7),
                             loop=True),
    }
    return {"sampleRate": 22050, "clips": c}


# ---------------------------------------------------------------------------------------

def economy_report():
    lines = []
    call = int(GAME["moneyCallFirecar"])
    for ci, rows in enumerate(CITY_BUILDINGS):
        total_cost = sum(b[2] + b[3] * call for b in rows)
        rate = sum(b[4] / b[5] for b in rows)
        lines.append("%s: %d buildings, all fires cost %s, level-1 income %.0f/s when all earn" %
                     (CITY_INFO[ci]["name"], len(rows), "{:,}".format(total_cost), rate))
    # A rough play of each city: the player collects by hand (70% of cycles), buys each fire
    # when affordable, and claims the money quests of restored buildings as they come (a
    # money reward pays 80 cycles of every earning building). No upgrades or managers, so
    # real play is faster.
    carried = 0.0
    for ci, rows in enumerate(CITY_BUILDINGS):
        money = int(GAME["startMoney"]) if ci == 0 else 0.0
        rate, t, cycle = carried, 0.0, 0.0
        money_after = set()
        for q in CITY_QUESTS[ci]:
            if q[4] == "Money" and q[1] == "ExtinguishFire" and isinstance(q[2], str):
                money_after.add(int(q[2][1:]))
            elif q[4] == "Money" and q[1] == "ExtinguishFire":
                money_after.add(q[3] - 1)
        for bi, b in enumerate(rows):
            cost = b[2] + b[3] * call
            if money < cost:
                wait = (cost - money) / max(rate, 1e-6)
                t += wait
                money += wait * rate
            money -= cost
            t += b[7] + 20  # the fire and the trucks' drive
            rate += 0.7 * b[4] / b[5]
            cycle += b[4]
            if bi in money_after:
                money += 80 * cycle
        lines.append("%s, hand-collected, no upgrades: about %.0f minutes" % (CITY_INFO[ci]["name"], t / 60))
        carried = rate * 0.5  # roughly the share of the last city's income that runs on its own
    return lines


def use_stress_tables(cities=10, buildings=50, people=30):
    """The benchmark's stress scene: `cities` cities of `buildings` buildings each on an 8 x 8
    street grid, with `people` pedestrians each; rows, quests and looks repeat the default
    cities'. The first city stays the tutorial town."""
    global CITY_INFO, CITY_BUILDINGS, BUILDING_ID_BASE, CITY_ROADS, CITY_QUESTS, ROAD_MAX_NODES, EXTRA_PEOPLE
    base_info, base_rows, base_quests = CITY_INFO, CITY_BUILDINGS, CITY_QUESTS
    # Buildings face north from the middle of every east-west block but the station's.
    sites = [("h", r, c, 1) for r in range(8) for c in range(7) if (r, c) != (0, 1)][:buildings]
    CITY_INFO, CITY_BUILDINGS, CITY_ROADS, CITY_QUESTS = [], [], [], []
    for ci in range(cities):
        b = ci % len(base_info)
        CITY_INFO.append(dict(base_info[b], obj="City%d" % ci, name="%s %d" % (base_info[b]["name"], ci)))
        rows = base_rows[b]
        CITY_BUILDINGS.append([(rows[i % len(rows)][0] + " %d" % i,) + tuple(rows[i % len(rows)][1:])
                               for i in range(buildings)])
        CITY_ROADS.append(dict(cols=8, rows=8, sp=14.0, oneway_rows={1: "east", 6: "west"}, oneway_cols={3: "north"},
                               station=("h", 0, 1, -1), exit=("east", 4), sites=sites))
        CITY_QUESTS.append(base_quests[b])
    BUILDING_ID_BASE = [ci * 100 for ci in range(cities)]
    ROAD_MAX_NODES = 200
    EXTRA_PEOPLE = max(0, people - 6)


def main():
    global OUT
    if "--help" in sys.argv or "-h" in sys.argv:
        print(__doc__.strip())
        return
    if "--stress" in sys.argv:
        i = sys.argv.index("--stress")
        if i + 1 >= len(sys.argv):
            raise SystemExit("--stress needs a folder")
        OUT = sys.argv[i + 1]
        cities = _option("--cities") or "10"
        if not cities.isdigit() or int(cities) < 1:
            raise SystemExit("--cities needs a whole number of 1 or more, not '%s'" % cities)
        use_stress_tables(cities=int(cities))
    elif "--cities" in sys.argv:
        raise SystemExit("--cities goes with --stress DIR")
    check_only = "--check" in sys.argv
    # Order matters only for templates: an instance needs its template loaded first.
    cities, stats = [], []
    for ci in range(len(CITY_INFO)):
        c, st = city_scene(ci)
        cities.append(c)
        stats.append(st)
    ui = canvas()
    game, camera = game_object()
    files = {
        "scene/00-game.json": {"objects": [game, camera]},
        "scene/01-templates.json": {"objects": [templates()]},
        "scene/10-cities.json": {"objects": [obj("Cities", children=cities)]},
        "scene/20-ui.json": {"objects": [ui]},
        "roster.json": roster(),
        "sprites.json": sprites(),
        "sounds.json": sounds(),
        "models.json": models.models(),
    }
    for name in ["scene/00-game.json", "scene/01-templates.json", "scene/10-cities.json", "scene/20-ui.json"]:
        for o in files[name]["objects"]:
            check_scene(o)
    for p in files["roster.json"]["patches"]:
        check_fields("GameManager", p["fields"], "roster")
    verify = "--verify" in sys.argv
    for i, s in enumerate([] if verify else stats):
        print("%s: %d nodes, %d one-way links, %d two-way streets" % (CITY_INFO[i]["name"], s["nodes"], s["one_way"], s["two_way"]))
    for line in [] if verify else economy_report():
        print(line)
    if check_only:
        return
    if verify:
        stale = []
        for name, data in files.items():
            path = os.path.join(OUT, name)
            want = json.dumps(data, indent=1, ensure_ascii=False) + "\n"
            have = open(path, encoding="utf-8").read() if os.path.exists(path) else None
            if have != want:
                stale.append(name)
        for name in stale:
            print("stale:", name)
        sys.exit(1 if stale else 0)
    for name, data in files.items():
        path = os.path.join(OUT, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            json.dump(data, f, indent=1, ensure_ascii=False)
            f.write("\n")
    print("wrote", ", ".join(sorted(files)))


if __name__ == "__main__":
    main()
