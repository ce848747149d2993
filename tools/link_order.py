#!/usr/bin/env python3
"""Shows the game's folder order as the linker sees it.

Reads the symbols of the game's object files or static libraries with `nm`, finds for each
folder the symbols it uses that a folder above it in the order defines, and prints them. Exit
status 1 when there is any (a call up the order), 0 when there is none.

  python3 tools/link_order.py BUILD_DIR            # every upward reference, by folder pair
  python3 tools/link_order.py BUILD_DIR --order    # the order and each folder's library
  python3 tools/link_order.py BUILD_DIR --count    # only the number of upward references

BUILD_DIR is a CMake build folder: the per-folder libraries src/game/libfiretown_game_*.a
are read when they exist, else the object files under src/game/CMakeFiles.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys


def read_order():
    """The game's folders from the bottom up, as src/game/CMakeLists.txt links them; "top" is
    src/game itself (registration, the start-up and frame sequence, dump)."""
    cmake = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src", "game", "CMakeLists.txt")
    with open(cmake) as f:
        m = re.search(r"set\(FIRETOWN_GAME_ORDER ([a-z_ ]+)\)", f.read())
    if not m:
        sys.exit("link_order: no FIRETOWN_GAME_ORDER in " + cmake)
    return m.group(1).split()


ORDER = read_order()

STRONG = set("TDBRG")  # defined here and only here (text, data, bss, read-only)


def nm_tool():
    for name in ("nm", "llvm-nm"):
        if shutil.which(name):
            return name
    sys.exit("link_order: no nm on PATH")


def read_symbols(nm, path):
    """(defined {symbol: strong?}, undefined set) of one object file or archive."""
    out = subprocess.run([nm, "-P", path], capture_output=True, text=True, check=False).stdout
    defined, undefined = {}, set()
    for line in out.splitlines():
        parts = line.split()
        if len(parts) < 2 or parts[0].endswith(":") or parts[0].endswith("]:"):
            continue
        sym, kind = parts[0], parts[1]
        if kind == "U":
            undefined.add(sym)
        elif kind.upper() in STRONG or kind in "WVvwu":
            defined[sym] = defined.get(sym, False) or kind.upper() in STRONG
    return defined, undefined


def folder_inputs(build):
    """{folder: [paths]} from the per-folder libraries, else from the object files."""
    game = os.path.join(build, "src", "game")
    libs = {}
    for folder in ORDER:
        lib = os.path.join(game, "libfiretown_game_%s.a" % folder)
        if os.path.exists(lib):
            libs[folder] = [lib]
    if libs:
        return libs
    objects = {}
    root = os.path.join(game, "CMakeFiles")
    for dirpath, _, files in os.walk(root):
        for f in files:
            if not f.endswith(".o"):
                continue
            rel = os.path.relpath(os.path.join(dirpath, f), root).split(os.sep)
            # firetown_game.dir/<folder>/x.cpp.o, or firetown_game.dir/x.cpp.o for the top
            folder = rel[1] if len(rel) > 2 else "top"
            objects.setdefault(folder, []).append(os.path.join(dirpath, f))
    return objects


def demangle(symbols):
    tool = shutil.which("c++filt")
    if not tool or not symbols:
        return symbols
    out = subprocess.run([tool], input="\n".join(symbols), capture_output=True, text=True).stdout
    return out.splitlines()


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("build", help="the CMake build folder")
    ap.add_argument("--order", action="store_true", help="print the order and the inputs")
    ap.add_argument("--count", action="store_true", help="print only the count")
    args = ap.parse_args()

    nm = nm_tool()
    inputs = folder_inputs(args.build)
    if not inputs:
        sys.exit("link_order: no game objects or libraries under " + args.build)
    unknown = sorted(set(inputs) - set(ORDER))
    if unknown:
        print("folders with no place in the order: " + ", ".join(unknown))
        return 1
    level = {f: i for i, f in enumerate(ORDER)}
    defined_in = {}  # symbol -> folders that define it, strongly or weakly
    strong_in = {}
    used_by = {}
    for folder, paths in inputs.items():
        for path in paths:
            defined, undefined = read_symbols(nm, path)
            for sym, strong in defined.items():
                defined_in.setdefault(sym, set()).add(folder)
                if strong:
                    strong_in.setdefault(sym, set()).add(folder)
            used_by.setdefault(folder, set()).update(undefined)

    if args.order:
        for folder in ORDER:
            names = ", ".join(os.path.basename(p) for p in inputs.get(folder, []))
            print("%2d %-14s %s" % (level[folder], folder, names if len(names) < 60 else
                                    "%d objects" % len(inputs[folder])))

    upward = {}  # (from, to) -> symbols
    for folder, undefined in used_by.items():
        for sym in undefined:
            homes = strong_in.get(sym)
            if not homes:
                continue
            # Satisfied at its own level or below (an inline copy counts): not a climb.
            if any(level[h] <= level[folder] for h in defined_in.get(sym, ())):
                continue
            for home in homes:
                upward.setdefault((folder, home), set()).add(sym)

    total = sum(len(s) for s in upward.values())
    if args.count:
        print("%d symbols referenced up the order, over %d folder pairs" % (total, len(upward)))
        return 1 if total else 0
    for (src, dst), syms in sorted(upward.items(), key=lambda kv: (level[kv[0][0]], level[kv[0][1]])):
        print("%s -> %s (%d):" % (src, dst, len(syms)))
        for name in sorted(demangle(sorted(syms))):
            print("    " + name)
    print("%d symbols referenced up the order, over %d folder pairs" % (total, len(upward)))
    return 1 if total else 0


if __name__ == "__main__":
    sys.exit(main())
