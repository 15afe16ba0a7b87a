#!/usr/bin/env python3
"""Writes the battle scene (content/scenes/battle.json): the battlefield controller, the
battle camera, a realm holder and two 6 x 6 boards of primitive tiles, the south half
(the own rows) cool and the north half warm, each board with its content holder pivot
at the board centre, unit and effect holders, six bench slots and a placer holder. The
primary board takes the pointer (a collider over its tiles and bench area), carries the
placement grid over its own rows, and the capture cameras film bench and shop units on
the interface layer far below the boards.

    python3 tools/make_battle_scene.py   (from the repository root)
"""
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BOARD_LAYER = 9
UI_LAYER = 10


def tile_color(x, y, south_light, south_dark, north_light, north_dark):
    light = (x + y) % 2 == 0
    if y < 3:
        return south_light if light else south_dark
    return north_light if light else north_dark


def board(name, palette):
    tiles = []
    for y in range(6):
        for x in range(6):
            tiles.append({"name": f"Tile {x} {y}", "layer": BOARD_LAYER, "position": [x - 2.5, -0.05, y - 2.5],
                          "scale": [0.96, 0.1, 0.96],
                          "components": [{"type": "MeshRenderer", "primitive": "Cube",
                                          "color": tile_color(x, y, *palette), "material": "BoardLit"}]})
    frame = {"name": "Frame", "layer": BOARD_LAYER, "position": [0, -0.16, 0], "scale": [6.4, 0.12, 6.4],
             "components": [{"type": "MeshRenderer", "primitive": "Cube", "color": [0.22, 0.18, 0.14],
                             "material": "BoardLit"}]}
    divider = {"name": "Half Line", "layer": BOARD_LAYER, "position": [0, 0.01, 0], "scale": [6.0, 0.02, 0.05],
               "components": [{"type": "MeshRenderer", "primitive": "Cube", "color": [0.95, 0.9, 0.7],
                               "material": "BoardLit"}]}
    bench = [{"name": f"Bench Slot {i}"} for i in range(6)]
    bench_model = [{"name": f"Bench Pad {i}", "layer": BOARD_LAYER, "position": [i * 7 / 6 - 0.5, -0.05, -1.333],
                    "scale": [0.8, 0.08, 0.8],
                    "components": [{"type": "MeshRenderer", "primitive": "Cylinder", "color": [0.35, 0.32, 0.3],
                                    "material": "BoardLit"}]} for i in range(6)]
    return {
        "name": name,
        # Paths start at the scene's root.
        "components": [{"type": "BattleBoard", "boardContentHolder": f"{name}/Content",
                        "unitHolder": f"{name}/Content/Units", "effectHolder": f"{name}/Content/Effects",
                        "benchPositions": [f"{name}/Bench/Bench Slot {i}" for i in range(6)],
                        "placerUnitHolder": f"{name}/Placer Holder"}],
        "children": [
            {"name": "Content", "position": [2.5, 0, 2.5],
             "children": [{"name": "Board Model", "children": [frame] + tiles + [divider]},
                          {"name": "Units", "position": [-2.5, 0, -2.5]},
                          {"name": "Effects", "position": [-2.5, 0, -2.5]}]},
            {"name": "Bench", "children": bench + bench_model},
            {"name": "Placer Holder"},
        ],
    }


def placement_grid(board_name):
    # Rows 0-2 (the own half): x -0.5..5.5, y -0.5..2.5 in board coordinates.
    return {"name": "Placement Grid", "position": [2.5, 0.025, 1.0],
            "components": [{"type": "PlacementGrid", "gridRenderer": f"{board_name}/Placement Grid/Grid Surface"}],
            "children": [{"name": "Grid Surface", "layer": BOARD_LAYER, "scale": [0.6, 1, 0.3],
                          "components": [{"type": "MeshRenderer", "primitive": "Plane", "material": {
                              "name": "PlacementGrid", "shader": "Board/Grid",
                              "floats": {"_GridSize": 6, "_GridRows": 3, "_TilesAllAlpha": 0, "_TileAlpha": 0},
                              "colors": {"_AllowedColor": [0.35, 1.0, 0.5, 0.55],
                                         "_ForbiddenColor": [1.0, 0.3, 0.25, 0.6],
                                         "_OutlineColor": [1.0, 0.95, 0.75, 0.9]}}}]}]}


