#!/usr/bin/env python3
"""Writes the placeholder unit and captain models: primitive trees whose colour is the
unit's faction and whose silhouette is its primary class, each with the animator
controller the battlefield drives. Also writes their entries into content/catalogue.json.

    python3 tools/make_placeholder_models.py   (from the repository root)

The faction and class of each unit type below are the placeholder art's own table; the
catalogue server stays the authority for the game rules.
"""
import json
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

FACTION_COLORS = {  # faction -> base colour
    "GRAVHORN": [0.55, 0.36, 0.2], "MORVESSA": [0.2, 0.45, 0.85], "CINDERVOLKS": [0.9, 0.35, 0.1],
    "MARAVESH_UNDERSAL": [0.1, 0.7, 0.7], "BRASSHOLTS": [0.85, 0.7, 0.2], "DRAGGOTH": [0.6, 0.1, 0.15],
    "VRASMOTH": [0.45, 0.2, 0.6], "ZOLCARI": [0.3, 0.75, 0.3], "KREVVIN": [0.5, 0.5, 0.45],
    "VESSALINE": [0.85, 0.25, 0.6], "HALVAREN_ETERNALS": [0.95, 0.95, 0.85], "FERROWYN": [0.2, 0.55, 0.25],
    "ULVEXIS": [0.15, 0.2, 0.45],
}
FACTIONS = list(FACTION_COLORS)
CLASSES = ["ASSASSIN", "BERZERKER", "DEATH_WARDEN", "FIGHTER", "GENERAL", "GUARD", "HUNTER", "PRIEST",
           "SHAMAN", "SWARM", "DRUMBELLOW", "WARLOCK", "WIZARD"]

# Unit types whose faction and class the names or the test data give; the rest are dealt
# out in type order so that every faction and class shows up.
KNOWN = {
    "MIRETHANE": ("VRASMOTH", "HUNTER"), "PALLADINE": ("HALVAREN_ETERNALS", "ASSASSIN"),
    "VELMOOR_HUNTERS": ("FERROWYN", "HUNTER"), "WITCH_SIDHRA": ("DRAGGOTH", "WARLOCK"),
    "BEAST_OF_VRASMOTH": ("VRASMOTH", "BERZERKER"), "FIEND_OF_VESSALINE": ("VESSALINE", "BERZERKER"),
    "HERALD_OF_VESSALINE": ("VESSALINE", "PRIEST"), "SEEKER_OF_VESSALINE": ("VESSALINE", "HUNTER"),
    "WANCONJURER_OF_ULVEXIS": ("ULVEXIS", "WIZARD"), "IXALOT_GUARD": ("ZOLCARI", "GUARD"),
    "IXALOT_EMBERSCALE": ("ZOLCARI", "WIZARD"), "CINDERAX_BERZERKER": ("CINDERVOLKS", "BERZERKER"),
    "ASHWROUGHT_BERZERKER": ("CINDERVOLKS", "BERZERKER"), "AVIZOR_SHAMAN": ("GRAVHORN", "SHAMAN"),
    "HERDCALLER_SHAMAN": ("GRAVHORN", "SHAMAN"), "ULVASHI_THRALLS": ("ULVEXIS", "SWARM"),
    # The tutorial's lessons: three Halvaren units make its faction synergy, two fighters
    # its class synergy.
    "AEGANT": ("HALVAREN_ETERNALS", "FIGHTER"), "VENTRIX": ("HALVAREN_ETERNALS", "GUARD"),
    "BRUXODON": ("ZOLCARI", "FIGHTER"),
}

CAPTAINS = {  # captain address name -> faction
    "VaelorinPrime": "HALVAREN_ETERNALS", "Vethrisa": "MORVESSA", "Ordrugg": "GRAVHORN", "Syrrene": "MARAVESH_UNDERSAL",
    "Elowick": "FERROWYN", "Gnashcrown": "DRAGGOTH", "LordVaelorinSkarreth": "HALVAREN_ETERNALS",
}

SPECIAL_ADDRESSES = {"IXALOT_GUARD": "Units/Guard", "ASHWROUGHT_BERZERKER": "Units/AshwroughtBerserker",
                     "WITCH_SIDHRA": "Units/Witch Sidhra", "HORNBRUTE_THARMATURGE": "Units/HornbruteThaumaturge"}


def unit_types():
    text = open(os.path.join(ROOT, "game/model/unit.h")).read()
    block = text[text.index("#define SKV_UNIT_TYPES"):text.index("enum class UnitType")]
    return [(n, int(v)) for n, v in re.findall(r"X\((\w+), (\d+)\)", block) if n != "NONE"]


def faction_and_class(index, name):
    """The faction and class of the unit type at `index` of unit_types()."""
    return KNOWN.get(name, (FACTIONS[index % len(FACTIONS)], CLASSES[(index * 5) % len(CLASSES)]))


