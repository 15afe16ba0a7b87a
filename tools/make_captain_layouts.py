#!/usr/bin/env python3
"""Writes the captain page's layouts and its hover windows.

content/pages/howtocaptains_{landscape,portrait}.json, content/ui/captains/captain_cell.json,
and the six captain hover-window templates (trait, starting unit, pool faction; landscape and
portrait) in content/managers/gui_manager.json's hover-box canvas, with their catalogue and
page-config entries. The centre of both layouts stays free: the menu background's captain
preview stands there. Flat placeholder art. Needs only python3; the JSON is committed content.
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
TITLE = [0.97, 0.9, 0.75, 1]
TEXT = [0.9, 0.9, 0.92, 1]
MUTED = [0.65, 0.68, 0.75, 1]
PANEL = [0.07, 0.08, 0.13, 0.86]
PLATE = [0.2, 0.23, 0.32, 1]
WHITE = [1, 1, 1, 1]
CELL = (130, 150)  # one captain in the list; two rows of them fit each alliance's holder
ORDER = [0.25, 0.45, 0.8, 1]
CHAOS = [0.75, 0.25, 0.22, 1]
ORDER_FACTIONS = [2, 3, 4, 5, 8, 11, 12]
CHAOS_FACTIONS = [1, 6, 7, 9, 10, 13]
TRAITS = [{"ID": i, "sprite": "traits/trait_%d" % i, "nameText": name, "descriptionText": text} for i, name, text in [
    (1, "Rally", "Your units start each fight with extra armour."),
    (2, "Plunder", "Win a fight to gain an extra gold coin."),
    (3, "Rot", "Enemy units lose health over time."),
    (4, "Radiance", "Your units heal a little after every fight."),
    (5, "Dread", "Enemy units start with less mana."),
    (7, "Tide", "Your first unit bought each round costs one gold less."),
    (8, "Venom", "Attacks poison their targets."),
    (9, "Undertow", "Units on your back row gain attack speed."),
    (10, "Bloodlust", "Your units gain attack after a kill."),
    (11, "Mirage", "One random unit dodges the first attack."),
    (12, "Depths", "Your bench holds one more unit."),
]]


def node(name, pos=None, size=None, components=None, children=None, active=True, rect=None):
    n = {"name": name}
    if rect is None:
        rect = {}
        if pos is not None:
            rect["anchoredPosition"] = pos
        if size is not None:
            rect["sizeDelta"] = size
    if rect:
        n["rect"] = rect
    if not active:
        n["active"] = False
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def label(name, text, pos, size, font=32, color=TEXT, align=None):
    c = {"type": "Label", "text": text, "fontSize": font, "color": color, "raycastTarget": False}
    if align:
        c["alignment"] = align
    return node(name, pos, size, [c])


def image(name, color, pos=None, size=None, rect=None, sprite=None, raycast=False):
    c = {"type": "Image", "color": color, "raycastTarget": raycast}
    if sprite:
        c["sprite"] = sprite
        c["imageType"] = "Sliced"
    return node(name, pos, size, [c], rect=rect)


def main_button(path, pos, size):
    name = path.split("/")[-1]
    comps = [
        {"type": "Image", "color": [1, 1, 1, 1], "imageType": "Sliced"}, {"type": "Button"},
        {"type": "ButtonClickBehaviour"},
        {"type": "MainButton", "config": "default", "buttonDownScaleHolder": path + "/ScaleHolder",
         "rectTransform": path, "clickBehaviour": path, "buttonLabel": path + "/ScaleHolder/Label",
         "imageButton": path, "spikesObject": path + "/ScaleHolder/Spikes",
         "highlightObject": path + "/ScaleHolder/Highlight"}]
    kids = [node("ScaleHolder", rect={"stretch": True}, children=[
        label("Label", "", [0, 0], size, font=36), node("Spikes", size=size), node("Highlight", size=size)])]
    return node(name, pos, size, comps, kids)


def press(name, pos, size, color, text=None, font=30, extra=None, children=None):
    kids = ([label("Label", text, [0, 0], size, font=font)] if text else []) + (children or [])
    comps = [{"type": "Image", "color": color, "sprite": "ui/panel", "imageType": "Sliced"},
             {"type": "Button"}, {"type": "ButtonClickBehaviour"}] + (extra or [])
    return node(name, pos, size, comps, kids)


def grid(name, pos, size, cell, count):
    return node(name, pos, size, [{"type": "GridLayoutGroup", "cellSize": cell, "spacing": [14, 14],
                                   "constraintCount": count}])


def pool(prefix, factions, pos, landscape):
    """The unit pool: one pressable faction plate per faction of the alliance."""
    kids = []
    cell = [64, 64] if landscape else [110, 110]
    for i, f in enumerate(factions):
        path = prefix + "/Faction %d" % f
        x = (i - (len(factions) - 1) / 2) * (cell[0] + 12)
        kids.append(press("Faction %d" % f, [x, 0], cell, WHITE,
                          extra=[{"type": "UnitPoolObject_CaptainSelect", "factionType": f, "iconImage": path,
                                  "buttonClickBehaviour": path}]))
    return node(prefix.split("/")[-1], pos, [len(factions) * (cell[0] + 12), cell[1]], children=kids)


def box_face(name):
    """A detail box's face: its picture on the left, its name beside it."""
    return [image("Icon", WHITE, [-58, 0], [84, 84]), label(name, "", [44, 0], [124, 100], font=24)]


