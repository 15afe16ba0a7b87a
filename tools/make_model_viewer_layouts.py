#!/usr/bin/env python3
"""Writes the layouts of the model viewer page (its 3D stage: orbit rig, turntable, two scrolling
boards, blob shadow, depth-of-field volume, skybox) and of its picker dialog (thirteen faction
holders, markers, sub-headers, the effect list), in landscape and portrait. Needs only python3; the
JSON is committed content. Run again after changing a layout here."""
import copy
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_collection_layouts import (BG, DIM, GOLD, PANEL, SMALL, TEXT, TITLE, centre, label, main_button,  # noqa: E402
                                     node, panel, press, rect, write)

STAGE_LAYER = 9  # the boards' layer: pooled effects are made on it
BOARD = 325.0
TILES = 6
LIGHT_TILE = [0.46, 0.52, 0.42]
DARK_TILE = [0.3, 0.36, 0.28]

BUTTONS = [("buttonUnits", "Select Unit"), ("buttonEffects", "Select VFX"), ("buttonAutoRotate", "Auto Rotate"),
           ("buttonBoardView", "Board View")]
ANIMATIONS = [("buttonAnimateIdle", "Idle"), ("buttonAnimateWalk", "Walk"), ("buttonAnimateAttack", "Attack"),
              ("buttonAnimateVictory", "Victory"), ("buttonAnimateMovement", "Movement"),
              ("buttonAnimateDeath", "Death"), ("buttonAnimateStunned", "Stun"),
              ("buttonAnimateUltimate", "Ultimate")]


def mesh(name, prim, pos, scale, color, active=True):
    n = {"name": name, "layer": STAGE_LAYER, "position": pos, "scale": scale,
         "components": [{"type": "MeshRenderer", "primitive": prim, "color": color,
                         "material": {"name": "ViewerLit", "shader": "Lit/Color"}}]}
    if not active:
        n["active"] = False
    return n


def board(name, z, active):
    step = BOARD / TILES
    tiles = []
    for x in range(TILES):
        for y in range(TILES):
            pos = [round((x - (TILES - 1) / 2) * step, 2), -3, round((y - (TILES - 1) / 2) * step, 2)]
            tiles.append(mesh(f"Tile {x} {y}", "Cube", pos, [round(step - 3, 2), 6, round(step - 3, 2)],
                              LIGHT_TILE if (x + y) % 2 == 0 else DARK_TILE))
    n = {"name": name, "layer": STAGE_LAYER, "position": [0, 0, z], "children": tiles}
    if not active:
        n["active"] = False
    return n


def stage():
    camera = {"name": "Camera", "layer": STAGE_LAYER, "position": [0, 0, -800], "components": [
        {"type": "Camera", "enabled": False, "fieldOfView": 30, "nearClipPlane": 5, "farClipPlane": 6000,
         "clearFlags": "Skybox", "backgroundColor": [0.1, 0.11, 0.15, 1], "allowHDR": True,
         "cullingMask": 1 << STAGE_LAYER}]}
    vertical = {"name": "Vertical Pivot", "layer": STAGE_LAYER, "rotation": [12, 0, 0], "children": [camera]}
    horizontal = {"name": "Horizontal Pivot", "layer": STAGE_LAYER, "position": [0, 90, 0], "children": [vertical]}
    spawn = {"name": "Spawn Point", "layer": STAGE_LAYER, "scale": [100, 100, 100], "rotation": [0, 180, 0]}
    turntable = {"name": "Turntable", "layer": STAGE_LAYER, "components": [
        {"type": "SimpleRotate", "enabled": False, "axis": "Y", "rotationSpeed": 30}],
        "children": [spawn]}
    effects = {"name": "Effect Holder", "layer": STAGE_LAYER, "scale": [100, 100, 100]}
    shadow = mesh("Blob Shadow", "Cylinder", [0, 0.5, 0], [110, 0.5, 110], [0.08, 0.09, 0.08], active=False)
    return {"name": "Stage", "layer": STAGE_LAYER, "rect": {"sizeDelta": [0, 0]}, "components": [
        {"type": "Volume", "isGlobal": True, "weight": 1,
         "depthOfField": {"active": True, "focusDistance": 8, "aperture": 5.6, "focalLength": 50}}],
        "children": [board("Board A", 0, True), board("Board B", -BOARD, False), shadow, turntable, effects,
                     horizontal]}


