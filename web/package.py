#!/usr/bin/env python3
"""Packs the browser build so the page stays small on the wire whatever the server does.

  package.py fonts --content DIR --out DIR
      Cuts DejaVu Sans and its bold face down to the characters the game draws: printable
      ASCII, Latin-1 and Latin Extended-A, common punctuation and money signs, and every
      other character the content's texts and sprite recipes use (with pyftsubset).
  package.py stage --content DIR --atlas FILE --fonts DIR --out DIR
      Lays out the page's data files as the game finds them: the content's JSON (content/),
      the baked sprite atlas and the fonts (fonts/).
  package.py site --app DIR --out DIR --worker TEMPLATE
      Lays out what is deployed: the page, its script, and its wasm and data (each stored
      gzip-compressed; the page inflates them with the browser's own DecompressionStream as
      they stream in) under names that carry a hash of their bytes (so they can be cached for good),
      the manifest, the icons, and the service worker listing them; beside each file a .gz
      (and a .br with Debian's brotli) where that is smaller, for servers that serve those.
      The release build's symbol map stays in DIR, beside it and out of the site; DIR/site.json
      lists what a start downloads.
"""
import argparse
import gzip
import hashlib
import json
import os
import shutil
import struct
import subprocess
import sys
from pathlib import Path

# What the game's texts can hold beyond what the content names: ASCII, Latin-1, Latin
# Extended-A, dashes, quotes, bullets, ellipsis, primes, money signs, trade mark, the
# arrows, the minus and multiplication signs.
TEXT_RANGES = "U+0020-007E,U+00A0-017F,U+2010-205E,U+20A0-20BF,U+2122,U+2190-2199,U+2212,U+00D7"
FACES = ("DejaVuSans.ttf", "DejaVuSans-Bold.ttf")
FONT_DIR = Path("/usr/share/fonts/truetype/dejavu")


def gz(data: bytes) -> bytes:
    # No name and no time in the header: the same input packs to the same bytes.
    return gzip.compress(data, compresslevel=9, mtime=0)


def write_if_changed(path: Path, data: bytes):
    if path.exists() and path.read_bytes() == data:
        return
    path.parent.mkdir(parents=True, exist_ok=True)
    tmp = path.with_name(path.name + ".tmp")
    tmp.write_bytes(data)
    tmp.replace(path)


def content_characters(content: Path) -> set:
    chars = set()

    def walk(v):
        if isinstance(v, str):
            chars.update(c for c in v if ord(c) > 126)
        elif isinstance(v, dict):
            for k, x in v.items():
                walk(k)
                walk(x)
        elif isinstance(v, list):
            for x in v:
                walk(x)

    for f in sorted(content.rglob("*.json")):
        walk(json.loads(f.read_text(encoding="utf-8")))
    return chars


def cmd_fonts(a):
    out = Path(a.out)
    out.mkdir(parents=True, exist_ok=True)
    extra = ",".join("U+%04X" % ord(c) for c in sorted(content_characters(Path(a.content))))
    unicodes = TEXT_RANGES + ("," + extra if extra else "")
    tool = shutil.which("pyftsubset")
    if not tool:
        sys.exit("package.py: pyftsubset is missing (Debian: fonttools)")
    for face in FACES:
        src = FONT_DIR / face
        if not src.exists():
            sys.exit(f"package.py: {src} is missing (Debian: fonts-dejavu-core)")
        tmp = out / (face + ".subset")
        # stb_truetype reads outlines and metrics only: hinting is dead weight here.
        subprocess.run([tool, str(src), f"--unicodes={unicodes}", "--layout-features=*", "--no-hinting",
                        "--desubroutinize", f"--output-file={tmp}"], check=True, stderr=subprocess.DEVNULL)
        write_if_changed(out / face, tmp.read_bytes())
        tmp.unlink()


def cmd_stage(a):
    out = Path(a.out)
    wanted = {}
    content = Path(a.content)
    for f in sorted(content.rglob("*")):
        if f.is_file():
            wanted[Path("content") / f.relative_to(content)] = f
    wanted[Path("firetown-sprites.cache")] = Path(a.atlas)
    for face in FACES:
        wanted[Path("fonts") / face] = Path(a.fonts) / face
    for rel, src in wanted.items():
        write_if_changed(out / rel, src.read_bytes())
    # A file gone from the content is gone from the page too.
    for f in sorted(out.rglob("*"), reverse=True):
        rel = f.relative_to(out)
        if f.is_file() and rel not in wanted:
            f.unlink()
        elif f.is_dir() and not any(f.iterdir()):
            f.rmdir()
    (out.parent / (out.name + ".stamp")).write_text("packed\n")