def capture_row(name, count, root):
    holders = [{"name": f"{name} Holder {i}", "layer": UI_LAYER} for i in range(count)]
    camera = {"name": f"{name} Camera", "components": [
        # Orthographic: every slot the same size. The set-up frames the row for the slots' shape.
        {"type": "Camera", "enabled": False, "orthographic": True, "orthographicSize": 1.0, "clearFlags": "SolidColor",
         "cullingMask": 1 << UI_LAYER, "backgroundColor": [0, 0, 0, 0]}]}
    return {"name": f"{name} Capture", "children": holders + [camera]}, \
        [f"{root}/{name} Capture/{name} Holder {i}" for i in range(count)], f"{root}/{name} Capture/{name} Camera"


def capturer():
    root = "Render Texture Capturer"
    bench, bench_holders, bench_camera = capture_row("Bench", 6, root)
    # One holder per offer of the shop.
    shop, shop_holders, shop_camera = capture_row("Shop", 3, root)
    bench["position"] = [0, 0, 0]
    shop["position"] = [0, 10, 0]
    return {"name": root, "position": [0, -60, 0],
            "components": [{"type": "BattleRenderTextureCapturer", "benchHolders": bench_holders,
                            "shopHolders": shop_holders, "benchCamera": bench_camera, "shopCamera": shop_camera}],
            "children": [bench, shop]}


def main():
    boards_primary = ([0.42, 0.62, 0.78], [0.3, 0.48, 0.64], [0.82, 0.55, 0.42], [0.68, 0.42, 0.32])
    boards_secondary = ([0.5, 0.6, 0.66], [0.4, 0.5, 0.56], [0.72, 0.58, 0.5], [0.6, 0.47, 0.4])
    primary = board("Board Primary", boards_primary)
    primary["children"][0]["children"][0]["children"][0]["components"][0]["material"] = {
        "name": "BoardLit", "shader": "Lit/Color"}
    # The pointer's ground: tiles (-0.5..5.5) and the bench area (y -5.5..-0.5) in front.
    primary["layer"] = BOARD_LAYER
    primary["components"] += [{"type": "BoxCollider", "center": [2.5, -0.05, 0], "size": [8, 0.1, 11]},
                              {"type": "BattleBoardPointerInput", "board": "Board Primary"}]
    primary["children"].append(placement_grid("Board Primary"))
    scene = {
        "name": "Battle Scene",
        "components": [{"type": "BattlefieldController", "boardUnitTemplate": "Battlefield/Board Unit",
                        "captainTemplate": "Battlefield/Board Captain", "battleBoardPrimary": "Board Primary",
                        "battleBoardSecondary": "Board Secondary", "realmHolder": "Realm Holder",
                        "battlefieldCamera": "Battle Camera", "boardUnitsPoolHolder": "Board Units Pool",
                        "boardCaptainsHolder": "Board Captains",
                        "placerHighlightTemplate": "Battlefield/Placer Highlight",
                        "placementGrid": "Board Primary/Placement Grid",
                        "renderTextureCapturer": "Render Texture Capturer"}],
        "children": [
            {"name": "Battle Camera", "components": [
                {"type": "Camera", "fieldOfView": 45, "clearFlags": "SolidColor", "cullingMask": 1 | (1 << BOARD_LAYER),
                 "backgroundColor": [0.18, 0.22, 0.3, 1]},
                {"type": "BattleCamera", "cam": "Battle Camera"},
                {"type": "PhysicsRaycaster", "eventMask": 1 << BOARD_LAYER}]},
            {"name": "Realm Holder"},
            primary,
            board("Board Secondary", boards_secondary),
            {"name": "Board Units Pool", "active": True},
            {"name": "Board Captains"},
            capturer(),
        ],
    }
    os.makedirs(os.path.join(ROOT, "content/scenes"), exist_ok=True)
    with open(os.path.join(ROOT, "content/scenes/battle.json"), "w") as f:
        json.dump(scene, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