STAGE_FIELDS = {"ppVolume": "Stage", "cam": "Stage/Horizontal Pivot/Vertical Pivot/Camera",
                "cameraHolderHorizontal": "Stage/Horizontal Pivot",
                "cameraHolderVertical": "Stage/Horizontal Pivot/Vertical Pivot",
                "modelSpawnPoint": "Stage/Turntable/Spawn Point", "simpleRotate": "Stage/Turntable",
                "blobShadow": "Stage/Blob Shadow", "boards": ["Stage/Board A", "Stage/Board B"],
                "effectHolder": "Stage/Effect Holder",
                "skyboxMaterial": {"name": "ModelViewerSky", "shader": "Skybox/Gradient",
                                   "colors": {"_SkyColor": [0.16, 0.2, 0.32, 1], "_HorizonColor": [0.42, 0.44, 0.5, 1],
                                              "_GroundColor": [0.12, 0.12, 0.13, 1]}}}


def button_grid(holder_path, entries, columns, size, gap, font=30):
    kids, fields = [], {}
    w, h = size
    for i, (field, caption) in enumerate(entries):
        col, row = i % columns, i // columns
        path = f"{holder_path}/{caption}"
        b = main_button(path, rect([0, 1], [0, 1], [0, 1], [col * (w + gap), -row * (h + gap)], size))
        b["children"][0]["children"][0]["components"][0].update({"text": caption, "fontSize": font,
                                                                 "bestFitMinSize": 16})
        kids.append(b)
        fields[field] = path
    return kids, fields


def page(landscape):
    suffix = "Landscape" if landscape else "Portrait"
    side = 1040
    if landscape:
        picture = rect([0, 0.5], [0, 0.5], [0, 0.5], [20, 0], [side, side])
        panel_r = rect([1, 1], [1, 1], [1, 1], [-30, -30], [800, 1020])
        bw, columns = 380, 2
    else:
        picture = rect([0.5, 1], [0.5, 1], [0.5, 1], [0, -140], [side, side])
        panel_r = rect([0.5, 0], [0.5, 0], [0.5, 0], [0, 30], [1040, 680])
        bw, columns = 240, 4
    size, gap = [bw, 84], 16
    font = 30 if landscape else 26
    main_kids, fields = button_grid("Controls/Main", BUTTONS, columns, size, gap, font)
    anim_kids, anim_fields = button_grid("Controls/Animations", ANIMATIONS, columns, size, gap, font)
    fields.update(anim_fields)
    effect_kids, effect_fields = button_grid("Controls/Effects", [("buttonEffectReplay", "Replay VFX")], columns,
                                             size, gap, font)
    fields.update(effect_fields)
    rows_main = (len(BUTTONS) + columns - 1) // columns
    rows_anim = (len(ANIMATIONS) + columns - 1) // columns
    y_anim = -(rows_main * (size[1] + gap) + 70)
    y_fx = y_anim - (rows_anim * (size[1] + gap) + 70)
    width = columns * size[0] + (columns - 1) * gap

    def group(name, y, kids, caption, active):
        heading = label("Heading", caption, rect([0, 1], [0, 1], [0, 0], [0, 6], [width, 48]), 32, DIM, "Left")
        return node(name, rect([0.5, 1], [0.5, 1], [0.5, 1], [0, y], [width, 10]), children=[heading] + kids,
                    active=active)

    top = 110 if landscape else 40
    controls = node("Controls", panel_r, [
        {"type": "Image", "color": PANEL, "sprite": "ui/panel", "imageType": "Sliced", "raycastTarget": False}], [
        label("Title", "Model Viewer", rect([0, 1], [1, 1], [0.5, 1], [0, -16], [-40, 80]), 56, TITLE),
        node("Body", rect([0.5, 1], [0.5, 1], [0.5, 1], [0, -top], [width, 10]), children=[
            group("Main", -48, main_kids, "View", True),
            group("Animations", y_anim - 48, anim_kids, "Animations", False),
            group("Effects", y_fx - 48, effect_kids, "Effect", False)])])
    # The groups' paths name "Controls/..." directly.
    title_node, body = controls["children"]
    controls["children"] = [title_node] + body["children"]
    page_title = []
    if not landscape:
        # Portrait: the title stands at the top of the page, above the picture.
        controls["children"].remove(title_node)
        title_node["rect"] = rect([0, 1], [1, 1], [0.5, 1], [0, -24], [-80, 96])
        page_title = [title_node]
    for g in body["children"]:
        g["rect"]["anchoredPosition"][1] -= top
    hint = label("Hint", "Drag to orbit  |  wheel to zoom",
                 rect([0.5, 0], [0.5, 0], [0.5, 0], [0, 16], [side - 40, 50]), 30, TEXT)
    picture_node = node("Model Picture", picture, [{"type": "RawImage", "raycastTarget": True, "enabled": False}],
                        [hint])
    frame = panel("Picture Frame", copy.deepcopy(picture), SMALL)
    frame["rect"]["sizeDelta"] = [side + 12, side + 12]
    if landscape:
        frame["rect"]["anchoredPosition"] = [14, 0]
    else:
        frame["rect"]["anchoredPosition"] = [0, -134]
    fields.update(STAGE_FIELDS)
    fields.update({"modelRawImage": "Model Picture", "animationButtonHolder": "Controls/Animations",
                   "effectsButtonHolder": "Controls/Effects"})
    comp = {"type": "ModelViewer_Page", "contentFormat": "LANDSCAPE" if landscape else "PORTRAIT"}
    comp.update(fields)
    return node(f"ModelViewer_Page {suffix}", {"stretch": True}, [comp], [
        node("Background", {"stretch": True}, [{"type": "Image", "color": BG}]), stage(), frame, picture_node,
        controls] + page_title)


