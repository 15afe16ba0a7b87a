#!/usr/bin/env python3
"""Writes the layouts of the front-end pages and dialogs from connecting to the play dialog.

content/pages: connecting, createuser, authchangename, main (landscape and portrait);
content/modals: play_game, lobby, tutorial_selector. Flat placeholder art: panels, framed buttons, labels.
The main page carries the rank badge (make_rewards_layouts.py builds its tree) and the test page
button shown in testing mode. Needs only python3. Run again after changing a layout here; the
JSON is committed content, and tools/layout_gen's test holds that a fresh run writes it unchanged.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_collection_layouts as col  # noqa: E402
import make_rewards_layouts as rew  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")

BG = [0.08, 0.09, 0.12, 1]
PANEL = [0.08, 0.1, 0.14, 1]
BUTTON = [0.3, 0.35, 0.45, 1]
PLAY = [0.75, 0.22, 0.18, 1]
FIELD = [0.16, 0.18, 0.24, 1]
GLOW = [0.95, 0.75, 0.3, 1]
TITLE = [0.97, 0.9, 0.75, 1]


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


def label(name, text, pos, size, font=None, align=None, color=None, active=True, rect=None):
    c = {"type": "Label", "text": text, "raycastTarget": False}
    if font:
        c["fontSize"] = font
    if align:
        c["alignment"] = align
    if color:
        c["color"] = color
    return node(name, pos, size, [c], active=active, rect=rect)


def panel(name, color, rect=None, pos=None, size=None):
    return node(name, pos, size, [{"type": "Image", "color": color}], rect=rect or ({} if pos else {"stretch": True}))


def click_button(name, text, pos, size, color=BUTTON, font=None, active=True, extra=None, children=None):
    """A plain pressable box with a label: Image, Button, ButtonClickBehaviour."""
    kids = [label("Label", text, [0, 0], size, font=font)] + (children or [])
    comps = [{"type": "Image", "color": color}, {"type": "Button"}, {"type": "ButtonClickBehaviour"}] + (extra or [])
    return node(name, pos, size, comps, kids, active=active)


def main_button(path, pos, size, active=True):
    """A MainButton; `path` is its path from the template root."""
    name = path.split("/")[-1]
    # White: the preset's sprite gives the colour.
    comps = [
        {"type": "Image", "color": [1, 1, 1, 1], "imageType": "Sliced"}, {"type": "Button"},
        {"type": "ButtonClickBehaviour"},
        {"type": "MainButton", "config": "default", "buttonDownScaleHolder": path + "/ScaleHolder",
         "rectTransform": path, "clickBehaviour": path, "buttonLabel": path + "/ScaleHolder/Label",
         "imageButton": path, "spikesObject": path + "/ScaleHolder/Spikes",
         "highlightObject": path + "/ScaleHolder/Highlight"}]
    kids = [node("ScaleHolder", rect={"stretch": True}, children=[
        label("Label", "", [0, 0], size), node("Spikes", size=size), node("Highlight", size=size)])]
    return node(name, pos, size, comps, kids, active=active)


def input_field(path, pos, size, placeholder):
    name = path.split("/")[-1]
    comps = [{"type": "Image", "color": FIELD},
             {"type": "InputField", "characterLimit": 24, "textComponent": path + "/Text",
              "placeholder": path + "/Placeholder"}]
    inner = [size[0] - 40, size[1]]
    kids = [label("Text", "", [0, 0], inner, align="Left"),
            label("Placeholder", placeholder, [0, 0], inner, align="Left", color=[0.55, 0.58, 0.65, 1])]
    return node(name, pos, size, comps, kids)


def fmt(landscape):
    return "LANDSCAPE" if landscape else "PORTRAIT"


def connecting(landscape):
    suffix = "Landscape" if landscape else "Portrait"
    dots = label("Dots", "", [0, 0], [120, 80], font=44, align="Left",
                 rect={"anchoredPosition": [0, 0], "sizeDelta": [120, 80], "pivot": [0, 0.5]})
    return node("Connecting_Page " + suffix, rect={"stretch": True}, components=[
        {"type": "Connecting_Page", "contentFormat": fmt(landscape), "connectingText": "Connecting",
         "dots": "Connecting/Dots", "errorText": "Error", "buttonRetryConnect": "Retry"}], children=[
        panel("Background", BG),
        label("Title", "SKARNVALD", [0, 300], [800, 100], font=72, color=TITLE),
        node("Connecting", [0, 0], [800, 80], [{"type": "Label", "text": "", "raycastTarget": False,
                                                 "fontSize": 44}], [dots]),
        label("Error", "", [0, -120], [1000, 80], color=[1, 0.45, 0.4, 1], active=False),
        main_button("Retry", [0, -260], [400, 110], active=False),
    ])


def create_user(landscape):
    suffix = "Landscape" if landscape else "Portrait"
    return node("CreateUser_Page " + suffix, rect={"stretch": True}, components=[
        {"type": "CreateUser_Page", "contentFormat": fmt(landscape), "buttonSubmit": "Submit",
         "inputField": "Name Field"}], children=[
        panel("Background", BG),
        label("Title", "Create your player", [0, 300], [900, 90], font=56),
        label("Hint", "Choose the name other players will see", [0, 170], [900, 60], font=30),
        input_field("Name Field", [0, 40], [700, 100], "Your name"),
        main_button("Submit", [0, -140], [400, 110]),
    ])


def change_name(landscape):
    suffix = "Landscape" if landscape else "Portrait"
    return node("AuthChangeName_Page " + suffix, rect={"stretch": True}, components=[
        {"type": "AuthChangeName_Page", "contentFormat": fmt(landscape), "_btn": "Confirm",
         "inputFieldName": "Name Field"}], children=[
        panel("Background", BG),
        label("Title", "Choose your name", [0, 300], [900, 90], font=56),
        input_field("Name Field", [0, 60], [700, 100], "Your name"),
        click_button("Confirm", "CONFIRM", [0, -120], [400, 110], color=PLAY),
    ])


def play_button(path, pos, size):
    """The shared play button widget: a press box with a play and a cancel label."""
    name = path.split("/")[-1]
    comps = [{"type": "Image", "color": PLAY}, {"type": "Button"}, {"type": "ButtonClickBehaviour"},
             {"type": "PageElement_PlayButton", "buttonPlay": path, "labelPlayButtonPlay": path + "/Play Label",
              "labelPlayButtonCancel": path + "/Cancel Label", "buttonProtoType": path}]
    kids = [label("Play Label", "", [0, 0], size, font=48),
            label("Cancel Label", "", [0, 0], size, font=48, active=False)]
    return node(name, pos, size, comps, kids)


def main_page(landscape):
    suffix = "Landscape" if landscape else "Portrait"
    if landscape:
        play, lobby, captains, plus, shop, inv, discord, help_ = (
            [640, -380], [640, -230], [-760, 120], [-760, -20], [-760, -160], [-760, -300], [850, 330], [-760, -440])
        title, name, captain = [-760, 330], [0, -450], ([0, -20], [560, 760])
        badge, test_page = (640, 120), [850, 350]
    else:
        play, lobby, captains, plus, shop, inv, discord, help_ = (
            [0, -700], [0, -540], [-300, 300], [300, 300], [-300, 160], [300, 160], [0, -860], [0, 20])
        title, name, captain = [0, 880], [0, 790], ([0, 540], [300, 420])
        badge, test_page = (0, -190), [-380, -860]
    hover = lambda name, pos: node(name, pos, [330, 130], [{"type": "Image", "color": [1, 1, 1, 0.15],
                                                            "raycastTarget": False}], active=False)
    # Over the background's captain preview: a drag there turns the captain.
    rotate_area = node("Captain Rotate", captain[0], captain[1], [
        {"type": "Image", "color": [1, 1, 1, 0]}, {"type": "ButtonClickBehaviour"},
        {"type": "Rotate", "button": "Captain Rotate"}])
    return node("Main_Page " + suffix, rect={"stretch": True}, components=[
        {"type": "Main_Page", "contentFormat": fmt(landscape), "backgroundType": "FACTION",
         "showCaptainInBackground": True,
         "buttonCaptains": "Captains Button", "buttonPlusstats": "Plusstats Button", "lobbyButton": "Lobby Button",
         "buttonShop": "Shop Button", "discordButton": "Community Button", "buttonInventory": "Inventory Button",
         "playButton": "Play Button", "lobbyButtonGraphics": "Lobby Button",
         "hoverEffectCaptain": "Captains Hover", "hoverEffectPlusStats": "Plusstats Hover",
         "hoverEffectShop": "Shop Hover", "hoverEffectInventory": "Inventory Hover",
         "playerNameLabel": "Player Name", "buttonHelp": "Help Button", "rotateElement": "Captain Rotate",
         "rankIndicator": "Rank Badge", "showTopBar": True}], children=[
        label("Title", "SKARNVALD", title, [900 if not landscape else 420, 100], font=72 if not landscape else 60,
              color=TITLE),
        label("Player Name", "", name, [800, 80], font=48),
        rotate_area,
        hover("Captains Hover", captains), hover("Plusstats Hover", plus),
        hover("Shop Hover", shop), hover("Inventory Hover", inv),
        click_button("Captains Button", "CAPTAINS", captains, [300, 110]),
        click_button("Plusstats Button", "ACHIEVEMENTS", plus, [300, 110]),
        click_button("Shop Button", "SHOP", shop, [300, 110]),
        click_button("Inventory Button", "INVENTORY", inv, [300, 110]),
        click_button("Help Button", "HELP", help_, [300, 110]),
        click_button("Community Button", "CHAT", discord, [160, 90], font=28),
        click_button("Lobby Button", "PARTY", lobby, [420, 110]),
        play_button("Play Button", play, [420, 140]),
        rew.rank_badge("", badge),
        test_page_button(test_page),
    ])


def test_page_button(pos):
    """The way to the developer test page, shown only in testing mode."""
    b = col.goto("Test Page Button", col.centre(pos, [200, 80]), "TEST PAGE", "TEST")
    b["components"].append({"type": "TestingModeOnly"})
    return b


def play_game(landscape):
    suffix = "Landscape" if landscape else "Portrait"
    w, h = (1500, 900) if landscape else (1000, 1500)
    modes_y = [120, -10, -140] if landscape else [380, 240, 100]
    if landscape:
        modes_x, tier_y, lobby_pos, play_pos = -220, 270, [480, -20], [-220, -350]
    else:
        modes_x, tier_y, lobby_pos, play_pos = 0, 560, [0, -260], [0, -600]

    def mode(name, y):
        kids = [label("Header", "", [0, 22], [560, 50], font=36),
                label("Sub Header", "", [0, -26], [560, 40], font=24, color=[0.75, 0.78, 0.85, 1])]
        comps = [{"type": "Image", "color": BUTTON}, {"type": "Button"}, {"type": "ButtonClickBehaviour"}]
        return node(name, [modes_x, y], [600, 120], comps, kids)

    mp = mode("Multiplayer Button", modes_y[0])
    bot = mode("Bot Match Button", modes_y[1])
    tut = mode("Tutorial Button", modes_y[2])

    def tier(name, x, glows):
        kids = [label("Label", "", [0, 0], [280, 90], font=40)]
        kids += [node(g, [0, -52], [240, 8], [{"type": "Image", "color": GLOW, "raycastTarget": False}],
                      active=False) for g in glows]
        comps = [{"type": "Image", "color": [0.2, 0.23, 0.3, 1]}, {"type": "Button"},
                 {"type": "ButtonClickBehaviour"}]
        return node(name, [x, tier_y], [300, 100], comps, kids)

    tx = modes_x
    seat = node("Seat Template", [0, 0], [110, 110], [
        {"type": "Image", "color": [0.42, 0.42, 0.42, 1], "raycastTarget": False},
        {"type": "LobbyUserComponent", "imageCaptain": "Lobby/Seat Template"}], active=False)
    lobby = node("Lobby", lobby_pos, [500, 560] if landscape else [900, 300], children=[
        panel("Lobby Panel", [0.12, 0.14, 0.19, 1]),
        label("Party Label", "PARTY", [0, 230] if landscape else [0, 110], [400, 50], font=32),
        node("Users", [0, 70] if landscape else [0, 10], [470, 110], [{"type": "HorizontalLayoutGroup", "spacing": 10}]),
        seat,
        node("Code", [0, -100] if landscape else [-200, -100], [400, 70], [
            {"type": "Image", "color": FIELD}, {"type": "Button"}, {"type": "ButtonClickBehaviour"}],
             [label("Label", "", [0, 0], [380, 70], font=36)]),
        click_button("Leave Button", "LEAVE", [0, -210] if landscape else [250, -100], [260, 80]),
    ])
    root = "Play Game " + suffix
    return node(root, size=[w, h], components=[
        {"type": "PlayGame_Modal", "contentFormat": fmt(landscape), "closeOnBackgroundClick": True,
         "multiplayerButton": "Game Mode/Multiplayer Button", "botMatchButton": "Game Mode/Bot Match Button",
         "tutorialButton": "Game Mode/Tutorial Button",
         "casualSelectButton": "Casual Button", "rankedSelectButton": "Ranked Button",
         "casualTextGlow": "Casual Button/Text Glow", "casualEyesGlow": "Casual Button/Eyes Glow",
         "rankedTextGlow": "Ranked Button/Text Glow", "rankedEyesGlow": "Ranked Button/Eyes Glow",
         "canvasGroupGameMode": "Game Mode",
         "labelRanked": "Ranked Button/Label", "labelCasual": "Casual Button/Label",
         "labelHeaderMultiplayer": "Game Mode/Multiplayer Button/Header",
         "labelSubHeaderMultiplayer": "Game Mode/Multiplayer Button/Sub Header",
         "labelHeaderBot": "Game Mode/Bot Match Button/Header",
         "labelSubHeaderBot": "Game Mode/Bot Match Button/Sub Header",
         "labelHeaderTutorial": "Game Mode/Tutorial Button/Header",
         "labelSubHeaderTutorial": "Game Mode/Tutorial Button/Sub Header",
         "labelErrorMessage": "Error Message",
         "playButtonController": "Play Button",
         "lobbyHolder": "Lobby", "lobbyUsersHolder": "Lobby/Users", "lobbyUserTemplate": "Lobby/Seat Template",
         "lobbyCodeLabel": "Lobby/Code/Label", "lobbyLeaveButton": "Lobby/Leave Button",
         "lobbyCodeCopyButton": "Lobby/Code", "modalBackground": "Panel"}], children=[
        panel("Panel", PANEL),
        label("Title", "PLAY", [0, h / 2 - 60], [600, 80], font=52, color=TITLE),
        tier("Casual Button", tx - 160, ["Text Glow", "Eyes Glow"]),
        tier("Ranked Button", tx + 160, ["Text Glow", "Eyes Glow"]),
        node("Game Mode", [0, 0], [w, h], [{"type": "CanvasGroup"}], [mp, bot, tut]),
        label("Error Message", "", [modes_x, play_pos[1] + 100 if landscape else -440], [700, 50], color=[1, 0.45, 0.4, 1], active=False),
        play_button("Play Button", play_pos, [420, 130]),
        lobby,
    ])


def lobby(landscape):
    suffix = "Landscape" if landscape else "Portrait"
    w, h = (1000, 700) if landscape else (1000, 1000)
    return node("Lobby " + suffix, size=[w, h], components=[
        {"type": "Lobby_Modal", "contentFormat": fmt(landscape), "lobbyCode": "Join/Code Field",
         "errorLabel": "Error", "insertLabel": "Join/Insert Label", "createButton": "Main/Create Button",
         "joinButton": "Main/Join Button", "okButton": "Join/Ok Button", "mainHolder": "Main",
         "joinHolder": "Join"}], children=[
        panel("Panel", PANEL),
        label("Title", "PARTY", [0, h / 2 - 70], [600, 80], font=52, color=TITLE),
        node("Main", rect={"stretch": True}, children=[
            main_button("Main/Create Button", [0, 70], [420, 110]),
            main_button("Main/Join Button", [0, -80], [420, 110]),
        ]),
        node("Join", rect={"stretch": True}, active=False, children=[
            label("Insert Label", "", [0, 110], [800, 60], font=34),
            input_field("Join/Code Field", [0, 0], [520, 100], "Code"),
            main_button("Join/Ok Button", [0, -150], [320, 100]),
        ]),
        label("Error", "", [0, -h / 2 + 60], [900, 50], color=[1, 0.45, 0.4, 1]),
    ])


def tutorial_selector(landscape):
    suffix = "Landscape" if landscape else "Portrait"
    w, h = (1300, 640) if landscape else (960, 1000)
    gap = 320 if landscape else 0
    ys = (-60, -60) if landscape else (60, -200)
    return node("TutorialSelection " + suffix, size=[w, h], components=[
        {"type": "TutorialSelection_Modal", "contentFormat": fmt(landscape), "closeOnBackgroundClick": False,
         "buttonNewbie": "Newbie Button", "buttonExpert": "Expert Button", "labelNewbie": "Newbie Button/Label",
         "labelExpert": "Expert Button/Label", "headerLabel": "Header"}], children=[
        panel("Panel", PANEL),
        label("Header", "", [0, h / 2 - 110], [w - 100, 120], font=48, color=TITLE),
        click_button("Newbie Button", "", [-gap, ys[0]], [560, 200], color=PLAY, font=34),
        click_button("Expert Button", "", [gap, ys[1]], [560, 200], font=34),
    ])


def write(folder, name, tree):
    path = os.path.join(ROOT, folder, name + ".json")
    with open(path, "w") as f:
        json.dump(tree, f, indent=2)
        f.write("\n")


def main():
    for landscape in (True, False):
        s = "landscape" if landscape else "portrait"
        write("pages", "connecting_" + s, connecting(landscape))
        write("pages", "createuser_" + s, create_user(landscape))
        write("pages", "authchangename_" + s, change_name(landscape))
        write("pages", "main_" + s, main_page(landscape))
        write("modals", "play_game_" + s, play_game(landscape))
        write("modals", "lobby_" + s, lobby(landscape))
        write("modals", "tutorial_selector_" + s, tutorial_selector(landscape))


if __name__ == "__main__":
    main()
