#!/usr/bin/env python3
"""Writes the layouts of the collection hub and unit sheet, the battle pass (with its rows, mission
slots and reward dialog), the friends page (with its row), the shop, news and streaming placeholders,
the developer test page and dialog, and the global-buff help page (with its tile), in landscape and
portrait. The statue block is the help hub's (content/pages/howto_*.json), copied. Needs only python3;
the JSON is committed content. Run again after changing a layout here."""
import copy
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")

BG = [0.08, 0.09, 0.12, 1]
PANEL = [0.12, 0.13, 0.18, 1]
TILE = [0.28, 0.36, 0.52, 1]
GOLD = [0.62, 0.47, 0.14, 1]
SMALL = [0.22, 0.26, 0.34, 1]
TITLE = [0.97, 0.9, 0.75, 1]
TEXT = [0.95, 0.93, 0.88, 1]
DIM = [0.6, 0.62, 0.68, 1]


def rect(amin, amax, pivot, pos, size):
    return {"anchorMin": amin, "anchorMax": amax, "pivot": pivot, "anchoredPosition": pos, "sizeDelta": size}


def centre(pos, size):
    return rect([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], pos, size)


def node(name, r=None, comps=(), children=(), active=True):
    n = {"name": name}
    if r is not None:
        n["rect"] = r
    if not active:
        n["active"] = False
    if comps:
        n["components"] = list(comps)
    if children:
        n["children"] = list(children)
    return n


def text(t, size, color=TEXT, align=None, fit=None):
    c = {"type": "Label", "text": t, "fontSize": size, "color": color, "raycastTarget": False}
    if align:
        c["alignment"] = align
    if fit:
        c["bestFitMinSize"] = fit
    return c


def label(name, t, r, size, color=TEXT, align=None, fit=None):
    return node(name, r, [text(t, size, color, align, fit)])


def panel(name, r, color=PANEL, children=(), active=True, raycast=False):
    c = {"type": "Image", "color": color, "sprite": "ui/panel", "imageType": "Sliced"}
    if not raycast:
        c["raycastTarget"] = False
    return node(name, r, [c], children, active)


def press(name, r, caption, color=TILE, size=40, extra=(), children=(), active=True, sprite="ui/button"):
    comps = [{"type": "Image", "color": color, "sprite": sprite, "imageType": "Sliced"}, {"type": "Button"},
             {"type": "ButtonClickBehaviour"}] + list(extra)
    kids = [label("Label", caption, {"stretch": True}, size, fit=18)] + list(children)
    return node(name, r, comps, kids, active)


def plain_press(name, r, caption, blurb, color=TILE):
    """A tile: a plain UI button (no click behaviour) with a title and a line under it."""
    w, h = r["sizeDelta"]
    return node(name, r, [{"type": "Image", "color": color, "sprite": "ui/panel", "imageType": "Sliced"},
                          {"type": "Button"}], [
        label("Title", caption, centre([0, 40], [w - 40, 90]), 56, TITLE),
        label("Blurb", blurb, centre([0, -60], [w - 40, 80]), 30, fit=18)])


def main_button(path, r, active=True):
    name = path.split("/")[-1]
    size = r["sizeDelta"]
    comps = [
        {"type": "Image", "color": [1, 1, 1, 1], "imageType": "Sliced"}, {"type": "Button"},
        {"type": "ButtonClickBehaviour"},
        {"type": "MainButton", "config": "default", "buttonDownScaleHolder": path + "/ScaleHolder",
         "rectTransform": path, "clickBehaviour": path, "buttonLabel": path + "/ScaleHolder/Label",
         "imageButton": path, "spikesObject": path + "/ScaleHolder/Spikes",
         "highlightObject": path + "/ScaleHolder/Highlight"}]
    c = centre([0, 0], size)
    kids = [node("ScaleHolder", {"stretch": True}, children=[
        node("Label", c, [text("", 30)]), node("Spikes", c), node("Highlight", c)])]
    return node(name, r, comps, kids, active)


def icon_main_button(path, r):
    """A MainButton with a centred icon and no text (the friend row's activity button)."""
    b = main_button(path, r, active=False)
    m = b["components"][3]
    m["iconHolderRect"] = path + "/ScaleHolder/IconHolder"
    m["iconRect"] = path + "/ScaleHolder/IconHolder"
    m["iconAlignment"] = 1
    b["children"][0]["children"].append(node("IconHolder", centre([0, 0], [44, 44]), children=[
        node("Icon", {"stretch": True}, [{"type": "Image", "color": [1, 1, 1, 1], "raycastTarget": False}])]))
    return b


