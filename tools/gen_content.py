#!/usr/bin/env python3
"""Writes the default content set (content/) of Firetown.

The cities, their road networks, buildings, quests, the UI, the roster, the sprite and sound
recipes are laid out once in the modules of tools/content_gen/ (one per concern; its
__init__ lists them), so a designer changes a number in one table and regenerates:

    python3 tools/gen_content.py            # writes content/
    python3 tools/gen_content.py --check    # prints the economy and graph report only
    python3 tools/gen_content.py --verify   # exit 1 when content/ differs from what it would write,
                                            # naming each file and field that differs
    python3 tools/gen_content.py --content DIR  # reads DIR/tables/, writes DIR (a copy of content/
                                                # to try numbers in; --verify and --check take it too)
    python3 tools/gen_content.py --stress DIR   # the benchmark's stress scene, written to DIR
    python3 tools/gen_content.py --stress DIR --cities 1   # the same with only its shown city:
                                                           # what the hidden cities cost is the difference

What each component reflects comes from the built game itself (`firetown schema`): the
generator runs build/src/app/firetown, or the binary named by --firetown PATH or the
FIRETOWN environment variable, or reads a saved schema given by --schema FILE. A field or a
button handler the code does not know stops the generator with its place, so content never
names something the loader would refuse.
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import models  # noqa: E402  (mesh recipes and scenery, beside this file)
from content_gen.canvas import canvas  # noqa: E402
from content_gen.cities import city_scene  # noqa: E402
from content_gen.game import game_object  # noqa: E402
from content_gen.report import economy_report  # noqa: E402
from content_gen.roster import roster  # noqa: E402
from content_gen.scene import check_fields, check_scene, obj  # noqa: E402
from content_gen.schema import ROOT, _option  # noqa: E402
from content_gen.sounds import sounds  # noqa: E402
from content_gen.sprites import sprites  # noqa: E402
from content_gen.stress import use_stress_tables  # noqa: E402
from content_gen import tables  # noqa: E402
from content_gen.tables import CITY_INFO  # noqa: E402
from content_gen.templates import templates  # noqa: E402

OUT = os.path.join(ROOT, "content")


def _differences(have, want, place, out, limit=8):
    """The places where two JSON trees differ, named as the scene names them:
    Cities/City0/Buildings/B0#BuildingManager.profitBuilding."""
    if len(out) >= limit:
        return
    if isinstance(have, dict) and isinstance(want, dict):
        if "name" in want and have.get("name") == want["name"]:
            place = place + "/" + want["name"]
        elif "type" in want and "fields" in want and have.get("type") == want["type"]:
            place = place + "#" + want["type"]
        for key in want:
            if key in ("name",) and "/" in place:
                continue
            if key not in have:
                out.append("%s: %s is missing (the tables make %s)" % (place, key, _short(want[key])))
            elif key in ("fields", "components", "children", "objects", "type"):
                _differences(have[key], want[key], place, out, limit)
            else:
                _differences(have[key], want[key], place + ("." if place else "") + key, out, limit)
        for key in have:
            if key not in want:
                out.append("%s: %s is not made by the tables" % (place, key))
        return
    if isinstance(have, list) and isinstance(want, list) and len(have) == len(want):
        for k, (a, b) in enumerate(zip(have, want)):
            named = isinstance(b, dict) and ("name" in b or "type" in b)
            _differences(a, b, place if named else "%s[%d]" % (place, k), out, limit)
        return
    if have != want:
        out.append("%s: %s in the file, %s from the tables" % (place or "(whole file)", _short(have), _short(want)))


def _short(v):
    text = json.dumps(v, ensure_ascii=False)
    return text if len(text) <= 80 else text[:77] + "..."


def verify(files):
    """Names every generated file, and its fields, that differ from what the tables make."""
    stale = 0
    for name, data in files.items():
        path = os.path.join(OUT, name)
        want = json.dumps(data, indent=1, ensure_ascii=False) + "\n"
        try:
            with open(path, encoding="utf-8") as f:
                have = f.read()
        except FileNotFoundError:
            print("stale: %s: missing" % name)
            stale += 1
            continue
        if have == want:
            continue
        stale += 1
        try:
            parsed = json.loads(have)
        except json.JSONDecodeError as e:
            print("stale: %s: not JSON (line %d: %s)" % (name, e.lineno, e.msg))
            continue
        found = []
        _differences(parsed, data, "", found)
        if not found:
            print("stale: %s: the same values, written differently (regenerate it)" % name)
        for line in found:
            print("stale: %s: %s" % (name, line))
    if stale:
        print("%d generated file(s) differ from what content/tables/ makes: either a generated file was "
              "edited by hand (it would be lost at the next regeneration: change the tables instead) or a table "
              "changed without regenerating (run python3 tools/gen_content.py)" % stale)
    return stale


def main():
    global OUT
    if "--help" in sys.argv or "-h" in sys.argv:
        print(__doc__.strip())
        return
    content = _option("--content")
    if content is not None:
        OUT = content
    tables.load(os.path.join(OUT, "tables"))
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
    verifying = "--verify" in sys.argv
    for i, s in enumerate([] if verifying else stats):
        print("%s: %d nodes, %d one-way links, %d two-way streets" % (CITY_INFO[i]["name"], s["nodes"], s["one_way"], s["two_way"]))
    for line in [] if verifying else economy_report():
        print(line)
    if check_only:
        return
    if verifying:
        sys.exit(1 if verify(files) else 0)
    for name, data in files.items():
        path = os.path.join(OUT, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            json.dump(data, f, indent=1, ensure_ascii=False)
            f.write("\n")
    print("wrote", ", ".join(sorted(files)))


if __name__ == "__main__":
    main()
