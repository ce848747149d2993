"""The tables a designer tunes, read from content/tables/ (docs/content.md lists every field
with its unit): economy.json, pacing.json, ads.json, cities.json (with each city's road
grid), buildings.csv, quests.csv and roster.csv.

load() fills the names below in place, so every module that imported them sees the tables
read. A table that breaks a rule stops the generator with every fault found, each with its
file, line (CSV) or place (JSON) and field.
"""
import csv
import json
import os

from .schema import ROOT, schema

GAME = {}          # economy.json and pacing.json as the scene wants them (money as text)
PACING = {}        # pacing.json
AD_NETWORK = {}    # ads.json "network": the LocalAdNetworkSettings fields
AD_CONTROLLER = {}  # ads.json "controller": the AdController fields
CITY_INFO = []     # per city: obj, name, badge, ground
CITY_ROADS = []    # per city: the road grid (cols, rows, sp, oneway_rows, oneway_cols, station, exit, sites)
BUILDING_ID_BASE = []
# Per city, one row per building: name, kind of business, burn price, firemen needed,
# profit per cycle per level, cycle seconds at level 1, upgrade price per level, fire seconds.
CITY_BUILDINGS = []
# Per city: (text, TypeQuest, "bN" for the city's building N or -1, target, TypeReward,
# reward value, manager index for a manager reward).
CITY_QUESTS = []
CLASS_ECONOMY = {}  # class -> (income per level, upgrade price per level, stars at start)
ROSTER = []        # (name, class, country index, skills)

QUEST_ICON = {
    "CollectMoney": "QuestMoney", "CollectGold": "QuestGold", "CollectDiamond": "QuestDiamond",
    "CallFiretruck": "QuestTruck", "BurningBuilding": "QuestFire", "ExtinguishFire": "QuestWater",
    "UpgradeBuilding": "QuestUpgrade", "UseManager": "QuestManager", "UpgradeManager": "QuestStar",
}

# The countries a manager may come from, with the flag the sprites draw for each (stripes,
# their direction, an emblem); roster.csv names them.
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

SKIN_TONES = ["#F1C27D", "#E0AC69", "#C68642", "#8D5524", "#FFDBAC", "#D9A066"]
HAIR = ["#2C1B10", "#5A3825", "#A0522D", "#E6BE8A", "#1B1B1B", "#B55239", "#707070"]
CLASS_COLOR = {"Normal": "#8FA3B8", "Rare": "#3C8DDE", "Epic": "#A14FE0", "Legendary": "#F2A900"}
MANAGER_CLASSES = ["Normal", "Rare", "Epic", "Legendary"]

TABLE_FILES = ["economy.json", "pacing.json", "ads.json", "cities.json", "buildings.csv", "quests.csv", "roster.csv"]

BUILDING_COLUMNS = ["city", "name", "business", "burnPrice", "firemen", "profit", "cycleSeconds", "upgradePrice",
                    "fireSeconds"]
QUEST_COLUMNS = ["city", "text", "type", "building", "target", "reward", "rewardValue", "rewardManager"]
ROSTER_COLUMNS = ["name", "class", "country", "skills"]


def default_dir():
    return os.path.join(ROOT, "content", "tables")


class _Faults:
    """Every fault of the tables, each with its place: `file:line: field: what`."""

    def __init__(self, folder):
        self.folder = folder
        self.items = []

    def shown(self, name):
        path = os.path.join(self.folder, name)
        rel = os.path.relpath(path, ROOT)
        return path if rel.startswith("..") else rel

    def add(self, name, where, field, what):
        place = self.shown(name) + (":" + str(where) if where not in (None, "") else "")
        self.items.append("%s: %s: %s" % (place, field, what) if field else "%s: %s" % (place, what))


def _whole(text, minimum=0):
    """A whole number from a CSV cell or a JSON value (int or digit text), or None."""
    if isinstance(text, bool):
        return None
    if isinstance(text, int):
        return text if text >= minimum else None
    if isinstance(text, str) and text.strip().lstrip("-").isdigit():
        v = int(text.strip())
        return v if v >= minimum else None
    return None


def _number(text, minimum=0.0, above=False):
    if isinstance(text, bool):
        return None
    try:
        v = float(text)
    except (TypeError, ValueError):
        return None
    if v != v or v in (float("inf"), float("-inf")):
        return None
    if v < minimum or (above and v == minimum):
        return None
    return v