def address_of(name):
    if name in SPECIAL_ADDRESSES:
        return SPECIAL_ADDRESSES[name]
    return "Units/" + "".join(w.capitalize() for w in name.split("_"))


def shade(c, f):
    return [round(min(1.0, max(0.0, v * f)), 3) for v in c]


def part(name, prim, pos, scale, color, rot=None):
    p = {"name": name, "position": pos, "scale": scale,
         "components": [{"type": "SkinnedMeshRenderer", "primitive": prim, "color": color, "material": "UnitLit"}]}
    if rot:
        p["rotation"] = rot
    return p


def silhouette(cls, base):
    """The body parts of a class: each class has its own outline."""
    dark, light, metal = shade(base, 0.6), shade(base, 1.25), [0.8, 0.8, 0.85]
    skin = [0.93, 0.78, 0.62]
    head = part("Head", "Sphere", [0, 1.18, 0], [0.32, 0.32, 0.32], skin)
    torso = part("Torso", "Capsule", [0, 0.55, 0], [0.45, 0.4, 0.35], base)
    if cls == "ASSASSIN":
        return [part("Torso", "Capsule", [0, 0.55, 0], [0.3, 0.42, 0.25], base), head,
                part("Hood", "Cube", [0, 1.3, -0.05], [0.34, 0.2, 0.34], dark),
                part("Dagger L", "Cube", [-0.28, 0.55, 0.25], [0.04, 0.04, 0.4], metal),
                part("Dagger R", "Cube", [0.28, 0.55, 0.25], [0.04, 0.04, 0.4], metal)]
    if cls == "BERZERKER":
        return [part("Torso", "Capsule", [0, 0.6, 0], [0.6, 0.45, 0.45], base), head,
                part("Axe Haft", "Cube", [0.42, 0.8, 0.1], [0.06, 0.9, 0.06], dark),
                part("Axe Head", "Cube", [0.42, 1.2, 0.2], [0.08, 0.3, 0.35], metal)]
    if cls == "DEATH_WARDEN":
        return [torso, part("Skull", "Sphere", [0, 1.18, 0], [0.3, 0.34, 0.3], [0.9, 0.9, 0.85]),
                part("Scythe", "Cube", [0.35, 0.9, 0], [0.05, 1.4, 0.05], dark),
                part("Blade", "Cube", [0.2, 1.55, 0.1], [0.4, 0.06, 0.12], metal)]
    if cls == "FIGHTER":
        return [torso, head, part("Sword", "Cube", [0.36, 0.7, 0.3], [0.05, 0.05, 0.7], metal),
                part("Shield", "Cube", [-0.35, 0.6, 0.1], [0.06, 0.45, 0.35], dark)]
    if cls == "GENERAL":
        return [torso, head, part("Crown", "Cylinder", [0, 1.38, 0], [0.3, 0.08, 0.3], [0.95, 0.8, 0.2]),
                part("Banner Pole", "Cube", [-0.35, 1.0, -0.1], [0.04, 1.6, 0.04], dark),
                part("Banner", "Cube", [-0.2, 1.55, -0.1], [0.3, 0.35, 0.02], light)]
    if cls == "GUARD":
        return [part("Torso", "Cube", [0, 0.6, 0], [0.55, 0.7, 0.4], base), head,
                part("Tower Shield", "Cube", [0, 0.6, 0.3], [0.6, 0.9, 0.06], dark)]
    if cls == "HUNTER":
        return [torso, head, part("Bow", "Cylinder", [-0.35, 0.75, 0.15], [0.05, 0.6, 0.05], dark),
                part("Quiver", "Cylinder", [0.15, 0.8, -0.25], [0.12, 0.3, 0.12], light)]
    if cls == "PRIEST":
        return [part("Robe", "Cylinder", [0, 0.45, 0], [0.45, 0.45, 0.45], light), head,
                part("Halo", "Cylinder", [0, 1.45, 0], [0.35, 0.02, 0.35], [1.0, 0.95, 0.6])]
    if cls == "SHAMAN":
        return [torso, head, part("Totem", "Cube", [0.38, 0.9, 0.1], [0.08, 1.3, 0.08], dark),
                part("Totem Top", "Sphere", [0.38, 1.6, 0.1], [0.22, 0.22, 0.22], light)]
    if cls == "SWARM":
        return [part("Body A", "Sphere", [-0.25, 0.3, 0], [0.35, 0.35, 0.35], base),
                part("Body B", "Sphere", [0.25, 0.3, 0.1], [0.3, 0.3, 0.3], light),
                part("Body C", "Sphere", [0, 0.3, -0.25], [0.32, 0.32, 0.32], dark),
                part("Head", "Sphere", [0, 0.62, 0], [0.22, 0.22, 0.22], skin)]
    if cls == "DRUMBELLOW":
        return [torso, head, part("Drum", "Cylinder", [0, 0.55, 0.3], [0.45, 0.2, 0.45], dark, [90, 0, 0])]
    if cls == "WARLOCK":
        return [part("Robe", "Cylinder", [0, 0.45, 0], [0.45, 0.45, 0.45], dark), head,
                part("Horn L", "Cube", [-0.12, 1.4, 0], [0.06, 0.25, 0.06], base),
                part("Horn R", "Cube", [0.12, 1.4, 0], [0.06, 0.25, 0.06], base),
                part("Orb", "Sphere", [0.35, 0.8, 0.25], [0.18, 0.18, 0.18], light)]
    # WIZARD
    return [part("Robe", "Cylinder", [0, 0.45, 0], [0.45, 0.45, 0.45], base), head,
            part("Hat", "Cylinder", [0, 1.45, 0], [0.22, 0.25, 0.22], dark),
            part("Staff", "Cube", [0.35, 0.85, 0.1], [0.05, 1.3, 0.05], [0.5, 0.35, 0.2]),
            part("Staff Gem", "Sphere", [0.35, 1.55, 0.1], [0.15, 0.15, 0.15], light)]


