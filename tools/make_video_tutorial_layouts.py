#!/usr/bin/env python3
"""Writes the video tutorial dialog's layouts (content/modals/video_tutorial_{landscape,portrait}.json)
and the help hub's button that opens it (content/pages/howto_*.json).

The steps (clip, header, description) are data of the layout. Flat placeholder art: a panel,
the clip's picture, a speech bubble, step dots, two arrows and the next button.
Needs only python3. Run again after changing a layout here; the JSON is committed content.
"""
import copy
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")

PANEL = [0.1, 0.11, 0.16, 1]
BUBBLE = [0.93, 0.89, 0.8, 1]
INK = [0.14, 0.12, 0.1, 1]
TITLE = [0.97, 0.9, 0.75, 1]
ARROW = [0.3, 0.35, 0.45, 0.9]
NEXT = [0.75, 0.22, 0.18, 1]
DOT = [0.35, 0.37, 0.45, 1]
DOT_ON = [0.95, 0.75, 0.3, 1]

STEPS = [
    {"videoType": "TUTORIAL_SHOP", "header": "RECRUIT YOUR ARMY",
     "description": "Spend gold in the shop to buy units. Three equal units merge into a stronger one."},
    {"videoType": "TUTORIAL_BOARD", "header": "PLACE YOUR UNITS",
     "description": "Drag units from your bench onto your three rows of the board before the round ends."},
    {"videoType": "TUTORIAL_BATTLE", "header": "WATCH THEM FIGHT",
     "description": "The fight plays by itself. Units of one faction or class together give synergies."},
]


def node(name, pos, size, components=None, children=None, active=True):
    n = {"name": name, "rect": {"anchoredPosition": pos, "sizeDelta": size}}
    if not active:
        n["active"] = False
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def label(name, text, pos, size, font, color, align=None, valign=None, wrap=False):
    c = {"type": "Label", "text": text, "raycastTarget": False, "fontSize": font, "color": color}
    if align:
        c["alignment"] = align
    if valign:
        c["verticalAlignment"] = valign
    if wrap:
        c["wordWrap"] = True
    return node(name, pos, size, [c])


def pressable(name, pos, size, color, children):
    return node(name, pos, size, [{"type": "Image", "color": color, "sprite": "ui/button", "imageType": "Sliced"},
                                  {"type": "Button"}, {"type": "ButtonClickBehaviour"}], children)


def arrow(name, text, pos):
    return pressable(name, pos, [90, 170], ARROW, [label("Label", text, [0, 0], [90, 170], 72, TITLE)])