def _read_json(f, name):
    path = os.path.join(f.folder, name)
    try:
        with open(path, encoding="utf-8") as fh:
            return json.load(fh)
    except FileNotFoundError:
        f.add(name, None, "", "missing (every table of content/tables/ is needed)")
    except json.JSONDecodeError as e:
        f.add(name, e.lineno, "", "not JSON: " + e.msg)
    return None


def _read_csv(f, name, columns):
    """The rows as (line number, dict) after the header, which must name exactly `columns`."""
    path = os.path.join(f.folder, name)
    try:
        # utf-8-sig: a spreadsheet may save the file with a byte-order mark.
        with open(path, encoding="utf-8-sig", newline="") as fh:
            lines = list(csv.reader(fh))
    except FileNotFoundError:
        f.add(name, None, "", "missing (every table of content/tables/ is needed)")
        return []
    if not lines:
        f.add(name, 1, "", "empty: the first line names the columns (%s)" % ",".join(columns))
        return []
    header = [h.strip() for h in lines[0]]
    if header != columns:
        missing = [c for c in columns if c not in header]
        extra = [c for c in header if c not in columns]
        what = "the columns must be %s" % ",".join(columns)
        if missing:
            what += "; missing %s" % ", ".join(missing)
        if extra:
            what += "; unknown %s" % ", ".join(extra)
        f.add(name, 1, "", what)
        return []
    rows = []
    for n, cells in enumerate(lines[1:], start=2):
        if not cells or all(not c.strip() for c in cells):
            continue  # blank lines are allowed between groups
        if len(cells) != len(columns):
            f.add(name, n, "", "%d cells where the header names %d" % (len(cells), len(columns)))
            continue
        rows.append((n, {c: v.strip() for c, v in zip(columns, cells)}))
    return rows


def _enum(type_, field, record=None):
    entry = schema()[type_]["fields"][field]
    if record is not None:
        entry = entry["list"]["record"][record]
    return entry["enum"]


def _json_fields(f, name, data, expected, where=""):
    """Checks a JSON object against expected {field: (kind, minimum)}; returns the read values."""
    out = {}
    if not isinstance(data, dict):
        f.add(name, None, where or "", "must be an object with the fields %s" % ", ".join(expected))
        return None
    for key in data:
        if key not in expected:
            f.add(name, None, where + key, "unknown field (known: %s)" % ", ".join(expected))
    for key, (kind, minimum) in expected.items():
        place = where + key
        if key not in data:
            f.add(name, None, place, "missing")
            continue
        v = data[key]
        if kind == "whole":
            got = _whole(v, minimum)
            what = "a whole number of %d or more" % minimum
        elif kind == "number":
            got = _number(v, minimum)
            got = None if got is None else float(got)
            what = "a number of %g or more" % minimum
        elif kind == "positive":
            got = _number(v, 0.0, above=True)
            got = None if got is None else float(got)
            what = "a number above 0"
        elif kind == "fraction":
            got = _number(v, 0.0)
            got = None if got is None or got > 1.0 else float(got)
            what = "a number from 0 to 1"
        elif kind == "object":
            got = v if isinstance(v, (dict, list)) else None
            what = "an object or a list"
        elif kind == "bool":
            got = v if isinstance(v, bool) else None
            what = "true or false"
        else:
            got = v if isinstance(v, str) else None
            what = "text"
        if got is None:
            f.add(name, None, place, "%s is not %s" % (json.dumps(v, ensure_ascii=False), what))
        else:
            out[key] = got
    return out


ECONOMY_FIELDS = {
    "startMoney": ("whole", 0), "moneyCallFirecar": ("whole", 0), "upgradeFireman": ("whole", 0),
    "costX2ComeBack": ("whole", 0), "costBlueBox": ("whole", 0), "costGoldBox": ("whole", 0),
    "maxGoldReward": ("whole", 0), "maxDiamondReward": ("whole", 0), "maxUpgradeReward": ("whole", 0),
    "maxWheelReward": ("whole", 0), "costAutoEarnMinimum": ("whole", 0), "costAutoEarnBurnMultiple": ("whole", 0),
    "levelManagerCanAuto": ("whole", 1), "managerClasses": ("object", 0),
}
CLASS_FIELDS = {"incomePerLevel": ("whole", 0), "upgradePricePerLevel": ("whole", 0), "starsAtStart": ("whole", 1)}
PACING_FIELDS = {"timeXIncome": ("positive", 0), "speedUp": ("positive", 0), "fireTruckSpeed": ("positive", 0),
                 "bankTruckSpeed": ("positive", 0)}
