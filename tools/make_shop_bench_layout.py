#!/usr/bin/env python3
"""Writes the shop, the shop button, the bench and the army-size counter into both battle page
layouts (content/pages/battleui_*.json), replacing the blocks it wrote before and keeping
everything else. Run again after changing the blocks here, or after a merge of the layouts."""
import json
import os
import sys

from focus_effect_layout import widget_focus

def rect(amin, amax, pivot, pos, size):
    return {"anchorMin": amin, "anchorMax": amax, "pivot": pivot, "anchoredPosition": pos, "sizeDelta": size}
def stretch(): return {"stretch": True}
def inset(l, b, r, t):
    # stretched with margins
    return {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
            "anchoredPosition": [(l - r) / 2, (b - t) / 2], "sizeDelta": [-(l + r), -(b + t)]}
def node(name, r, comps=(), children=(), active=True):
    n = {"name": name, "rect": r}
    if not active: n["active"] = False
    if comps: n["components"] = list(comps)
    if children: n["children"] = list(children)
    return n
def image(color, sprite=None, raycast=False):
    c = {"type": "Image", "color": color}
    if sprite: c["sprite"] = sprite
    if not raycast: c["raycastTarget"] = False
    return c
def label(text, size, color=(1, 1, 1, 1), align=None):
    c = {"type": "Label", "text": text, "fontSize": size, "raycastTarget": False, "color": list(color)}
    if align: c["alignment"] = align
    return c
BUTTON = [{"type": "Button"}, {"type": "ButtonClickBehaviour"}]

def icon_row(r):
    # The pooled synergy icons (40 x 40) in one row, centred: the row takes their width.
    return node("Traits", r, [{"type": "HorizontalLayoutGroup", "spacing": 4},
                              {"type": "ContentSizeFitter", "horizontalFit": "PreferredSize"}], active=False)

def price(path, name, r, size=26):
    return node(name, r, [{"type": "BattleUI_CoinPriceIcon", "label": path + "/" + name + "/Label",
                           "coin": path + "/" + name + "/Coin"}], [
        node("Coin", rect([0, 0.5], [0, 0.5], [0, 0.5], [0, 0], [size + 6, size + 6]), [image([1, 1, 1, 1], "ui/coin")]),
        node("Label", rect([0, 0], [1, 1], [0, 0.5], [size + 12, 0], [-(size + 12), 0]),
             [label("0", size, (1, 0.92, 0.6, 1), "Left")]),
    ])

def picture(path, with_name):
    p = path + "/Picture"
    comp = {"type": "UnitSlotPicture", "captureImage": p + "/Capture", "placeholder": p + "/Card"}
    card_children = []
    if with_name:
        comp["placeholderLabel"] = p + "/Card/Name"
        card_children.append(node("Name", inset(4, 4, 4, 4), [label("", 20, (1, 1, 1, 1))]))
    return comp, card_children