def captain_cell():
    return node("Captain Cell", size=list(CELL), components=[
        {"type": "Button"}, {"type": "ButtonClickBehaviour"},
        {"type": "CaptainScrollerCell", "captainIcon": "Icon", "crownIcon": "Crown", "captainCellLabel": "Name",
         "button": "", "vethrisa": "captains/vethrisa_icon", "vrasmoth": "captains/zhaoloch_icon",
         "syrrene": "captains/syrrene_icon", "vaelorinPrime": "captains/vaelorin_prime_icon",
         "placeholderIcon": "captains/placeholder_icon"}], children=[
        image("Icon", WHITE, [0, 18], [104, 104], raycast=True),
        label("Name", "", [0, -54], [CELL[0], 44], font=19, color=TEXT),
        dict(image("Crown", [0.95, 0.78, 0.25, 1], [40, 62], [30, 22]), active=False)])


def details(landscape, x, width, top):
    """Name, gems and health, lore, trait, starting unit, unit pools and the choose button."""
    kids = [node("Captain Name", [0, top], [width - 30, 70], [{"type": "Label", "text": "", "fontSize": 44,
                                                              "color": TITLE, "raycastTarget": False,
                                                              "wordWrap": False, "bestFitMinSize": 20}]),
            label("Gems Caption", "GEMS", [-width / 4, top - 70], [width / 2, 40], font=24, color=MUTED),
            label("Health Caption", "HEALTH", [width / 4, top - 70], [width / 2, 40], font=24, color=MUTED),
            label("Gem Amount", "", [-width / 4, top - 110], [width / 2, 50], font=40),
            label("Health Amount", "", [width / 4, top - 110], [width / 2, 50], font=40),
            label("Lore", "", [0, top - 220], [width - 40, 150], font=26, color=MUTED),
            label("Trait Caption", "TRAIT", [-width / 4, top - 330], [width / 2, 36], font=24, color=MUTED),
            label("Unit Caption", "STARTING UNIT", [width / 4, top - 330], [width / 2, 36], font=24, color=MUTED),
            press("Trait", [-width / 4, top - 420], [220, 110], PLATE,
                  extra=[{"type": "CaptainTraitIcon", "displayImage": "Details/Trait/Icon",
                          "traitNameLabel": "Details/Trait/Trait Name", "clickBehaviour": "Details/Trait"}],
                  children=box_face("Trait Name")),
            press("Starting Unit", [width / 4, top - 420], [220, 110], PLATE,
                  extra=[{"type": "UnitObjectCaptainSelect", "unitIcon": "Details/Starting Unit/Icon",
                          "unitNameLabel": "Details/Starting Unit/Unit Name",
                          "buttonClickBehaviour": "Details/Starting Unit"}],
                  children=box_face("Unit Name")),
            label("Pool Caption", "UNIT POOL", [0, top - 515], [width, 36], font=24, color=MUTED),
            pool("Details/Order Pool", ORDER_FACTIONS, [0, top - 590], landscape),
            pool("Details/Chaos Pool", CHAOS_FACTIONS, [0, top - 590], landscape),
            main_button("Details/Choose Button", [0, top - 730], [380, 110])]
    return node("Details", [x, 0], [width, 1000], children=kids)