def sprite_button(path, r, caption):
    name = path.split("/")[-1]
    return node(name, r, [
        {"type": "Image", "color": SMALL, "sprite": "ui/button", "imageType": "Sliced"}, {"type": "Button"},
        {"type": "ButtonClickBehaviour"},
        {"type": "SpriteButton", "clickBehaviour": path, "graphicsHolder": path + "/Graphics",
         "highlightObject": path + "/Graphics/Highlight", "iconHolder": path + "/Graphics/Icon"}], [
        node("Graphics", {"stretch": True}, children=[
            node("Icon", centre([0, 0], [1, 1]), [{"type": "Image", "color": [1, 1, 1, 0], "raycastTarget": False}]),
            label("Label", caption, {"stretch": True}, 28, fit=16),
            node("Highlight", {"stretch": True}, [{"type": "Image", "color": [1, 1, 1, 0.15], "raycastTarget": False}],
                 active=False)])])


INFO_BAR = [("Friends", "buttonSmallFriends"), ("Help", "buttonSmallHelp"), ("News", "buttonSmallNews"),
            ("Streaming", "buttonSmallStreaming"), ("Settings", "buttonSmallSettings"), ("Shop", "buttonSmallShop")]


def info_bar(r, active=True):
    """The six small buttons; the page component's fields for them."""
    w = 220
    kids, fields = [], {}
    for i, (caption, field) in enumerate(INFO_BAR):
        pos = [(i - 2.5) * (w + 16), 0]
        path = "Info Bar/" + caption
        if caption == "Shop":
            kids.append(press(caption, centre(pos, [w, 76]), caption, GOLD, 30))
        else:
            kids.append(sprite_button(path, centre(pos, [w, 76]), caption))
        fields[field] = path
    return node("Info Bar", r, children=kids, active=active), fields


def back_button():
    return press("Back Button", rect([1, 1], [1, 1], [1, 1], [-40, -20], [260, 96]), "Back", GOLD)


def title(t, landscape):
    return label("Title", t, rect([0, 1], [0, 1], [0, 1], [40, -24], [900 if landscape else 700, 90]), 64, TITLE,
                 "Left")


def goto(name, r, caption, page):
    return press(name, r, caption, SMALL, 34, extra=[{"type": "GotoPageButton", "page": page, "addToHistory": True}])


def page_root(name, landscape, page_type, fields, children):
    suffix = "Landscape" if landscape else "Portrait"
    comp = {"type": page_type, "contentFormat": "LANDSCAPE" if landscape else "PORTRAIT"}
    comp.update(fields)
    return node(f"{name} {suffix}", {"stretch": True}, [comp],
                [node("Background", {"stretch": True}, [{"type": "Image", "color": BG}])] + children)


def statue(landscape, caption, pos=None, size=None):
    """The help hub's statue block (3D holder, shine), moved and captioned."""
    src = json.load(open(os.path.join(ROOT, "pages", "howto_" + ("landscape" if landscape else "portrait") + ".json")))
    s = copy.deepcopy(next(c for c in src["children"] if c["name"] == "Statue"))
    if pos is not None:
        s["rect"]["anchoredPosition"] = pos
    if size is not None:
        s["rect"]["sizeDelta"] = size
    for c in s.get("children", []):
        if c["name"] == "Caption":
            c["components"][0]["text"] = caption
    return s


STATUE_FIELDS = {"holder3D": "Statue/Holder3D", "rawImageRenderTexture": "Statue/Holder3D/Picture",
                 "cameraCharacterModel": "Statue/Holder3D/Stage/Camera", "modelSpawnPoint": "Statue/Holder3D/Stage/Spawn"}


# --- collection hub

def inventory_hub(landscape):
    if landscape:
        spots = {"Units": [-520, 160], "Captains": [-60, 160], "Effects": [-520, -180], "Presentation": [-60, -180]}
        tile = [420, 300]
    else:
        spots = {"Units": [-250, 300], "Captains": [250, 300], "Effects": [-250, -220], "Presentation": [250, -220]}
        tile = [460, 480]
    blurbs = {"Units": "Every unit you own", "Captains": "Coming soon", "Effects": "Coming soon",
              "Presentation": "Coming soon"}
    tiles = [plain_press(n + " Tile", centre(spots[n], tile), n, blurbs[n], TILE if n == "Units" else SMALL)
             for n in spots]
    bar, bar_fields = info_bar(rect([0.5, 0], [0.5, 0], [0.5, 0], [0, 24], [1400, 80]), active=False)
    fields = {"unitsButton": "Units Tile", "unitsTile": "Units Tile", "captainsButton": "Captains Tile",
              "captainsTile": "Captains Tile", "effectsButton": "Effects Tile", "effectsTile": "Effects Tile",
              "presentationButton": "Presentation Tile", "presentationTile": "Presentation Tile",
              "backButton": "Back Button", "statueShine": "Statue/Shine", "infoBarHolder": "Info Bar"}
    fields.update(STATUE_FIELDS)
    fields.update(bar_fields)
    pass_button = goto("Battle Pass Button", rect([1, 1], [1, 1], [1, 1], [-320, -20], [300, 96]), "Battle Pass",
                       "BATTLEPASS")
    return page_root("Inventory_Hub_Page", landscape, "Inventory_Hub_Page", fields,
                     [title("Collection", landscape), back_button(), pass_button] + tiles +
                     [statue(landscape, "Your collection"), bar])