def shop(root, r, width, height, buttons_beside=False):
    """The shop: three offers, then reroll, lock and army size in a row under them, or (with
    buttons_beside) in a column at their right, which keeps the shop low."""
    column_w, margin, gap = 330, 16, 14
    if buttons_beside:
        slot_w = (width - 3 * margin - column_w - 2 * gap) // 3
        slot_h, slot_x = height - 2 * margin, lambda i: margin + i * (slot_w + gap)
    else:
        slot_w = (width - 40 - 40) // 3
        slot_h, slot_x = height - 110, lambda i: 20 + i * (slot_w + 20)
    slots = []
    for i in range(3):
        sp = f"{root}/Slots/Slot{i}"
        pcomp, _ = picture(sp + "/Content", False)
        slots.append(node(f"Slot{i}", rect([0, 1], [0, 1], [0, 1], [slot_x(i), -16], [slot_w, slot_h]),
            [image([0.14, 0.15, 0.2, 1], raycast=True)] + BUTTON + [{
                "type": "BattleUI_ShopUnitHolder", "button": sp, "labelName": sp + "/Content/Name",
                "priceTag": sp + "/Content/Price", "contentHolder": sp + "/Content", "traitHolder": sp + "/Content/Traits",
                "synergyLayoutGroup": sp + "/Content/Traits", "picture": sp + "/Content/Picture"}],
            [node("Content", stretch(), children=[
                node("Picture", inset(12, 92, 12, 12), [pcomp], [
                    node("Capture", stretch(), [{"type": "RawImage", "raycastTarget": False}], active=False),
                    node("Card", stretch(), [image([0.4, 0.4, 0.45, 1])], active=False)]),
                node("Name", rect([0, 0], [1, 0], [0.5, 0], [0, 52], [-20, 34]), [label("", 26)]),
                icon_row(rect([0.5, 0], [0.5, 0], [0.5, 0], [0, 8], [0, 40])),
                price(sp + "/Content", "Price", rect([1, 1], [1, 1], [1, 1], [-14, -18], [86, 40])),
             ]),
             node("Flame", rect([0, 0], [1, 0], [0.5, 0], [0, 92], [-24, 28]), [image([0.75, 1, 1, 1])], [
                 node("Label", stretch(), [label("UPGRADE", 18, (0.1, 0.2, 0.25, 1))])], active=False),
             widget_focus(sp)]))
    bar_y = 14
    bw, bh = (width - 40 - 40 - 90) // 2, 64
    if buttons_beside:
        bw, row_gap = column_w, 10
        bh = (slot_h - 2 * row_gap) // 3
        column_x = width - margin - column_w
        places = {"Reroll": (column_x, margin + 2 * (bh + row_gap)), "Lock": (column_x, margin + bh + row_gap),
                  "ArmySize": (column_x, margin)}
        lock_w = column_w
    else:
        lock_x = 20 + bw + 20
        places = {"Reroll": (20, bar_y), "Lock": (lock_x, bar_y), "ArmySize": (lock_x + 70 + 20, bar_y)}
        lock_w = 70
    def big_button(name, x, text_path, price_name):
        bp = f"{root}/Buttons/{name}"
        x, y = places[name]
        return node(name, rect([0, 0], [0, 0], [0, 0], [x, y], [bw, bh]),
                    [image([0.22, 0.3, 0.5, 1], raycast=True)] + BUTTON, [
            node("Hover", stretch(), [image([1, 1, 1, 0.15])], active=False),
            node("Label", rect([0, 0], [1, 1], [0, 0.5], [20, 0], [-130, 0]), [label("", 26, (1, 1, 1, 1), "Left")]),
            price(bp, price_name, rect([1, 0.5], [1, 0.5], [1, 0.5], [-10, 0], [100, 40])),
            widget_focus(bp),
        ])
    buttons = node("Buttons", stretch(), children=[
        big_button("Reroll", 20, "Label", "Price"),
        node("Lock", rect([0, 0], [0, 0], [0, 0], list(places["Lock"]), [lock_w, bh]), [image([0.18, 0.19, 0.24, 1], raycast=True)] + BUTTON, [
            node("Hover", stretch(), [image([1, 1, 1, 0.15])], active=False),
            node("Icon", rect([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [0, 0], [48, 48]), [image([1, 1, 1, 1], "ui/shop_unlocked")])]),
        big_button("ArmySize", 0, "Label", "Price"),
    ])
    b = root + "/Buttons"
    comp = {"type": "BattleUI_Shop",
            "buttonRefresh": b + "/Reroll", "buttonLock": b + "/Lock", "buttonLevelUp": b + "/ArmySize",
            "rerollHoverEffect": b + "/Reroll/Hover", "lockHoverEffect": b + "/Lock/Hover", "armySizeHoverEffect": b + "/ArmySize/Hover",
            "coinPriceRefresh": b + "/Reroll/Price", "coinPriceLevelUp": b + "/ArmySize/Price",
            "refreshLabel": b + "/Reroll/Label", "armySizeLabel": b + "/ArmySize/Label",
            "rerollButtonGraphics": b + "/Reroll", "armySizeButtonGraphics": b + "/ArmySize",
            "imageShopLock": b + "/Lock/Icon", "spriteShopLocked": "ui/shop_locked", "spriteShopUnlocked": "ui/shop_unlocked",
            "canvasGroup": root,
            "unitHolders": [f"{root}/Slots/Slot{i}" for i in range(3)],
            "upgradeFlameUnit": [f"{root}/Slots/Slot{i}/Flame" for i in range(3)]}
    comp.update({"focusEffectSlot" + "ABC"[i]: f"{root}/Slots/Slot{i}/Focus" for i in range(3)})
    comp.update({"focusEffectReroll": b + "/Reroll/Focus", "focusEffectArmySize": b + "/ArmySize/Focus"})
    comp["renderTarget"] = root + "/Capture"
    return node(root, r, [comp, {"type": "CanvasGroup"}], [
        node("Panel", stretch(), [image([0.06, 0.07, 0.1, 0.92], raycast=True)]),
        capture_target(rect([0, 1], [0, 1], [0, 1], [slot_x(0), -16], [3 * slot_w + 2 * (slot_x(1) - slot_x(0) - slot_w), slot_h])
                       if buttons_beside else rect([0, 1], [1, 1], [0.5, 1], [0, -16], [-40, height - 110])),
        node("Slots", stretch(), children=slots), buttons])

def capture_target(r):
    # Sizes the capture camera's texture over the row of slots; never drawn itself, each
    # slot shows its own share of the texture.
    return node("Capture", r, [{"type": "RawImage", "raycastTarget": False}], active=False)

def shop_button(root, r):
    return node(root, r, [{"type": "BattleUI_ShopButton", "buttonShop": root, "gemCount": root + "/Gold",
                           "shopHoverEffect": root + "/Hover", "shopButtonGraphics": root + "/Icon",
                           "shopIcon": "ui/shop_icon", "shopCloseIcon": "ui/shop_close_icon",
                           "shopIconHolder": root + "/Icon", "canvasGroup": root, "focusEffect": root + "/Focus"},
                          {"type": "CanvasGroup"}, image([0.08, 0.09, 0.13, 0.95], raycast=True)] + BUTTON, [
        node("Hover", stretch(), [image([1, 1, 1, 0.12])], active=False),
        node("Icon", rect([0, 0.5], [0, 0.5], [0, 0.5], [12, 0], [76, 76]), [image([1, 1, 1, 1], "ui/shop_icon")]),
        price(root, "Gold", rect([0, 0.5], [1, 0.5], [0, 0.5], [100, 0], [-110, 44]), 30),
        widget_focus(root),
    ])

def bench(root, r, width):
    slot_w = (width - 10 - 5 * 8) // 6
    slots = []
    for i in range(6):
        sp = f"{root}/Slot{i}"
        pcomp, card_children = picture(sp, True)
        stars = []
        for lv in range(3):
            stars.append(node(f"Level{lv + 1}", stretch(), children=[
                node(f"Star{k + 1}", rect([0, 1], [0, 1], [0, 1], [k * 24, 0], [24, 24]), [image([1, 1, 1, 1], "ui/star")])
                for k in range(lv + 1)], active=False))
        slots.append(node(f"Slot{i}", rect([0, 0], [0, 0], [0, 0], [5 + i * (slot_w + 8), 8], [slot_w, 174]),
            [image([0.12, 0.13, 0.17, 1], raycast=True), {
                "type": "BattleUI_BenchUnitHolder", "starHolder": sp + "/Stars",
                "starArray": [f"{sp}/Stars/Level{k}" for k in (1, 2, 3)],
                "synergyHolder": sp + "/Traits", "synergyLayoutGroup": sp + "/Traits",
                "picture": sp + "/Picture", "sellButton": sp + "/Sell", "focusEffect": sp + "/Focus"}], [
                node("Platform", inset(-3, -3, -3, -3), [image([1, 0.82, 0.36, 0.6]), {"type": "CanvasGroup", "alpha": 0}]),
                node("Picture", inset(8, 50, 8, 8), [pcomp], [
                    node("Capture", stretch(), [{"type": "RawImage", "raycastTarget": False}], active=False),
                    node("Card", stretch(), [image([0.4, 0.4, 0.45, 1])], card_children, active=False)]),
                node("Stars", rect([0, 1], [0, 1], [0, 1], [10, -10], [80, 24]), children=stars, active=False),
                icon_row(rect([0.5, 0], [0.5, 0], [0.5, 0], [0, 6], [0, 40])),
                node("Sell", rect([1, 1], [1, 1], [1, 1], [-6, -6], [56, 28]), [image([0.6, 0.2, 0.16, 1], raycast=True)] + BUTTON, [
                    node("Label", stretch(), [label("Sell", 18)])], active=False),
                widget_focus(sp),
            ]))
    return node(root, r, [{"type": "BattleUI_Bench", "canvasGroup": root, "renderTarget": root + "/Capture",
                           "unitHolders": [f"{root}/Slot{i}" for i in range(6)],
                           "platformHolder": [f"{root}/Slot{i}/Platform" for i in range(6)]}, {"type": "CanvasGroup"}],
                [node("Panel", stretch(), [image([0.05, 0.06, 0.09, 0.85])]),
                 capture_target(rect([0, 0], [1, 0], [0.5, 0], [0, 8], [-10, 174]))] + slots)

def counter(root, r):
    return node(root, r, [{"type": "BattleUI_BoardUnitCounter", "unitcounterLabel": root + "/Label"}], [
        node("Back", stretch(), [image([0.05, 0.06, 0.09, 0.75])]),
        node("Label", stretch(), [label("0/0", 40, (1, 0.95, 0.8, 1))])])

def blocks(landscape):
    if landscape:
        return [
            # Low enough that the board's far row shows under it: fights play under the open shop.
            shop("Shop", rect([0.5, 1], [0.5, 1], [0.5, 1], [0, -12], [1130, 232]), 1130, 232, buttons_beside=True),
            bench("Bench", rect([0.5, 0], [0.5, 0], [0.5, 0], [0, 20], [1080, 190]), 1080),
            counter("ArmySize", rect([0.5, 0], [0.5, 0], [0.5, 0], [0, 226], [180, 60])),
            shop_button("ShopButton", rect([1, 0], [1, 0], [1, 0], [-30, 30], [230, 100])),
        ]
    return [
        shop("Shop", rect([0, 0], [0, 0], [0, 0], [20, 310], [1040, 380]), 1040, 380),
        bench("Bench", rect([0.5, 0], [0.5, 0], [0.5, 0], [0, 20], [1060, 190]), 1060),
        counter("ArmySize", rect([0.5, 0], [0.5, 0], [0.5, 0], [0, 226], [180, 60])),
        shop_button("ShopButton", rect([1, 0], [1, 0], [1, 0], [-20, 710], [230, 100])),
    ]

def main(root):
    for fmt in ("landscape", "portrait"):
        path = f"{root}/content/pages/battleui_{fmt}.json"
        d = json.load(open(path))
        comp = d["components"][0]
        comp.update({"shopController": "Shop", "shopButtonController": "ShopButton", "benchController": "Bench",
                     "boardUnitCounter": "ArmySize"})
        names = {"Shop", "Bench", "ArmySize", "ShopButton"}
        d["children"] = [c for c in d["children"] if c["name"] not in names]
        # Under the narrator, which speaks over everything in the tutorial.
        idx = next((i for i, c in enumerate(d["children"]) if c["name"] == "Narrator"), len(d["children"]))
        d["children"][idx:idx] = blocks(fmt == "landscape")
        with open(path, "w") as f:
            json.dump(d, f, indent=2)
            f.write("\n")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