FACTIONS_ORDER = [("morvessaButton", "Morvessa"), ("cindervolksButton", "Cindervolks"),
                  ("maraveshButton", "Maravesh"), ("brassholtsButton", "Brassholts"), ("zolcariButton", "Zolcari"),
                  ("halvarenButton", "Halvaren"), ("ferrowynButton", "Ferrowyn")]
FACTIONS_CHAOS = [("gravhornButton", "Gravhorn"), ("draggothButton", "Draggoth"), ("vrasmothButton", "Vrasmoth"),
                  ("krevvinButton", "Krevvin"), ("vessalineButton", "Vessaline"), ("ulvexisButton", "Ulvexis")]


def faction_column(side, factions, x, y, width, columns):
    """A column's faction buttons (ButtonClickBehaviour) with the marker frame behind them."""
    bw = (width - (columns - 1) * 10) / columns
    kids, fields = [], {}
    marker = node(f"{side} Marker", rect([0.5, 1], [0.5, 1], [0.5, 0.5], [0, 0], [bw + 12, 64]), [
        {"type": "Image", "color": GOLD, "sprite": "ui/panel", "imageType": "Sliced", "raycastTarget": False}])
    kids.append(marker)
    for i, (field, caption) in enumerate(factions):
        col, row = i % columns, i // columns
        pos = [round(x - width / 2 + bw / 2 + col * (bw + 10), 1), y - 26 - row * 66]
        if i == 0:
            marker["rect"]["anchoredPosition"] = list(pos)
        kids.append(press(caption, rect([0.5, 1], [0.5, 1], [0.5, 0.5], pos, [bw, 54]), caption, SMALL, 26))
        fields[field] = f"Window/Faction Selector/{caption}"
    fields[side.lower() + "Marker"] = f"Window/Faction Selector/{side} Marker"
    return kids, fields