# --- unit sheet

TABS = ["Overview", "Abilities", "Skins", "Stats", "Lore"]


def synergy_entry(path, r, kind):
    w, h = r["sizeDelta"]
    return node(path.split("/")[-1], r, [
        {"type": "Image", "color": SMALL, "sprite": "ui/panel", "imageType": "Sliced"}, {"type": "Button"},
        {"type": "ButtonClickBehaviour"},
        {"type": "InventorySynergyObject", "iconImage": path + "/Icon", "buttonClickBehaviour": path,
         "nameSynergy": path + "/Name", "description": path + "/Description"}], [
        node("Icon", rect([0, 0.5], [0, 0.5], [0, 0.5], [16, 0], [72, 72]),
             [{"type": "Image", "color": GOLD, "raycastTarget": False}]),
        label("Name", kind, rect([0, 1], [1, 1], [0, 1], [104, -10], [-120, 50]), 34, TITLE, "Left"),
        label("Description", "Shared with the units of the same " + kind.lower(),
              rect([0, 0], [1, 0], [0, 0], [104, 10], [-120, 44]), 26, DIM, "Left", 16)])


def tab1(root, w):
    p = root
    abilities = [node(f"Ability{i}", rect([0, 1], [1, 1], [0.5, 1], [0, -i * 96], [0, 86]), [
        {"type": "Image", "color": SMALL, "sprite": "ui/panel", "imageType": "Sliced", "raycastTarget": False},
        {"type": "UnitAbilityScript", "icon": f"{p}/Abilities/Ability{i}/Icon",
         "headerLabel": f"{p}/Abilities/Ability{i}/Header", "descriptionLabel": f"{p}/Abilities/Ability{i}/Text"}], [
        node("Icon", rect([0, 0.5], [0, 0.5], [0, 0.5], [12, 0], [62, 62]),
             [{"type": "Image", "color": TILE, "raycastTarget": False}]),
        label("Header", f"Ability {i + 1}", rect([0, 1], [1, 1], [0, 1], [90, -6], [-100, 40]), 30, TITLE, "Left"),
        label("Text", "Details follow with the unit's abilities", rect([0, 0], [1, 0], [0, 0], [90, 6], [-100, 36]),
              24, DIM, "Left", 14)]) for i in range(2)]
    pop = node("Synergy Pop Up", centre([0, 0], [520, 220]), [
        {"type": "Image", "color": [0.05, 0.06, 0.09, 0.95], "sprite": "ui/panel", "imageType": "Sliced",
         "raycastTarget": False},
        {"type": "InventorySynergyPopUp", "nameLabel": p + "/Synergy Pop Up/Name",
         "descriptiveText": p + "/Synergy Pop Up/Text"}], [
        label("Name", "", rect([0, 1], [1, 1], [0.5, 1], [0, -14], [-40, 50]), 34, TITLE),
        label("Text", "", rect([0, 0], [1, 1], [0.5, 0.5], [0, -20], [-40, -90]), 26, TEXT, fit=14)], active=False)
    half = (w - 20) / 2
    return [
        synergy_entry(p + "/Class", rect([0, 1], [0, 1], [0, 1], [0, 0], [half, 100]), "Class"),
        synergy_entry(p + "/Faction", rect([1, 1], [1, 1], [1, 1], [0, 0], [half, 100]), "Faction"),
        node("Abilities", rect([0, 1], [1, 1], [0.5, 1], [0, -120], [0, 200]), children=abilities),
        pop]