def video_tutorial(landscape):
    suffix = "Landscape" if landscape else "Portrait"
    if landscape:
        w, h = 1560, 860
        video_pos, video_size = [-260, 50], [960, 540]
        # Over the clip's edges, clear of the bubble beside it.
        arrows = ([-260 - 480 + 60, 50], [-260 + 480 - 60, 50])
        dots_pos = [-260, -265]
        bubble_pos, bubble_size = [510, 90], [500, 460]
        next_pos, next_size = [510, -290], [400, 120]
        title_pos = [0, h / 2 - 60]
    else:
        w, h = 1000, 1560
        video_pos, video_size = [0, 380], [800, 450]
        arrows = ([-400 + 60, 380], [400 - 60, 380])
        dots_pos = [0, 120]
        bubble_pos, bubble_size = [0, -200], [880, 440]
        next_pos, next_size = [0, -600], [520, 130]
        title_pos = [0, h / 2 - 70]
    bw, bh = bubble_size
    bubble = node("Speech Bubble", bubble_pos, bubble_size, [
        {"type": "Image", "color": BUBBLE, "sprite": "ui/panel", "imageType": "Sliced"},
        {"type": "CanvasGroup"},
        {"type": "PageElement_SpeechBubble", "labelHeader": "Speech Bubble/Header",
         "labelDescription": "Speech Bubble/Description", "canvasGroup": "Speech Bubble"}], [
        label("Header", "", [0, bh / 2 - 55], [bw - 40, 70], 36, INK),
        label("Description", "", [0, -45], [bw - 70, bh - 160], 32, INK, align="Left", valign="Top", wrap=True),
    ])
    dot = node("Step Dot", [0, 0], [34, 34], [
        {"type": "Image", "color": DOT, "sprite": "ui/button", "imageType": "Sliced"},
        {"type": "ScrollIndicator", "isSelectedObject": "Step Dot/Selected"}], [
        node("Selected", [0, 0], [26, 26], [{"type": "Image", "color": DOT_ON, "sprite": "ui/button",
                                             "imageType": "Sliced", "raycastTarget": False}])], active=False)
    dots = node("Step Dots", dots_pos, [400, 34], [
        {"type": "HorizontalLayoutGroup", "spacing": 22},
        {"type": "ContentSizeFitter", "horizontalFit": "PreferredSize"}])
    nw, nh = next_size
    next_button = node("Next Button", next_pos, next_size, [{"type": "Button"}, {"type": "ButtonClickBehaviour"}], [
        node("Graphics", [0, 0], next_size, [{"type": "Image", "color": NEXT, "sprite": "ui/button",
                                              "imageType": "Sliced"}], [
            label("Label", "", [0, 0], next_size, 44, [1, 1, 1, 1])])])
    return {
        "name": "VideoTutorial " + suffix,
        "rect": {"sizeDelta": [w, h]},
        "components": [{
            "type": "VideoTutorial_Modal", "contentFormat": "LANDSCAPE" if landscape else "PORTRAIT",
            "closeOnBackgroundClick": False, "videoTarget": "Video", "speechBubble": "Speech Bubble",
            "buttonRightArrow": "Right Arrow", "buttonLeftArrow": "Left Arrow", "nextButton": "Next Button",
            "rightArrow": "Right Arrow", "leftArrow": "Left Arrow", "layoutGroup": "Step Dots",
            "indicatorTemplate": "Step Dot", "nextButtonGraphics": "Next Button/Graphics",
            "nextButtonLabel": "Next Button/Graphics/Label", "tutorialSteps": STEPS}],
        "children": [
            {"name": "Panel", "rect": {"stretch": True},
             "components": [{"type": "Image", "color": PANEL, "sprite": "ui/panel", "imageType": "Sliced"}]},
            label("Title", "HOW TO PLAY", title_pos, [w - 120, 80], 52, TITLE),
            node("Video Frame", video_pos, [video_size[0] + 16, video_size[1] + 16],
                 [{"type": "Image", "color": [0.02, 0.02, 0.03, 1], "raycastTarget": False}]),
            node("Video", video_pos, video_size, [{"type": "RawImage", "color": [1, 1, 1, 1], "raycastTarget": False}]),
            arrow("Left Arrow", "<", arrows[0]),
            arrow("Right Arrow", ">", arrows[1]),
            dots,
            dot,
            bubble,
            next_button,
        ],
    }


def write(path, tree):
    with open(path, "w") as f:
        json.dump(tree, f, indent=2)
        f.write("\n")


def add_help_hub_button():
    """The help hub's way to the dialog, under the four tiles, in the look of its global-buff
    button (replaced on a new run)."""
    for s, pos in (("landscape", [-290, -425]), ("portrait", [0, -535])):
        path = os.path.join(ROOT, "pages", "howto_" + s + ".json")
        d = json.load(open(path))
        d["children"] = [c for c in d["children"] if c["name"] != "Video Tutorial Button"]
        b = copy.deepcopy(next(c for c in d["children"] if c["name"] == "Global Buffs Button"))
        b["name"] = "Video Tutorial Button"
        b["rect"] = {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5],
                     "anchoredPosition": pos, "sizeDelta": [460, 100]}
        b["components"] = [c for c in b["components"] if c["type"] != "GotoPageButton"]
        b["components"].append({"type": "VideoTutorialButton"})
        for kid in b.get("children", []):
            for c in kid.get("components", []):
                if c["type"] == "Label":
                    c["text"] = "Video Tutorial"
        d["children"].append(b)
        write(path, d)


def main():
    for landscape in (True, False):
        s = "landscape" if landscape else "portrait"
        write(os.path.join(ROOT, "modals", "video_tutorial_" + s + ".json"), video_tutorial(landscape))
    add_help_hub_button()


if __name__ == "__main__":
    main()