NETWORK_FIELDS = {"fillRate": ("fraction", 0), "loadSeconds": ("number", 0), "failPattern": ("text", 0),
                  "rewardedSeconds": ("number", 0), "interstitialSeconds": ("number", 0)}
CONTROLLER_FIELDS = {"bannerAndroid": ("text", 0), "bannerIOS": ("text", 0), "interAnroid": ("text", 0),
                     "interIOS": ("text", 0), "rewardAndroid": ("text", 0), "rewardIOS": ("text", 0),
                     "isDebug": ("bool", 0), "isOnTop": ("bool", 0), "useBanner": ("bool", 0), "useInter": ("bool", 0),
                     "blockAds": ("bool", 0)}
CITY_FIELDS = {"object": ("text", 0), "name": ("text", 0), "badge": ("text", 0), "ground": ("text", 0),
               "buildingIdBase": ("whole", 0), "roads": ("object", 0)}
ROAD_FIELDS = {"cols": ("whole", 2), "rows": ("whole", 2), "spacing": ("positive", 0), "onewayRows": ("object", 0),
               "onewayCols": ("object", 0), "station": ("object", 0), "exit": ("object", 0), "sites": ("object", 0)}


def _economy(f):
    data = _read_json(f, "economy.json")
    if data is None:
        return
    got = _json_fields(f, "economy.json", data, ECONOMY_FIELDS)
    if not got or "managerClasses" not in got:
        return
    classes = got.pop("managerClasses")
    if not isinstance(classes, dict):
        f.add("economy.json", None, "managerClasses", "must be an object with the classes %s" % ", ".join(MANAGER_CLASSES))
        return
    for cls in classes:
        if cls not in MANAGER_CLASSES:
            f.add("economy.json", None, "managerClasses." + cls, "unknown class (known: %s)" % ", ".join(MANAGER_CLASSES))
    for cls in MANAGER_CLASSES:
        if cls not in classes:
            f.add("economy.json", None, "managerClasses." + cls, "missing")
            continue
        c = _json_fields(f, "economy.json", classes[cls], CLASS_FIELDS, "managerClasses.%s." % cls)
        if c and len(c) == len(CLASS_FIELDS):
            CLASS_ECONOMY[cls] = (str(c["incomePerLevel"]), str(c["upgradePricePerLevel"]), c["starsAtStart"])
    for key in ("startMoney", "moneyCallFirecar", "upgradeFireman"):
        if key in got:
            got[key] = str(got[key])  # money fields: the scene writes them as text
    GAME.update(got)


def _pacing(f):
    data = _read_json(f, "pacing.json")
    if data is None:
        return
    got = _json_fields(f, "pacing.json", data, PACING_FIELDS)
    if got:
        PACING.update(got)
        if "timeXIncome" in got:
            GAME["timeXIncome"] = got["timeXIncome"]


def _ads(f):
    data = _read_json(f, "ads.json")
    if data is None:
        return
    if not isinstance(data, dict) or set(data) != {"network", "controller"}:
        f.add("ads.json", None, "", "must be an object with the fields network and controller")
        return
    net = _json_fields(f, "ads.json", data["network"], NETWORK_FIELDS, "network.")
    ctl = _json_fields(f, "ads.json", data["controller"], CONTROLLER_FIELDS, "controller.")
    if net:
        AD_NETWORK.update((k, net[k]) for k in NETWORK_FIELDS if k in net)
    if ctl:
        AD_CONTROLLER.update((k, ctl[k]) for k in CONTROLLER_FIELDS if k in ctl)


def _site(f, where, v, kinds):
    """A grid place: an edge kind ("h"/"v") and whole numbers, or for the exit a direction and a number."""
    ok = isinstance(v, list) and len(v) == len(kinds)
    if ok:
        for x, k in zip(v, kinds):
            if isinstance(k, list):
                ok = ok and x in k
            else:
                ok = ok and isinstance(x, int) and not isinstance(x, bool)
    if not ok:
        f.add("cities.json", None, where, "%s is not [%s]" % (json.dumps(v), ", ".join(
            "|".join(k) if isinstance(k, list) else k for k in kinds)))
        return None
    return tuple(v)