def inventory_units(landscape):
    root_fields = {"backButton": "Back Button", "unitNameLabel": "Unit Name", "factionLabel": "Faction",
                   "sideButton": "Side Button"}
    if landscape:
        area = rect([0, 0.5], [0, 0.5], [0, 0.5], [60, -20], [1100, 640])
    else:
        area = rect([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [0, -120], [1000, 1100])
    w = area["sizeDelta"][0]
    tab_w = (w - 4 * 12) / 5
    tabs, active, contents = [], [], []
    for i, name in enumerate(TABS):
        pos = [i * (tab_w + 12), 0]
        tabs.append(press(name, rect([0, 1], [0, 1], [0, 1], pos, [tab_w, 70]), name, SMALL, 30))
        active.append(press(name, rect([0, 1], [0, 1], [0, 1], pos, [tab_w, 70]), name, GOLD, 30, active=i == 0))
        c_path = f"Sheet/Content{i + 1}"
        kids = tab1(c_path, w - 40) if i == 0 else [
            label("Placeholder", f"{name}: coming soon", centre([0, 0], [w - 80, 80]), 36, DIM)]
        comps = [{"type": "Image", "color": PANEL, "sprite": "ui/panel", "imageType": "Sliced", "raycastTarget": False}]
        if i == 0:
            comps.append({"type": "Tab1ContentController", "classHolderSynergy": c_path + "/Class",
                          "factionHolderSynergy": c_path + "/Faction", "abilityHolderTransform": c_path + "/Abilities",
                          "popUpUnitSynergy": c_path + "/Synergy Pop Up"})
        content_rect = {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5], "anchoredPosition": [0, -40],
                        "sizeDelta": [0, -80]}
        inner = node("Inner", {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                               "anchoredPosition": [0, 0], "sizeDelta": [-40, -40]}, children=kids)
        # The tab-1 paths name "Sheet/Content1/..." so the inner frame is folded into the content.
        contents.append(node(f"Content{i + 1}", content_rect, comps, kids if i == 0 else [inner], active=i == 0))
    for c in contents[0:1]:
        for k in c["children"]:
            k_r = k["rect"]
            if k["name"] in ("Class", "Faction"):
                k_r["anchoredPosition"] = [20 if k["name"] == "Class" else -20, -20]
            if k["name"] == "Abilities":
                k_r["anchoredPosition"] = [0, -140]
                k_r["sizeDelta"] = [-40, 200]
    root_fields["inActiveTabs"] = [f"Sheet/Tabs/{n}" for n in TABS]
    root_fields["activeTabs"] = [f"Sheet/Active Tabs/{n}" for n in TABS]
    for i in range(5):
        root_fields[f"tab{i + 1}ContentHolder"] = f"Sheet/Content{i + 1}"
    root_fields["tab1Controller"] = "Sheet/Content1"
    sheet = node("Sheet", area, children=[node("Tabs", rect([0, 1], [1, 1], [0.5, 1], [0, 0], [0, 70]), children=tabs),
                                          node("Active Tabs", rect([0, 1], [1, 1], [0.5, 1], [0, 0], [0, 70]),
                                               children=active)] + contents)
    bar, bar_fields = info_bar(rect([0.5, 0], [0.5, 0], [0.5, 0], [0, 24], [1400, 80]))
    if not landscape:
        for i, b in enumerate(bar["children"]):  # two rows of three in portrait
            b["rect"]["anchoredPosition"] = [(i % 3 - 1) * 330, 100 - (i // 3) * 96]
            b["rect"]["sizeDelta"] = [310, 80]
        bar["rect"]["anchoredPosition"] = [0, 40]
        bar["rect"]["sizeDelta"] = [1000, 200]
    root_fields.update(bar_fields)
    fields = dict(root_fields)
    kids = [
        label("Unit Name", "", rect([0, 1], [0, 1], [0, 1], [40, -24], [900, 90]), 64, TITLE, "Left"),
        label("Faction", "", rect([0, 1], [0, 1], [0, 1], [44, -112], [700, 50]), 34, DIM, "Left"),
        back_button(),
        main_button("Side Button", rect([1, 1], [1, 1], [1, 1], [-320, -28], [80, 80])),
        sheet, bar]
    if landscape:
        fields.update(STATUE_FIELDS)
        s = statue(True, "", [600, 20], [560, 700])
        s["children"] = [c for c in s["children"] if c["name"] not in ("Shine", "Caption")]
        kids.append(s)
    return page_root("InventoryUnits_Page", landscape, "InventoryUnits_Page", fields, kids)


# --- battle pass

def battlepass_row():
    def side(name, x):
        p = name
        return node(name, rect([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [x, 0], [150, 150]), [
            {"type": "Image", "color": [0, 0, 0, 0]}, {"type": "Button"}, {"type": "ButtonClickBehaviour"}], [
            node("Frame", centre([0, 0], [120, 120]), [{"type": "Image", "color": PANEL, "sprite": "ui/panel",
                                                        "imageType": "Sliced", "raycastTarget": False}]),
            node("Reward", centre([0, 0], [90, 90]), [{"type": "Image", "color": [1, 1, 1, 0.5],
                                                       "raycastTarget": False}]),
            node("Locked", centre([0, 0], [120, 120]), [{"type": "Image", "color": [0, 0, 0, 0.55],
                                                        "raycastTarget": False}],
                 [label("Label", "Locked", {"stretch": True}, 26, DIM)], active=False),
            node("Claimed", centre([0, 0], [120, 120]), [{"type": "Image", "color": [0.1, 0.4, 0.15, 0.6],
                                                         "raycastTarget": False}],
                 [label("Label", "Claimed", {"stretch": True}, 26)], active=False)])

    fields = {"type": "BattlepassObject", "levelLabel": "Level Badge/Level", "mainLineObjectNotActive": "Line Off",
              "mainLineObjectActivated": "Line On", "ableToClaimFrame": "ui/button"}
    for s in ("Close", "Far"):
        fields.update({f"holder{s}": s, f"frameImage{s}": f"{s}/Frame", f"rewardImage{s}": f"{s}/Reward",
                       f"lockedObject{s}": f"{s}/Locked", f"claimedObject{s}": f"{s}/Claimed", f"button{s}": s})
    return node("Battlepass Row", rect([0.5, 1], [0.5, 1], [0.5, 1], [0, 0], [900, 173]), [fields], [
        node("Line Off", centre([0, 0], [16, 173]), [{"type": "Image", "color": SMALL, "raycastTarget": False}]),
        node("Line On", centre([0, 0], [16, 173]), [{"type": "Image", "color": GOLD, "raycastTarget": False}],
             active=False),
        node("Level Badge", centre([0, 0], [90, 90]), [{"type": "Image", "color": PANEL, "sprite": "ui/panel",
                                                        "imageType": "Sliced", "raycastTarget": False}],
             [label("Level", "", {"stretch": True}, 40, TITLE)]),
        side("Close", -220), side("Far", 220)])


def mission():
    return node("Mission", {"stretch": True}, [
        {"type": "Image", "color": PANEL, "sprite": "ui/panel", "imageType": "Sliced", "raycastTarget": False},
        {"type": "MissionObject", "progressBar": "Bar/Fill", "questName": "Name", "questProgress": "Progress",
         "questionMark": "Question"}], [
        label("Name", "Win 3 matches", rect([0, 1], [1, 1], [0.5, 1], [-30, -12], [-100, 44]), 30, TITLE, "Left", 16),
        label("Progress", "1 / 3", rect([0, 0], [1, 0], [0.5, 0], [0, 46], [-100, 36]), 26, DIM, "Left"),
        node("Bar", rect([0, 0], [1, 0], [0.5, 0], [-30, 16], [-100, 18]),
             [{"type": "Image", "color": SMALL, "raycastTarget": False}],
             [node("Fill", {"stretch": True}, [{"type": "Image", "color": GOLD, "imageType": "Filled",
                                                "fillAmount": 0.33, "raycastTarget": False}])]),
        press("Question", rect([1, 0.5], [1, 0.5], [1, 0.5], [-14, 0], [60, 60]), "?", SMALL, 34)])


def battlepass(landscape):
    levels = 20
    missions = 3
    if landscape:
        scroll_r = rect([0, 0], [0, 1], [0, 0.5], [60, -60], [1000, -260])
        mission_spots = [rect([1, 1], [1, 1], [1, 1], [-60, -160 - i * 170], [620, 150]) for i in range(missions)]
    else:
        scroll_r = rect([0, 0], [1, 1], [0.5, 0.5], [0, -280], [-80, -720])
        mission_spots = [rect([0, 1], [0, 1], [0, 1], [40 + i * 340, -160], [320, 150]) for i in range(missions)]
    points = [node(f"Mission Point {i}", mission_spots[i]) for i in range(missions)]
    column = node("Column", rect([0.5, 1], [0.5, 1], [0.5, 1], [0, 0], [900, levels * 173]), children=[
        node("Progress Line", rect([0.5, 1], [0.5, 1], [0.5, 1], [0, 0], [16, 22]),
             [{"type": "Image", "color": GOLD, "raycastTarget": False}]),
        node("Rows", {"stretch": True}, [{"type": "GridLayoutGroup", "cellSize": [900, 173], "spacing": [0, 0],
                                          "constraintCount": 1}]),
        node("Marker", rect([0.5, 1], [0.5, 1], [0.5, 0.5], [-80, -22], [60, 40]),
             [{"type": "Image", "color": TITLE, "raycastTarget": False}])])
    scroll = node("Scroll", scroll_r, [{"type": "Image", "color": [0, 0, 0, 0.2]},
                                      {"type": "ScrollRect", "content": "Scroll/Column", "horizontal": False,
                                       "scrollSensitivity": 60}], [column])
    fields = {"backButton": "Back Button", "lineProgressGraphics": "Scroll/Column/Progress Line",
              "progressIndicatorHolder": "Scroll/Column/Marker",
              "missionPoints": [f"Mission Point {i}" for i in range(missions)], "missionObject": "UI/Battlepass/Mission",
              "availableMissions": missions, "battlepassObjectHolder": "Scroll/Column/Rows",
              "battlepassObject": "UI/Battlepass/Row", "totalAmountOfBattlepassLevels": levels,
              "possibleRewardImages": ["ui/coin", "ui/button", "ui/panel"]}
    return page_root("Battlepass_Page", landscape, "Battlepass_Page", fields,
                     [title("Battle Pass", landscape), back_button(), scroll] + points)


def battlepass_reward(landscape):
    suffix = "Landscape" if landscape else "Portrait"
    return node(f"BattlepassReward_Modal {suffix}", {"stretch": True}, [
        {"type": "BattlepassReward_Modal", "contentFormat": "LANDSCAPE" if landscape else "PORTRAIT",
         "buttonInteract": "Window/Interact", "nameHeader": "Window/Name", "rewardImage": "Window/Reward",
         "rarityLabel": "Window/Rarity", "levelLabel": "Window/Level", "typeLabel": "Window/Type"}], [
        node("Dim", {"stretch": True}, [{"type": "Image", "color": [0, 0, 0, 0.7]}, {"type": "Button"}]),
        panel("Window", centre([0, 0], [760, 640]), children=[
            label("Name", "", rect([0, 1], [1, 1], [0.5, 1], [0, -30], [-60, 80]), 52, TITLE),
            node("Reward", centre([0, 60], [220, 220]), [{"type": "Image", "color": [1, 1, 1, 1],
                                                         "raycastTarget": False}]),
            label("Rarity", "Rare", centre([-200, -110], [200, 44]), 28, DIM),
            label("Level", "Reward", centre([0, -110], [200, 44]), 28, DIM),
            label("Type", "Item", centre([200, -110], [200, 44]), 28, DIM),
            main_button("Window/Interact", rect([0.5, 0], [0.5, 0], [0.5, 0], [0, 40], [340, 96]))], raycast=True)])


# --- friends

def friend_row():
    return node("Friend Row", rect([0.5, 1], [0.5, 1], [0.5, 1], [0, 0], [900, 64]), [
        {"type": "Image", "color": PANEL, "sprite": "ui/panel", "imageType": "Sliced", "raycastTarget": False},
        {"type": "FriendObject", "nameLabel": "Name", "levelLabel": "Level Badge/Level", "gameStatusLabel": "Status",
         "profilePicture": "Picture", "activityButton": "Activity", "joinImage": "ui/button",
         "spectateGameImage": "ui/coin", "addFriendImage": "ui/panel"}], [
        node("Picture", rect([0, 0.5], [0, 0.5], [0, 0.5], [12, 0], [48, 48]),
             [{"type": "Image", "color": TILE, "raycastTarget": False}]),
        label("Name", "", rect([0, 1], [0, 1], [0, 1], [76, -2], [360, 36]), 28, TITLE, "Left"),
        label("Status", "", rect([0, 0], [0, 0], [0, 0], [76, 2], [420, 28]), 22, DIM, "Left"),
        node("Level Badge", rect([1, 0.5], [1, 0.5], [1, 0.5], [-150, 0], [80, 48]),
             [{"type": "Image", "color": SMALL, "sprite": "ui/panel", "imageType": "Sliced", "raycastTarget": False}],
             [label("Level", "", {"stretch": True}, 30)]),
        icon_main_button("Activity", rect([1, 0.5], [1, 0.5], [1, 0.5], [-14, 0], [110, 52]))])


def friends(landscape):
    if landscape:
        list_r = rect([0, 1], [0, 1], [0, 1], [60, -250], [900, 10 * 70])
    else:
        list_r = rect([0.5, 1], [0.5, 1], [0.5, 1], [0, -260], [900, 10 * 70])
    bar, bar_fields = info_bar(rect([0.5, 0], [0.5, 0], [0.5, 0], [0, 24], [1400, 80]))
    if not landscape:
        for i, b in enumerate(bar["children"]):
            b["rect"]["anchoredPosition"] = [(i % 3 - 1) * 330, 100 - (i // 3) * 96]
            b["rect"]["sizeDelta"] = [310, 80]
        bar["rect"]["anchoredPosition"] = [0, 40]
        bar["rect"]["sizeDelta"] = [1000, 200]
    fields = {"backButton": "Back Button", "addFriendButton": "Add Friend", "friendObject": "UI/Friends/Row",
              "friendObjectsHolder": "List"}
    fields.update(bar_fields)
    kids = [title("Friends", landscape), back_button(),
            main_button("Add Friend", rect([0, 1], [0, 1], [0, 1], [60 if landscape else 90, -140], [420, 90])),
            node("List", list_r, [{"type": "GridLayoutGroup", "cellSize": [900, 64], "spacing": [0, 6],
                                   "constraintCount": 1}]), bar]
    if landscape:
        s = statue(True, "Vethrisa", [560, 0], [560, 700])
        fields.update({"rawImageRenderTextureLandscape": "Statue/Holder3D/Picture",
                       "cameraCharacterModel": "Statue/Holder3D/Stage/Camera",
                       "modelSpawnPoint": "Statue/Holder3D/Stage/Spawn", "blopShadow": "Statue/Shadow"})
        s["children"][0]["active"] = True
        s["children"].append(node("Shadow", rect([0.5, 0], [0.5, 0], [0.5, 0], [0, 90], [260, 40]),
                                  [{"type": "Image", "color": [0, 0, 0, 0.4], "raycastTarget": False}]))
        s["children"] = [c for c in s["children"] if c["name"] != "Shine"]
        kids.append(s)
    return page_root("Friends_Page", landscape, "Friends_Page", fields, kids)


# --- placeholders and developer screens

def back_only(kind, heading, blurb, landscape):
    return page_root(kind, landscape, kind, {"backButton": "Back Button"}, [
        title(heading, landscape), back_button(),
        label("Blurb", blurb, centre([0, 0], [900, 120]), 44, DIM)])


def unit_list(landscape):
    """Every catalogue unit on a recycling scroller: only the rows in view exist."""
    r = (rect([0, 0], [0.5, 1], [0.5, 0.5], [30, -100], [-90, -400]) if landscape
         else rect([0, 0], [1, 0.5], [0.5, 0.5], [0, 60], [-120, -200]))
    row = node("Row", rect([0, 1], [1, 1], [0.5, 1], [0, 0], [0, 72]),
               [{"type": "Image", "color": SMALL, "sprite": "ui/button", "imageType": "Sliced"}], [
                   label("Number", "", rect([0, 0], [0, 1], [0, 0.5], [16, 0], [80, 0]), 28, DIM, "Left"),
                   label("Name", "", rect([0, 0], [0.55, 1], [0, 0.5], [100, 0], [-100, 0]), 32, TEXT, "Left", fit=18),
                   label("Detail", "", rect([0.55, 0], [1, 1], [1, 0.5], [-16, 0], [-16, 0]), 26, DIM, "Right",
                         fit=16)], active=False)
    view = node("Rows View", rect([0, 0], [1, 1], [0.5, 0.5], [0, -40], [-24, -104]), [
        {"type": "Image", "color": [0.06, 0.07, 0.1, 1]},
        {"type": "ScrollRect", "content": "Unit List/Rows View/Rows", "horizontal": False,
         "scrollSensitivity": 40},
        {"type": "RecyclingScroller", "spacing": 6, "padding": [8, 8, 8, 8]}], [
        node("Rows", rect([0, 1], [1, 1], [0.5, 1], [0, 0], [0, 0]))])
    return node("Unit List", r, [
        {"type": "Image", "color": PANEL, "sprite": "ui/panel", "imageType": "Sliced"},
        {"type": "CatalogueUnitList", "scroller": "Unit List/Rows View", "rowTemplate": "Unit List/Row",
         "countLabel": "Unit List/Count", "rowHeight": 72}], [
        label("Count", "", rect([0, 1], [1, 1], [0.5, 1], [0, -10], [-40, 60]), 34, TITLE, "Left"), view, row])


def test_page(landscape):
    swipe = (rect([0.5, 0], [1, 1], [0.5, 0.5], [-30, -100], [-90, -400]) if landscape
             else rect([0, 0.5], [1, 1], [0.5, 0.5], [0, -170], [-120, -460]))
    return page_root("Test_Page", landscape, "Test_Page", {"button": "Get Units", "swipeable": "Swipe Area"}, [
        title("Test", landscape), back_goto(),
        node("Swipe Area", swipe,
             [{"type": "Image", "color": PANEL, "sprite": "ui/panel", "imageType": "Sliced"}, {"type": "Swipeable"}],
             [label("Hint", "Swipe here: each swipe is written to the log", centre([0, 0], [800, 80]), 30, DIM)]),
        unit_list(landscape),
        main_button("Get Units", rect([0.5, 1], [0.5, 1], [0.5, 1], [0, -140], [360, 96]))])


def back_goto():
    b = press("Back Button", rect([1, 1], [1, 1], [1, 1], [-40, -20], [260, 96]), "Back", GOLD)
    b["components"].append({"type": "GotoPageButton", "page": "MAIN", "addToHistory": False})
    b["components"] = [c for c in b["components"] if c["type"] != "ButtonClickBehaviour"]
    return b


def test_modal(landscape):
    suffix = "Landscape" if landscape else "Portrait"
    return node(f"Test_Modal {suffix}", {"stretch": True},
                [{"type": "Test_Modal", "contentFormat": "LANDSCAPE" if landscape else "PORTRAIT"}],
                [panel("Window", centre([0, 0], [600, 300]), children=[
                    label("Label", "Test dialog", {"stretch": True}, 44, TITLE)])])


# --- global buffs

def buff_tile():
    return node("Buff Tile", rect([0.5, 1], [0.5, 1], [0.5, 1], [0, 0], [260, 200]), [
        {"type": "Image", "color": SMALL, "sprite": "ui/panel", "imageType": "Sliced"}, {"type": "Button"},
        {"type": "ButtonClickBehaviour"},
        {"type": "HowToGlobalBuffObject", "icon": "Icon", "buffNameLabel": "Name", "buttonBehavoir": "",
         "icons": ["ui/coin", "ui/button", "ui/panel"]}], [
        node("Icon", centre([0, 30], [96, 96]), [{"type": "Image", "color": GOLD, "raycastTarget": False}]),
        label("Name", "", rect([0, 0], [1, 0], [0.5, 0], [0, 14], [-20, 50]), 30, TITLE, fit=16)])


def global_buffs(landscape):
    tile = buff_tile()
    tiles = []
    cols = 4 if landscape else 3
    for i in range(8 if landscape else 9):
        t = copy.deepcopy(tile)
        t["name"] = f"Buff {i}"
        t["components"][3]["buttonBehavoir"] = f"Grid/Buff {i}"
        t["components"][3]["icon"] = f"Grid/Buff {i}/Icon"
        t["components"][3]["buffNameLabel"] = f"Grid/Buff {i}/Name"
        tiles.append(t)
    grid_r = (rect([0, 0.5], [0, 0.5], [0, 0.5], [60, 0], [cols * 280 - 20, 440]) if landscape
              else rect([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [0, 100], [cols * 280 - 20, 660]))
    grid = node("Grid", grid_r, [{"type": "GridLayoutGroup", "cellSize": [260, 200], "spacing": [20, 20],
                                  "constraintCount": cols}], tiles)
    pop = node("Pop Up", centre([0, 0], [460, 330]), [
        {"type": "Image", "color": [0.05, 0.06, 0.09, 0.96], "sprite": "ui/panel", "imageType": "Sliced",
         "raycastTarget": False},
        {"type": "PopUpHowToBuffs", "icon": "Pop Up/Icon", "buffNameLabel": "Pop Up/Name",
         "buffDescriptionLabel": "Pop Up/Description", "buffEffectsLabel": "Pop Up/Effects"}], [
        node("Icon", rect([0, 1], [0, 1], [0, 1], [20, -20], [72, 72]), [{"type": "Image", "color": GOLD,
                                                                         "raycastTarget": False}]),
        label("Name", "", rect([0, 1], [1, 1], [0, 1], [110, -24], [-130, 60]), 36, TITLE, "Left"),
        label("Description", "", rect([0, 1], [1, 1], [0.5, 1], [0, -110], [-40, 70]), 26, TEXT, "Left", 14),
        label("Effects", "", rect([0, 0], [1, 0], [0.5, 0], [0, 20], [-40, 120]), 26, GOLD, "Left", 14)],
        active=False)
    fields = {"backButton": "Back Button", "popUpHolder": "Pop Up"}
    kids = [title("Global Buffs", landscape), back_button(),
            label("Hint", "Point at a buff to read it", rect([0, 1], [0, 1], [0, 1], [44, -112], [800, 50]), 32,
                  DIM, "Left"), grid]
    if landscape:
        fields.update(STATUE_FIELDS)
        s = statue(True, "Realm buffs", [600, -40], [520, 760])
        s["children"] = [c for c in s["children"] if c["name"] != "Shine"]
        kids.append(s)
    kids.append(pop)
    return page_root("HowToGlobalBuffs_Page", landscape, "HowToGlobalBuffs_Page", fields, kids)


def add_help_hub_button():
    """The help hub's way to the global-buff page, beside its back button (replaced on a new run)."""
    for fmt in ("landscape", "portrait"):
        path = os.path.join(ROOT, "pages", "howto_" + fmt + ".json")
        d = json.load(open(path))
        d["children"] = [c for c in d["children"] if c["name"] != "Global Buffs Button"]
        d["children"].append(goto("Global Buffs Button", rect([1, 1], [1, 1], [1, 1], [-320, -20], [300, 96]),
                                  "Global Buffs", "HOW_TO_GLOBAL_BUFFS"))
        with open(path, "w") as f:
            json.dump(d, f, indent=2)
            f.write("\n")


def write(folder, name, tree):
    path = os.path.join(ROOT, folder, name + ".json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(tree, f, indent=2)
        f.write("\n")


def main():
    for landscape in (True, False):
        s = "landscape" if landscape else "portrait"
        write("pages", "inventoryhub_" + s, inventory_hub(landscape))
        write("pages", "inventoryunits_" + s, inventory_units(landscape))
        write("pages", "battlepass_" + s, battlepass(landscape))
        write("pages", "friends_" + s, friends(landscape))
        write("pages", "shop_" + s, back_only("Shop_Page", "Shop", "The shop opens soon.", landscape))
        write("pages", "news_" + s, back_only("News_Page", "News", "No news yet.", landscape))
        write("pages", "streaming_" + s, back_only("Streaming_Page", "Streaming", "No streams live right now.",
                                                   landscape))
        write("pages", "test_" + s, test_page(landscape))
        write("pages", "howtoglobalbuffs_" + s, global_buffs(landscape))
        write("modals", "battlepass_reward_" + s, battlepass_reward(landscape))
        write("modals", "test_" + s, test_modal(landscape))
    write("ui/battlepass", "row", battlepass_row())
    write("ui/battlepass", "mission", mission())
    write("ui/friends", "row", friend_row())
    add_help_hub_button()


if __name__ == "__main__":
    main()