def page(landscape):
    suffix = "Landscape" if landscape else "Portrait"
    orders = ["Details/Order Pool/Faction %d" % f for f in ORDER_FACTIONS]
    chaoses = ["Details/Chaos Pool/Faction %d" % f for f in CHAOS_FACTIONS]
    comp = {"type": "HowToCaptains_Page", "contentFormat": "LANDSCAPE" if landscape else "PORTRAIT",
            "backgroundType": "FACTION", "showCaptainInBackground": True, "captainCell": "UI/Captains/CaptainCell",
            "captainName": "Details/Captain Name", "loreTextLabel": "Details/Lore",
            "healthAmountLabel": "Details/Health Amount", "gemAmountLabel": "Details/Gem Amount",
            "captainTrait": "Details/Trait", "startingUnit": "Details/Starting Unit",
            "chooseCaptainButton": "Details/Choose Button", "traitlist": TRAITS,
            "orderPoolHolder": "Details/Order Pool", "chaosPoolHolder": "Details/Chaos Pool",
            "listOfPoolUnitsOrder": orders, "listOfPoolUnitsChaos": chaoses}
    if landscape:
        comp.update({"featuredTransform": "List/Featured", "orderHolder": "List/Order", "chaosHolder": "List/Chaos",
                     "captainLandscapeImageHolder": "Stage Frame", "rotateImageHolder": "Stage Frame/Turn Hint"})
        kids = [
            image("List Panel", PANEL, [-660, 0], [560, 1000], sprite="ui/panel"),
            image("Details Panel", PANEL, [660, 0], [560, 1000], sprite="ui/panel"),
            node("Stage Frame", [0, -20], [560, 760], active=False, children=[
                label("Turn Hint", "", [0, -400], [560, 40], font=22, color=MUTED)]),
            label("Title", "CAPTAINS", [0, 470], [800, 90], font=64, color=TITLE),
            node("List", [-660, 0], [560, 1000], children=[
                label("Order Caption", "ORDER", [0, 440], [500, 50], font=34, color=ORDER),
                grid("Order", [0, 258], [500, 314], list(CELL), 3),
                label("Chaos Caption", "CHAOS", [0, 70], [500, 50], font=34, color=CHAOS),
                grid("Chaos", [0, -112], [500, 314], list(CELL), 3),
                grid("Featured", [0, -360], [500, 150], list(CELL), 3)]),
            details(True, 660, 540, 440),
        ]
    else:
        comp.update({"featuredTransform": "List", "swipeableComponent": "Swipe Area",
                     "nextCaptainRightButton": "Next Right", "nextCaptainLeftButton": "Next Left"})
        kids = [
            image("Details Panel", PANEL, [0, -420], [1020, 1060], sprite="ui/panel"),
            label("Title", "CAPTAINS", [0, 860], [800, 90], font=64, color=TITLE),
            node("Swipe Area", [0, 540], [640, 420], [{"type": "Image", "color": [1, 1, 1, 0]}, {"type": "Swipeable"}]),
            press("Next Left", [-380, 540], [120, 120], PLATE, "<", font=56),
            press("Next Right", [380, 540], [120, 120], PLATE, ">", font=56),
            grid("List", [0, 250], [1000, 274], [130, 130], 7),
            details(False, 0, 980, 60),
        ]
    return node("HowToCaptains_Page " + suffix, rect={"stretch": True}, components=[comp], children=kids)


