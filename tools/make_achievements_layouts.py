#!/usr/bin/env python3
"""Writes the layouts of the achievements page, its tile and its inspection dialog.

content/pages: achievements (landscape and portrait); content/modals: achievement_inspection;
content/ui/achievements: the tile the category tabs make. Flat placeholder art with the
sprites of make_achievement_sprites.py. Reuses the helpers of make_frontend_layouts.py;
needs only python3. Run again after changing a layout here; the JSON is committed content.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_frontend_layouts import BG, BUTTON, GLOW, PANEL, TITLE, click_button, fmt, label, node, panel, write  # noqa: E402

TAB_NAMES = ["OVERVIEW", "MATCH", "ARMY", "PROFILE", "HIDDEN"]
DIM = [0.75, 0.78, 0.85, 1]
TRACK = [0.16, 0.18, 0.24, 1]
TILE_ADDRESS = "UI/Achievements/Tile"
TILE_SIZE = [180, 226]


def image(name, pos, size, sprite=None, color=None, active=True, extra=None):
    c = {"type": "Image", "raycastTarget": False}
    if sprite:
        c["sprite"] = sprite
    if color:
        c["color"] = color
    c.update(extra or {})
    return node(name, pos, size, [c], active=active)


def tile(path, size, active=True):
    """An achievement tile of `size` (width, height); `path` is its path from the template root."""
    name = path.split("/")[-1]
    w, h = size
    p = (path + "/") if path else ""
    art = w - 10  # the square art area at the top, the name and the bar below it
    art_y = h / 2 - 5 - art / 2
    header_y = art_y - art / 2 - 17
    bar_y = header_y - 25
    comps = [
        {"type": "Image", "color": [0, 0, 0, 0]}, {"type": "Button"}, {"type": "ButtonClickBehaviour"},
        {"type": "CanvasGroup"},
        {"type": "PageElement_Achievement", "PoolObjectType": "ACHIEVEMENT",
         "backgroundImage": p + "Background", "frameImage": p + "Frame", "iconImage": p + "Icon",
         "barImage": p + "Progress Bar/Bar", "progressBarFill": p + "Progress Bar/Fill",
         "progressBarHolder": p + "Progress Bar", "blankModeHolder": p + "Blank", "achievementHeader": p + "Header",
         "button": path, "canvasGroup": path, "normalColor": [1, 1, 1, 1], "greyedOut": [0.42, 0.44, 0.5, 1]}]
    bar_w = w - 20
    kids = [
        image("Background", [0, art_y], [art, art], sprite="achievements/background_match"),
        image("Icon", [0, art_y], [art * 0.62, art * 0.62]),
        image("Frame", [0, art_y], [art, art], sprite="achievements/frame_copper"),
        label("Header", "", [0, header_y], [w, 30], font=max(14, int(w / 8))),
        node("Progress Bar", [0, bar_y], [bar_w, 12], children=[
            image("Bar", [0, 0], [bar_w, 12], sprite="achievements/bar_copper"),
            image("Fill", [0, 0], [bar_w - 6, 6], color=[1, 1, 1, 1],
                  extra={"imageType": "Filled", "fillMethod": "Horizontal", "fillAmount": 0}),
        ]),
        image("Blank", [0, art_y], [art, art], sprite="achievements/blank", active=False),
    ]
    return node(name, [0, 0] if not path else None, size, comps, kids, active=active)


def positioned(tree, pos):
    tree.setdefault("rect", {})["anchoredPosition"] = pos
    return tree


def rank_badge(path, pos, size=170):
    comps = [{"type": "TotalAchievementRankObject", "rankLabel": path + "/Label",
              "backgroundImage": path + "/Background", "frameImage": path + "/Frame"}]
    return node(path.split("/")[-1], pos, [size, size], comps, [
        image("Background", [0, 0], [size, size], sprite="achievements/background_profile"),
        image("Frame", [0, 0], [size, size], sprite="achievements/frame_gold"),
        label("Label", "0", [0, 0], [size - 10, size / 2], font=int(size / 3), color=TITLE),
    ])


def progress_bar(prefix, name, caption, pos, width):
    """A labelled bar: caption on the left, count on the right, the fill and its flare below."""
    base = prefix + name
    return node(name, pos, [width, 70], children=[
        label("Caption", caption, [-width / 4, 18], [width / 2, 36], font=26, align="Left", color=DIM),
        label("Count", "", [width / 4, 18], [width / 2, 36], font=26, align="Right"),
        node("Track", [0, -18], [width, 18], [{"type": "Image", "color": TRACK, "raycastTarget": False}], [
            image("Fill", [0, 0], [width, 18], color=GLOW,
                  extra={"imageType": "Filled", "fillMethod": "Horizontal", "fillAmount": 0}),
            image("Flare", [0, 0], [10, 30], color=[1, 0.97, 0.85, 1]),
        ]),
    ]), {"fill": base + "/Track/Fill", "rect": base + "/Track", "flare": base + "/Track/Flare",
         "label": base + "/Count"}


def overview(landscape):
    o = "Overview/"
    slot = 190
    if landscape:
        featured_y, latest_y, left_x, bars_x, bar_w = 170, -190, -470, 460, 640
        slot_xs, latest_xs = [-700, -470, -240], [-585, -355]
        badge_pos, bar_ys = [460, 190], [40, -60, -160, -260, -360]
    else:
        featured_y, latest_y, left_x, bars_x, bar_w = 540, 160, 0, 0, 860
        slot_xs, latest_xs = [-250, 0, 250], [-125, 125]
        badge_pos, bar_ys = [250, -170], [-340, -450, -560, -670, -780]
    kids = [label("Featured Caption", "FEATURED", [left_x, featured_y + 135], [600, 50], font=34, color=TITLE),
            label("Latest Caption", "LATEST", [left_x, latest_y + 135], [600, 50], font=34, color=TITLE)]
    fields = {}
    for i, x in enumerate(slot_xs, 1):
        kids.append(image("Empty %d" % i, [x, featured_y], [slot, slot], sprite="achievements/blank"))
        kids.append(positioned(tile(o + "Showcase %d" % i, [slot, slot], active=False), [x, featured_y]))
        kids.append(node("Showcase Button %d" % i, [x, featured_y], [slot + 20, slot + 20], [
            {"type": "Image", "color": [0.95, 0.75, 0.3, 0.35]}, {"type": "Button"}, {"type": "ButtonClickBehaviour"}],
            [label("Label", "PLACE HERE", [0, 0], [slot, 40], font=24)], active=False))
        fields["showcaseAchievement%d" % i] = o + "Showcase %d" % i
        fields["showCaseAchievementHolder%d" % i] = o + "Showcase Button %d" % i
        fields["emptyAchievement%dHolder" % i] = o + "Empty %d" % i
    for i, x in enumerate(latest_xs, 1):
        kids.append(positioned(tile(o + "Latest %d" % i, [slot, slot]), [x, latest_y]))
        fields["latestAchievement%d" % i] = o + "Latest %d" % i
    kids.append(label("Score Caption", "ACHIEVEMENT SCORE", [badge_pos[0] - 320, badge_pos[1]], [420, 50], font=30,
                      color=TITLE))
    kids.append(rank_badge(o + "Score Badge", badge_pos))
    fields["totalAchievementRank"] = o + "Score Badge"
    names = [("Total", "ALL ACHIEVEMENTS", "progressBarTotal", "totalProgressLabel"),
             ("Match", "MATCH", "progressBarMatch", "labelMatch"),
             ("Army", "ARMY", "progressBarArmy", "labelArmy"),
             ("Profile", "PROFILE", "progressBarProfile", "labelProfile"),
             ("Hidden", "HIDDEN", "progressBarHidden", "labelHidden")]
    for (name, caption, field, label_field), y in zip(names, bar_ys):
        bar, paths = progress_bar(o, name + " Bar", caption, [bars_x, y], bar_w)
        kids.append(bar)
        fields[field] = paths["fill"]
        fields[field + "Rect"] = paths["rect"]
        fields[field + "Flare"] = paths["flare"]
        fields[label_field] = paths["label"]
    comps = [dict({"type": "AchievementOverview"}, **fields)]
    return node("Overview", [0, -90 if landscape else -60], [1800 if landscape else 1040, 900 if landscape else 1500], comps, kids)


def category_tab(name, landscape):
    cell, columns, spacing = TILE_SIZE, (9 if landscape else 5), [14, 16]
    width = columns * cell[0] + (columns - 1) * spacing[0]
    height = 700 if landscape else 1500
    # The grid fills from its upper left corner: as wide as its columns, under the tabs, and
    # as tall as its rows, scrolled inside the tab when they are more than fit.
    grid = node("Grid", rect={"anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
                              "anchoredPosition": [0, 0], "sizeDelta": [width, height]}, components=[
        {"type": "GridLayoutGroup", "cellSize": cell, "spacing": spacing, "constraintCount": columns},
        {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}])
    return node(name, [0, -130 if landscape else -110], [width, height], [
        {"type": "AchievementTab", "layoutHolder": name + "/Grid", "achievementTemplate": TILE_ADDRESS,
         "isHiddenTab": name == "Hidden Tab"},
        {"type": "Image", "color": [0, 0, 0, 0]},
        {"type": "ScrollRect", "content": name + "/Grid", "horizontal": False, "scrollSensitivity": 40}],
        [grid], active=False)


def tabs(landscape):
    w, gap = (300, 330) if landscape else (190, 205)
    y = 320 if landscape else 770
    xs = [(i - 2) * gap for i in range(5)]
    inactive = [click_button(n.capitalize() + " Tab Button", n, [x, 0], [w, 80], font=30 if landscape else 24)
                for n, x in zip(TAB_NAMES, xs)]
    active = [click_button(n.capitalize() + " Tab Active", n, [x, 0], [w, 80], color=GLOW,
                           font=30 if landscape else 24, active=i == 0)
              for i, (n, x) in enumerate(zip(TAB_NAMES, xs))]
    return [node("Tabs", [0, y], [1800, 80], children=inactive), node("Active Tabs", [0, y], [1800, 80],
                                                                      children=active)]


def achievements_page(landscape):
    suffix = "Landscape" if landscape else "Portrait"
    tab_buttons = ["Tabs/%s Tab Button" % n.capitalize() for n in TAB_NAMES]
    active_buttons = ["Active Tabs/%s Tab Active" % n.capitalize() for n in TAB_NAMES]
    return node("Achievements_Page " + suffix, rect={"stretch": True}, components=[
        {"type": "Achievements_Page", "contentFormat": fmt(landscape), "showTopBar": True,
         "inActiveTabs": tab_buttons, "activeTabs": active_buttons, "achievementOverviewHolder": "Overview",
         "matchTabHolder": "Match Tab", "armyTabHolder": "Army Tab", "profileTabHolder": "Profile Tab",
         "hiddenTabHolder": "Hidden Tab"}], children=[
        panel("Background", BG),
        *tabs(landscape),
        overview(landscape),
        category_tab("Match Tab", landscape),
        category_tab("Army Tab", landscape),
        category_tab("Profile Tab", landscape),
        category_tab("Hidden Tab", landscape),
    ])


def inspection(landscape):
    suffix = "Landscape" if landscape else "Portrait"
    w, h = (1100, 640) if landscape else (960, 1100)
    tile_pos = [-330, 40] if landscape else [0, 250]
    text_x, text_w = (170, 620) if landscape else (0, 820)
    name_y, desc_y, prog_y = (180, 40, -110) if landscape else (30, -120, -260)
    buttons_y = -h / 2 + 90
    return node("Achievement Inspection " + suffix, size=[w, h], components=[
        {"type": "AchievementInspection_Modal", "contentFormat": fmt(landscape), "closeOnBackgroundClick": True,
         "nameHeader": "Name", "descriptionLabel": "Description", "progressLabel": "Progress",
         "achievementObject": "Achievement", "featureButton": "Feature Button", "backButton": "Back Button",
         "featureButtonGraphics": "Feature Button"}], children=[
        panel("Panel", PANEL),
        positioned(tile("Achievement", [260, 316]), tile_pos),
        label("Name", "", [text_x, name_y], [text_w, 70], font=44, color=TITLE),
        node("Description", [text_x, desc_y], [text_w, 150], [
            {"type": "Label", "text": "", "raycastTarget": False, "fontSize": 30, "wordWrap": True}]),
        label("Progress", "", [text_x, prog_y], [text_w, 60], font=36, color=GLOW),
        click_button("Feature Button", "FEATURE", [-170 if landscape else -200, buttons_y], [300, 100],
                     color=[0.75, 0.22, 0.18, 1], active=False),
        click_button("Back Button", "BACK", [170 if landscape else 200, buttons_y], [300, 100], color=BUTTON),
    ])


def main():
    tile_tree = tile("", TILE_SIZE)
    tile_tree["name"] = "Achievement Tile"
    write(os.path.join("ui", "achievements"), "achievement_tile", tile_tree)
    for landscape in (True, False):
        s = "landscape" if landscape else "portrait"
        write("pages", "achievements_" + s, achievements_page(landscape))
        write("modals", "achievement_inspection_" + s, inspection(landscape))


if __name__ == "__main__":
    main()
