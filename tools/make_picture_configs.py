#!/usr/bin/env python3
"""Writes the picture look-up configs that name the filmed unit and captain pictures
(tools/picture_gen writes the pictures themselves):

    content/ui/unit_picture_config.json     "UI/Unit Picture Config"
    content/ui/captain_picture_config.json  "UI/Captain Picture Config"

and their entries in content/catalogue.json.

    python3 tools/make_picture_configs.py   (from the repository root)
"""
import json
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Captain type order of the config's fields, with the model file each is filmed from.
CAPTAINS = [("vaelorinPrime", "vaelorin_prime"), ("vethrisa", "vethrisa"), ("ordruggOne", "ordrugg"),
            ("syrrene", "syrrene"), ("elowick", "elowick"), ("gnashcrown", "gnashcrown"),
            ("zhaoloch", "zhaoloch"), ("lordVaelorinSkarreth", "lord_vaelorin_skarreth"),
            ("yllebrand", "yllebrand")]


def unit_types():
    text = open(os.path.join(ROOT, "game/model/unit.h")).read()
    block = text[text.index("#define SKV_UNIT_TYPES"):text.index("enum class UnitType")]
    return [(n, int(v)) for n, v in re.findall(r"X\((\w+), (\d+)\)", block) if n != "NONE"]


def lower_camel(upper_snake):
    words = upper_snake.lower().split("_")
    return words[0] + "".join(w.capitalize() for w in words[1:])


def need(sprite):
    if not os.path.exists(os.path.join(ROOT, "content/sprites", sprite + ".png")):
        raise SystemExit("no picture " + sprite + ".png: run picture_gen first")
    return sprite


def write(path, obj):
    with open(os.path.join(ROOT, path), "w") as f:
        json.dump(obj, f, indent=1)
        f.write("\n")


def main():
    units = {}
    for name, value in unit_types():
        field = "grubbin" if name == "GRUBBINS" else lower_camel(name)
        stem = "units/unit_%03d" % value
        units[field + "Icon"] = need(stem + "_icon")
        units[field + "Illustration"] = need(stem + "_illustration")
        units[field + "AbilityIcon"] = need(stem + "_ability")
    write("content/ui/unit_picture_config.json", units)
    captains = {"emptyIconFrame": need("captains/empty_frame")}
    for field, stem in CAPTAINS:
        captains[field] = need("captains/%s_icon" % stem)
    for field, stem in CAPTAINS:
        captains[field + "Trait"] = need("captains/%s_trait" % stem)
    write("content/ui/captain_picture_config.json", captains)

    path = os.path.join(ROOT, "content/catalogue.json")
    catalogue = json.load(open(path))
    wanted = [{"address": "UI/Unit Picture Config", "file": "ui/unit_picture_config.json", "kind": "asset"},
              {"address": "UI/Captain Picture Config", "file": "ui/captain_picture_config.json", "kind": "asset"}]
    have = {e["address"] for e in catalogue["entries"]}
    # Beside the synergy art, which the start-up reads at the same time.
    at = next(i for i, e in enumerate(catalogue["entries"]) if e["address"] == "UI/Synergy Config") + 1
    for e in wanted:
        if e["address"] not in have:
            catalogue["entries"].insert(at, e)
            at += 1
    text = '{\n  "entries": [\n' + ",\n".join("    " + json.dumps(e) for e in catalogue["entries"]) + "\n  ]\n}\n"
    open(path, "w").write(text)
    print("wrote", len(units), "unit and", len(captains), "captain picture fields")


if __name__ == "__main__":
    sys.exit(main())