def hover_window(kind, landscape, base):
    """One hover window: a framed card with a picture, a title and a text."""
    suffix = "" if landscape else " Portrait"
    name = {"trait": "Captain Trait Box", "unit": "Captain Unit Box", "faction": "Captain Faction Box"}[kind] + suffix
    p = base + "/" + name + "/Frame"
    cls, fields = {
        "trait": ("InfoWindowTrait_CaptainSelect", {"traitNameLabel": p + "/Title", "traitDescriptionLabel": p + "/Text",
                                                    "traitImage": p + "/Picture"}),
        "unit": ("InfoWindowUnit_CaptainSelect", {"unitNameLabel": p + "/Title", "unitImage": p + "/Picture"}),
        "faction": ("InfoWindowPoolObject_CaptainSelect", {"factionNameLabel": p + "/Title",
                                                           "factionDescriptionLabel": p + "/Text",
                                                           "factionImage": p + "/Picture"}),
    }[kind]
    w, h = (420, 230) if landscape else (600, 280)
    if kind == "unit":
        h = 118  # a picture and a name, no text
    frame = node("Frame", rect={"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0],
                                "anchoredPosition": [0, 10], "sizeDelta": [w, h]},
                 components=[{"type": "Image", "color": [0.11, 0.12, 0.16, 0.97], "sprite": "ui/panel",
                              "imageType": "Sliced", "raycastTarget": False}],
                 children=[image("Picture", WHITE, rect={"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                                                         "anchoredPosition": [14, -14], "sizeDelta": [90, 90]}),
                           node("Title", rect={"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                                               "anchoredPosition": [118, -14], "sizeDelta": [w - 132, 50]},
                                components=[{"type": "Label", "text": "", "fontSize": 32, "color": TITLE,
                                             "alignment": "Left", "raycastTarget": False, "bestFitMinSize": 14}]),
                           node("Text", rect={"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                                              "anchoredPosition": [118, -70], "sizeDelta": [w - 132, h - 84]},
                                components=[{"type": "Label", "text": "", "fontSize": 24, "color": TEXT,
                                             "alignment": "Left", "verticalAlignment": "Top",
                                             "raycastTarget": False}])])
    comp = {"type": cls}
    comp.update(fields)
    return node(name, rect={"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [0, 0]},
                components=[comp], children=[frame])


def update_gui_manager():
    path = os.path.join(ROOT, "managers", "gui_manager.json")
    d = json.load(open(path))
    for canvas in d["children"]:
        if canvas["name"] == "Page Canvas":
            for c in canvas["components"]:
                if c["type"] == "PageConfig":
                    c["howToCaptainsLandscape"] = "Pages/HowToCaptains Landscape"
                    c["howToCaptainsPortrait"] = "Pages/HowToCaptains Portrait"
        if canvas["name"] != "Hover Box Canvas":
            continue
        base = "Hover Box Canvas/Hover Box Templates"
        templates = [c for c in canvas["children"] if c["name"] == "Hover Box Templates"][0]
        templates["children"] = [c for c in templates["children"] if not c["name"].startswith("Captain ")]
        keys = {}
        for kind, key in (("unit", "captainSelectUnit"), ("trait", "captainSelectTrait"),
                          ("faction", "captainSelectFaction")):
            for landscape in (True, False):
                box = hover_window(kind, landscape, base)
                templates["children"].append(box)
                keys[key + ("" if landscape else "Portrait")] = base + "/" + box["name"]
        for c in canvas["components"]:
            if c["type"] == "HoverBoxManager":
                c["config"].update(keys)
    open(path, "w").write(json.dumps(d, indent=2) + "\n")


def update_catalogue():
    path = os.path.join(ROOT, "catalogue.json")
    text = open(path).read()
    entries = [
        '    {"address": "Pages/HowToCaptains Landscape", "file": "pages/howtocaptains_landscape.json"},',
        '    {"address": "Pages/HowToCaptains Portrait", "file": "pages/howtocaptains_portrait.json"},',
        '    {"address": "UI/Captains/CaptainCell", "file": "ui/captains/captain_cell.json"},']
    anchor = '    {"address": "Pages/Main Portrait", "file": "pages/main_portrait.json"},'
    for e in reversed(entries):
        if e not in text:
            text = text.replace(anchor, anchor + "\n" + e)
    open(path, "w").write(text)


def write(rel, tree):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(tree, f, indent=1)
        f.write("\n")


def main():
    write("pages/howtocaptains_landscape.json", page(True))
    write("pages/howtocaptains_portrait.json", page(False))
    write("ui/captains/captain_cell.json", captain_cell())
    update_gui_manager()
    update_catalogue()


if __name__ == "__main__":
    main()