def controller_of(template_path):
    model = json.load(open(os.path.join(ROOT, template_path)))
    for c in model["components"]:
        if c["type"] == "Animator":
            return c
    raise SystemExit("no animator in " + template_path)


def write(path, obj):
    with open(path, "w") as f:
        json.dump(obj, f, indent=1)
        f.write("\n")


def main():
    unit_animator = controller_of("content/units/placeholder_unit.json")
    captain_animator = controller_of("content/captains/placeholder_captain.json")
    out_units = os.path.join(ROOT, "content/units/generated")
    out_captains = os.path.join(ROOT, "content/captains/generated")
    os.makedirs(out_units, exist_ok=True)
    os.makedirs(out_captains, exist_ok=True)
    entries = []
    for i, (name, value) in enumerate(unit_types()):
        faction, cls = faction_and_class(i, name)
        model = {"name": name.title().replace("_", " ") + " Model", "active": False,
                 "components": [{"type": "UnitController"}, unit_animator],
                 "children": [{"name": "Body", "children": silhouette(cls, FACTION_COLORS[faction])}]}
        model["children"][0]["children"][0]["components"][0]["material"] = {"name": "UnitLit", "shader": "Lit/Color"}
        # Files by type number: the address carries the name.
        file = "units/generated/unit_%03d.json" % int(value)
        write(os.path.join(ROOT, "content", file), model)
        entries.append({"address": address_of(name), "file": file, "labels": ["Unit"]})
    for name, faction in CAPTAINS.items():
        base = FACTION_COLORS[faction]
        parts = [part("Cloak", "Cylinder", [0, 0.5, 0], [0.6, 0.5, 0.6], shade(base, 0.7)),
                 part("Torso", "Capsule", [0, 0.95, 0], [0.5, 0.45, 0.4], base),
                 part("Head", "Sphere", [0, 1.6, 0], [0.34, 0.34, 0.34], [0.93, 0.78, 0.62]),
                 part("Crown", "Cylinder", [0, 1.82, 0], [0.3, 0.1, 0.3], [0.95, 0.8, 0.2]),
                 part("Standard", "Cube", [-0.5, 1.2, 0], [0.05, 2.0, 0.05], [0.4, 0.3, 0.2]),
                 part("Flag", "Cube", [-0.3, 1.95, 0], [0.4, 0.45, 0.03], shade(base, 1.3))]
        parts[0]["components"][0]["material"] = {"name": "UnitLit", "shader": "Lit/Color"}
        model = {"name": name + " Model", "active": False,
                 "components": [{"type": "CaptainController"}, captain_animator],
                 "children": [{"name": "Body", "children": parts}]}
        file = "captains/generated/" + re.sub(r"(?<!^)(?=[A-Z])", "_", name).lower() + ".json"
        write(os.path.join(ROOT, "content", file), model)
        entries.append({"address": "Captains/" + name, "file": file, "labels": ["Captain"]})

    catalogue_path = os.path.join(ROOT, "content/catalogue.json")
    catalogue = json.load(open(catalogue_path))
    kept = [e for e in catalogue["entries"]
            if not (e["address"].startswith("Units/") or e["address"].startswith("Captains/"))]
    catalogue["entries"] = kept + entries
    text = '{\n  "entries": [\n' + ",\n".join("    " + json.dumps(e) for e in catalogue["entries"]) + "\n  ]\n}\n"
    open(catalogue_path, "w").write(text)
    print("wrote", len(entries), "placeholder models")


if __name__ == "__main__":
    sys.exit(main())
