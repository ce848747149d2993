"""Road networks: each city's street grid as a graph, and its checks."""
import math
from collections import deque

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