def hashed(name: str, data: bytes) -> str:
    stem, dot, ext = name.partition(".")
    return f"{stem}.{hashlib.sha256(data).hexdigest()[:12]}.{ext}"


def favicon(png: bytes) -> bytes:
    # An .ico holding one PNG image: what a browser asks for at /favicon.ico.
    width, height = struct.unpack(">II", png[16:24])
    header = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(png), 6 + 16)
    return header + entry + png


def cmd_site(a):
    app = Path(a.app)
    out = Path(a.out)
    if out.exists():
        shutil.rmtree(out)
    out.mkdir(parents=True)
    files = {}  # a build's name -> the site's
    # Stored compressed whatever the server: the page inflates it as it streams in.
    wasm = gz((app / "firetown.wasm").read_bytes())
    data = gz((app / "firetown.data").read_bytes())
    script = (app / "firetown.js").read_bytes()
    for name, body, site_name in (("firetown.wasm", wasm, "firetown.wasm.gz"), ("firetown.data", data, "firetown.data.gz"),
                                  ("firetown.js", script, "firetown.js")):
        files[name] = {"name": hashed(site_name, body), "size": len(body)}
        (out / files[name]["name"]).write_bytes(body)
    for name in ("manifest.webmanifest", "icon-192.png", "icon-512.png", "icon-maskable-512.png"):
        shutil.copyfile(app / name, out / name)
    (out / "favicon.ico").write_bytes(favicon((app / "icon-48.png").read_bytes()))
    html = (app / "firetown.html").read_text(encoding="utf-8")
    marker = "/*FIRETOWN_FILES*/null"
    if marker not in html:
        sys.exit("package.py: the page has no place for its file names (web/shell.html)")
    html = html.replace(marker, json.dumps(files, sort_keys=True))
    script_tag = 'src="firetown.js"'
    if script_tag not in html:
        sys.exit("package.py: the page does not load firetown.js")
    html = html.replace(script_tag, f'src="{files["firetown.js"]["name"]}"')
    (out / "firetown.html").write_text(html, encoding="utf-8")
    # What the worker keeps for an offline start: everything a start fetches.
    cached = ["firetown.html", files["firetown.js"]["name"], files["firetown.wasm"]["name"],
              files["firetown.data"]["name"], "manifest.webmanifest", "favicon.ico", "icon-192.png",
              "icon-512.png", "icon-maskable-512.png"]
    build_id = hashlib.sha256(b"".join((out / f).read_bytes() for f in cached)).hexdigest()[:16]
    worker = Path(a.worker).read_text(encoding="utf-8")
    worker = worker.replace("@FIRETOWN_BUILD_ID@", build_id).replace("@FIRETOWN_FILES@", json.dumps(cached))
    (out / "service_worker.js").write_text(worker, encoding="utf-8")
    # Hosts that read these headers (and the README's server lines) cache the hashed files
    # for good; the page, the worker and the manifest are asked for again each start.
    (out / "_headers").write_text(
        "".join(f"/{n}\n  Cache-Control: no-cache\n" for n in ("firetown.html", "service_worker.js", "manifest.webmanifest")) +
        "".join(f"/{files[n]['name']}\n  Cache-Control: public, max-age=31536000, immutable\n" for n in sorted(files)))
    brotli = shutil.which("brotli")
    for f in cached + ["service_worker.js"]:
        body = (out / f).read_bytes()
        packed = gz(body)
        if len(packed) < len(body) * 0.95:
            (out / (f + ".gz")).write_bytes(packed)
        if brotli:
            br = subprocess.run([brotli, "-c", "-q", "11", str(out / f)], check=True, capture_output=True).stdout
            if len(br) < len(body) * 0.95:
                (out / (f + ".br")).write_bytes(br)
    # For the browser test and the size check: the files a start downloads, and their names.
    (app / "site.json").write_text(json.dumps({"files": cached + ["service_worker.js"], "hashed": files}, indent=1) + "\n")


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    sub = p.add_subparsers(dest="command", required=True)
    f = sub.add_parser("fonts")
    f.add_argument("--content", required=True)
    f.add_argument("--out", required=True)
    s = sub.add_parser("stage")
    s.add_argument("--content", required=True)
    s.add_argument("--atlas", required=True)
    s.add_argument("--fonts", required=True)
    s.add_argument("--out", required=True)
    t = sub.add_parser("site")
    t.add_argument("--app", required=True)
    t.add_argument("--out", required=True)
    t.add_argument("--worker", required=True)
    a = p.parse_args()
    {"fonts": cmd_fonts, "stage": cmd_stage, "site": cmd_site}[a.command](a)


if __name__ == "__main__":
    main()