def _cities(f):
    data = _read_json(f, "cities.json")
    if data is None:
        return
    if not isinstance(data, list) or not data:
        f.add("cities.json", None, "", "must be a list with one object per city")
        return
    for ci, city in enumerate(data):
        w = "[%d]." % ci
        got = _json_fields(f, "cities.json", city, CITY_FIELDS, w)
        if not got or "roads" not in got:
            continue
        r = got["roads"]
        rd = _json_fields(f, "cities.json", r, ROAD_FIELDS, w + "roads.")
        if not rd or len(rd) != len(ROAD_FIELDS):
            continue
        oneway = {}
        for key, dirs, limit in (("onewayRows", ["east", "west"], rd["rows"]), ("onewayCols", ["north", "south"], rd["cols"])):
            m = {}
            if not isinstance(rd[key], dict):
                f.add("cities.json", None, w + "roads." + key, "must be an object of line number -> direction")
            else:
                for k, d in rd[key].items():
                    if not k.isdigit() or int(k) >= limit or d not in dirs:
                        f.add("cities.json", None, w + "roads.%s.%s" % (key, k),
                              "needs a line from 0 to %d and a direction %s" % (limit - 1, " or ".join(dirs)))
                    else:
                        m[int(k)] = d
            oneway[key] = m
        edge = [["h", "v"], "row", "col", "side"]
        station = _site(f, w + "roads.station", rd["station"], edge)
        exit_ = _site(f, w + "roads.exit", rd["exit"], [["east", "west", "north", "south"], "line"])
        sites = []
        if not isinstance(rd["sites"], list):
            f.add("cities.json", None, w + "roads.sites", "must be a list of [edge, row, col, side]")
        else:
            for k, s in enumerate(rd["sites"]):
                got_site = _site(f, w + "roads.sites[%d]" % k, s, edge)
                if got_site:
                    sites.append(got_site)
        CITY_INFO.append(dict(obj=got["object"], name=got["name"], badge=got["badge"], ground=got["ground"]))
        BUILDING_ID_BASE.append(got["buildingIdBase"])
        CITY_ROADS.append(dict(cols=rd["cols"], rows=rd["rows"], sp=rd["spacing"], oneway_rows=oneway["onewayRows"],
                               oneway_cols=oneway["onewayCols"], station=station, exit=exit_, sites=sites))
        CITY_BUILDINGS.append([])
        CITY_QUESTS.append([])


def _city_of(f, name, n, text):
    ci = _whole(text)
    if ci is None or ci >= len(CITY_INFO):
        f.add(name, n, "city", "'%s' is not a city: 0 to %d, in cities.json order" % (text, len(CITY_INFO) - 1))
        return None
    return ci


class _RowCheck:
    """The checks of one CSV row: each fault is added with its place, and any fault marks the row bad."""

    def __init__(self, f, table, n, row, bad=False):
        self.f, self.table, self.n, self.row, self.bad = f, table, n, row, bad

    def fault(self, col, what):
        self.f.add(self.table, self.n, col, what)
        self.bad = True

    def filled(self, col):
        if not self.row[col]:
            self.fault(col, "empty")

    def one_of(self, col, known, what):
        if self.row[col] not in known:
            self.fault(col, "'%s' is not %s (known: %s)" % (self.row[col], what, ", ".join(known)))

    def whole(self, col, minimum):
        v = _whole(self.row[col], minimum)
        if v is None:
            self.fault(col, "'%s' is not a whole number of %d or more" % (self.row[col], minimum))
        return v


