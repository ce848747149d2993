"""What the built game reflects (`firetown schema`): component fields and the calls buttons may bind."""
import json
import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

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
