#!/usr/bin/env python3
"""Writes the battle menu's layouts (content/modals/battle_menu_{landscape,portrait}.json) from the
settings menu's: the same sliders, version line, quit button and confirmation, plus the error
report (a button beside quit that opens a form with a text field, its send button and a thank-you
overlay). Needs only python3; the JSON is committed content.
"""
import copy
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "modals")
FIELD = [0.16, 0.18, 0.24, 1]


def label(name, text, pos, size, font=None, color=None):
    c = {"type": "Label", "text": text, "raycastTarget": False}
    if font:
        c["fontSize"] = font
    if color:
        c["color"] = color
    return {"name": name, "rect": {"anchoredPosition": pos, "sizeDelta": size}, "components": [c]}


def renamed_button(button, old, new, name, pos):
    """A copy of a MainButton node with every path under `old` moved to `new`."""
    b = json.loads(json.dumps(button).replace('"' + old, '"' + new))
    b["name"] = name
    b["rect"]["anchoredPosition"] = pos
    return b


def find(node, name):
    return next(c for c in node["children"] if c["name"] == name)


def battle_menu(settings, landscape):
    w = settings["rect"]["sizeDelta"][0]
    menu = copy.deepcopy(settings)
    menu["name"] = "Battle Menu " + ("Landscape" if landscape else "Portrait")
    comp = menu["components"][0]
    comp["type"] = "BattleMenu_Modal"
    comp.update({
        "debugSendFeedbackObject": "Feedback", "buttonOpenFeedbackScreen": "Menu/Feedback Button",
        "buttonSendFeedback": "Feedback/Send Button", "labelDebugHeader": "Feedback/Feedback Header",
        "labelDebugDescription": "Feedback/Feedback Description", "debugInputField": "Feedback/Description Field",
        "debugOverlayThanks": "Feedback/Thanks"})
    holder = find(menu, "Menu")
    quit_button = find(holder, "Quit Button")
    y = quit_button["rect"]["anchoredPosition"][1]
    half = quit_button["rect"]["sizeDelta"][0] / 2 + 20
    quit_button_pos = [-half, y]
    holder["children"].insert(holder["children"].index(quit_button) + 1,
                              renamed_button(quit_button, "Menu/Quit Button", "Menu/Feedback Button",
                                             "Feedback Button", [half, y]))
    quit_button["rect"]["anchoredPosition"] = quit_button_pos
    field_w = w - 200
    send = renamed_button(quit_button, "Menu/Quit Button", "Feedback/Send Button", "Send Button", [0, -160])
    menu["children"].insert(menu["children"].index(holder) + 1, {
        "name": "Feedback", "active": False, "rect": {"stretch": True}, "children": [
            label("Feedback Header", "", [0, 240], [field_w, 70], font=44),
            label("Feedback Description", "", [0, 160], [field_w, 60], font=28),
            {"name": "Description Field", "rect": {"anchoredPosition": [0, 20], "sizeDelta": [field_w, 160]},
             "components": [{"type": "Image", "color": FIELD},
                            {"type": "InputField", "characterLimit": 500,
                             "textComponent": "Feedback/Description Field/Text",
                             "placeholder": "Feedback/Description Field/Placeholder"}],
             "children": [label("Text", "", [0, 0], [field_w - 40, 160], font=26),
                          label("Placeholder", "What happened?", [0, 0], [field_w - 40, 160], font=26,
                                color=[0.55, 0.58, 0.65, 1])]},
            send,
            {"name": "Thanks", "active": False, "rect": {"stretch": True},
             "components": [{"type": "Image", "color": [0.08, 0.1, 0.14, 0.97]}],
             "children": [label("Label", "Thank you!", [0, 0], [field_w, 80], font=48)]},
        ]})
    return menu


def main():
    for suffix in ("landscape", "portrait"):
        with open(os.path.join(ROOT, "settings_menu_%s.json" % suffix)) as f:
            settings = json.load(f)
        path = os.path.join(ROOT, "battle_menu_%s.json" % suffix)
        with open(path, "w") as f:
            json.dump(battle_menu(settings, suffix == "landscape"), f, indent=2)
            f.write("\n")
        print(path)


if __name__ == "__main__":
    main()
