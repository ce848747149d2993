"""The benchmark's stress scene tables."""
from . import cities as city_module
from . import roads
from .tables import BUILDING_ID_BASE, CITY_BUILDINGS, CITY_INFO, CITY_QUESTS, CITY_ROADS


def use_stress_tables(cities=10, buildings=50, people=30):
    """The benchmark's stress scene: `cities` cities of `buildings` buildings each on an 8 x 8
    street grid, with `people` pedestrians each; rows, quests and looks repeat the default
    cities'. The first city stays the tutorial town."""
    # The tables are replaced in place: every module holds the same lists.
    base_info, base_rows, base_quests = list(CITY_INFO), list(CITY_BUILDINGS), list(CITY_QUESTS)
    # Buildings face north from the middle of every east-west block but the station's.
    sites = [("h", r, c, 1) for r in range(8) for c in range(7) if (r, c) != (0, 1)][:buildings]
    for table in (CITY_INFO, CITY_BUILDINGS, CITY_ROADS, CITY_QUESTS):
        table.clear()
    for ci in range(cities):
        b = ci % len(base_info)
        CITY_INFO.append(dict(base_info[b], obj="City%d" % ci, name="%s %d" % (base_info[b]["name"], ci)))
        rows = base_rows[b]
        CITY_BUILDINGS.append([(rows[i % len(rows)][0] + " %d" % i,) + tuple(rows[i % len(rows)][1:])
                               for i in range(buildings)])
        CITY_ROADS.append(dict(cols=8, rows=8, sp=14.0, oneway_rows={1: "east", 6: "west"}, oneway_cols={3: "north"},
                               station=("h", 0, 1, -1), exit=("east", 4), sites=sites))
        CITY_QUESTS.append(base_quests[b])
    BUILDING_ID_BASE[:] = [ci * 100 for ci in range(cities)]
    roads.ROAD_MAX_NODES = 200
    city_module.EXTRA_PEOPLE = max(0, people - 6)