def _buildings(f):
    skills = _enum("BuildingManager", "skillManagement")
    for n, row in _read_csv(f, "buildings.csv", BUILDING_COLUMNS):
        ci = _city_of(f, "buildings.csv", n, row["city"])
        check = _RowCheck(f, "buildings.csv", n, row)
        check.filled("name")
        check.one_of("business", skills, "a business")
        vals = {}
        for col, minimum in (("burnPrice", 0), ("firemen", 1), ("profit", 0), ("upgradePrice", 0), ("fireSeconds", 1)):
            vals[col] = check.whole(col, minimum)
        cd = _number(row["cycleSeconds"], 0.0, above=True)
        if cd is None:
            check.fault("cycleSeconds", "'%s' is not a number of seconds above 0" % row["cycleSeconds"])
        if ci is None or check.bad:
            continue
        CITY_BUILDINGS[ci].append((row["name"], row["business"], vals["burnPrice"], vals["firemen"], vals["profit"],
                                   cd, vals["upgradePrice"], vals["fireSeconds"]))
    for ci, rows in enumerate(CITY_BUILDINGS):
        sites = len(CITY_ROADS[ci]["sites"])
        if len(rows) > sites:
            f.add("buildings.csv", None, "city", "city %d has %d buildings but %d sites in cities.json"
                  % (ci, len(rows), sites))
        if not rows:
            f.add("buildings.csv", None, "city", "city %d has no building" % ci)
        if len(BUILDING_ID_BASE) > ci + 1 and BUILDING_ID_BASE[ci] + len(rows) > BUILDING_ID_BASE[ci + 1]:
            f.add("cities.json", None, "[%d].buildingIdBase" % (ci + 1),
                  "%d overlaps city %d's building ids (%d buildings from %d)"
                  % (BUILDING_ID_BASE[ci + 1], ci, len(rows), BUILDING_ID_BASE[ci]))


def _roster(f):
    skills = _enum("BuildingManager", "skillManagement")
    countries = [c[0] for c in COUNTRIES]
    for n, row in _read_csv(f, "roster.csv", ROSTER_COLUMNS):
        check = _RowCheck(f, "roster.csv", n, row)
        check.filled("name")
        check.one_of("class", MANAGER_CLASSES, "a class")
        check.one_of("country", countries, "a country with a flag")
        listed = row["skills"].split()
        unknown = [s for s in listed if s not in skills]
        if not listed or unknown:
            check.fault("skills", "%s: the skills are businesses, separated by spaces (known: %s)"
                        % ("'%s' is not a business" % unknown[0] if unknown else "empty", ", ".join(skills)))
        if not check.bad:
            ROSTER.append((row["name"], row["class"], countries.index(row["country"]), listed))


def _quests(f):
    types = _enum("LevelMap", "listQuest", "typeQuest")
    rewards = _enum("LevelMap", "listQuest", "typeReward")
    managers = [r[0] for r in ROSTER]
    for n, row in _read_csv(f, "quests.csv", QUEST_COLUMNS):
        ci = _city_of(f, "quests.csv", n, row["city"])
        check = _RowCheck(f, "quests.csv", n, row, bad=ci is None)
        check.filled("text")
        check.one_of("type", types, "a quest type")
        check.one_of("reward", rewards, "a reward")
        target = check.whole("target", 1)
        value = check.whole("rewardValue", 0)
        sid = -1
        if row["building"] and ci is not None:
            names = [b[0] for b in CITY_BUILDINGS[ci]]
            if row["building"] not in names:
                check.fault("building", "'%s' is not a building of city %d in buildings.csv" % (row["building"], ci))
            else:
                sid = "b%d" % names.index(row["building"])
        mindex = 0
        if row["reward"] == "Manager":
            if row["rewardManager"] not in managers:
                check.fault("rewardManager", "'%s' is not a manager in roster.csv (a Manager reward names one)"
                            % row["rewardManager"])
            else:
                mindex = managers.index(row["rewardManager"])
        elif row["rewardManager"]:
            check.fault("rewardManager", "only a Manager reward names a manager")
        if not check.bad:
            CITY_QUESTS[ci].append((row["text"], row["type"], sid, target, row["reward"], value, mindex))


def load(folder=None):
    """Reads the tables of `folder` (content/tables/ by default) into this module's names.
    Stops with every fault found, each with its place."""
    for table in (GAME, PACING, AD_NETWORK, AD_CONTROLLER, CLASS_ECONOMY):
        table.clear()
    for table in (CITY_INFO, CITY_ROADS, BUILDING_ID_BASE, CITY_BUILDINGS, CITY_QUESTS, ROSTER):
        table.clear()
    f = _Faults(folder or default_dir())
    _economy(f)
    _pacing(f)
    _ads(f)
    _cities(f)
    _buildings(f)
    _roster(f)
    _quests(f)
    if f.items:
        raise SystemExit("gen_content: the tables are refused:\n  " + "\n  ".join(f.items))