def selector(landscape):
    suffix = "Landscape" if landscape else "Portrait"
    if landscape:
        win = [1840, 1020]
        col_w = 860
        cols = [(-455, 0), (455, 0)]  # (x, y offset) of the order and the chaos column
        faction_cols = 4
        grid_cols = 3
        holder_h = 560
    else:
        win = [1040, 1800]
        col_w = 980
        cols = [(0, 0), (0, -820)]
        faction_cols = 4
        grid_cols = 3
        holder_h = 430
    top = -130
    fields = {"backButton": "Window/Header/Back", "entryButton": "Window/Entry Template",
              "headerHolder": "Window/Header", "middleLineHolder": "Window/Middle Line",
              "factionSelectorHolder": "Window/Faction Selector", "buttonGridHolder": "Window/Grid",
              "effectsHolder": "Window/Effects", "effectsLayout": "Window/Effects/Scroll/List",
              "orderSubHeader": "Window/Grid/Order Sub Header", "chaosSubHeader": "Window/Grid/Chaos Sub Header"}
    selector_kids = []
    grid_kids = []
    cell = [(col_w - (grid_cols - 1) * 10) / grid_cols, 64]
    holders = {"order": [], "chaos": []}
    for side, factions, (cx, cy) in (("Order", FACTIONS_ORDER, cols[0]), ("Chaos", FACTIONS_CHAOS, cols[1])):
        kids, f = faction_column(side, factions, cx, top + cy, col_w, faction_cols)
        selector_kids += kids
        fields.update(f)
        rows = (len(factions) + faction_cols - 1) // faction_cols
        sub_y = top + cy - 26 - rows * 66 - 20
        grid_kids.append(label(f"{side} Sub Header", "", rect([0.5, 1], [0.5, 1], [0.5, 1], [cx, sub_y], [col_w, 54]),
                               40, TITLE))
        for i, (_, caption) in enumerate(factions):
            name = f"{side} {caption}"
            grid_kids.append(node(name, rect([0.5, 1], [0.5, 1], [0.5, 1], [cx, sub_y - 64], [col_w, holder_h]), [
                {"type": "GridLayoutGroup", "cellSize": cell, "spacing": [10, 10], "constraintCount": grid_cols}],
                active=False))
            holders[side.lower()].append(f"Window/Grid/{name}")
    fields["orderHolders"] = holders["order"]
    fields["chaosHolders"] = holders["chaos"]
    header = node("Header", rect([0, 1], [1, 1], [0.5, 1], [0, 0], [0, 110]), children=[
        label("Title", "Select a model", rect([0, 1], [0, 1], [0, 1], [40, -20], [1000, 80]), 52, TITLE,
              "Left"),
        press("Back", rect([1, 1], [1, 1], [1, 1], [-24, -18], [220, 80]), "Back", GOLD)], active=False)
    if landscape:
        line = node("Middle Line", rect([0.5, 0], [0.5, 1], [0.5, 0.5], [0, -60], [4, -160]),
                    [{"type": "Image", "color": DIM, "raycastTarget": False}])
    else:
        line = node("Middle Line", rect([0, 1], [1, 1], [0.5, 0.5], [0, top - 800], [-80, 4]),
                    [{"type": "Image", "color": DIM, "raycastTarget": False}])
    effect_cols = 4 if landscape else 2
    effect_cell = [(win[0] - 120 - (effect_cols - 1) * 10) / effect_cols, 58]
    effects = node("Effects", {"stretch": True}, children=[
        label("Title", "Select an effect", rect([0, 1], [0, 1], [0, 1], [40, -20], [1000, 80]), 52, TITLE, "Left"),
        node("Scroll", rect([0, 0], [1, 1], [0.5, 0.5], [0, -50], [-80, -160]), [
            {"type": "Image", "color": [0, 0, 0, 0.25], "raycastTarget": True},
            {"type": "ScrollRect", "content": "Window/Effects/Scroll/List", "horizontal": False, "scrollSensitivity": 60}], [
            node("List", rect([0, 1], [1, 1], [0.5, 1], [0, 0], [-20, 0]), [
                {"type": "GridLayoutGroup", "cellSize": effect_cell, "spacing": [10, 10],
                 "constraintCount": effect_cols},
                {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}])])], active=False)
    template = main_button("Window/Entry Template", centre([0, 0], cell), active=False)
    entry_label = template["children"][0]["children"][0]["components"][0]
    entry_label.update({"fontSize": 24, "bestFitMinSize": 14})
    window = panel("Window", centre([0, 0], win), children=[
        header, line, node("Faction Selector", {"stretch": True}, children=selector_kids),
        node("Grid", {"stretch": True}, children=grid_kids), effects, template], raycast=True)
    comp = {"type": "ModelViewerSelector_Modal", "contentFormat": "LANDSCAPE" if landscape else "PORTRAIT"}
    comp.update(fields)
    return node(f"ModelViewerSelector_Modal {suffix}", {"stretch": True}, [comp], [
        node("Dim", {"stretch": True}, [{"type": "Image", "color": [0, 0, 0, 0.7], "raycastTarget": False}]),
        window])


def main():
    for landscape in (True, False):
        s = "landscape" if landscape else "portrait"
        write("pages", "modelviewer_" + s, page(landscape))
        write("modals", "model_viewer_selector_" + s, selector(landscape))


if __name__ == "__main__":
    main()
