"""Scene building helpers: objects, components, handlers, and the check that the code knows every field."""
from .schema import known_fields, registered_calls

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


def check_scene(node, where=""):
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
