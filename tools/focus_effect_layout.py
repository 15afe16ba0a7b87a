"""The tutorial's focus highlight as layout blocks: the pooled prompt (content/ui/pool/focus_effect.json,
rings over a point of the battlefield) and the frame a widget owns over itself (shop slots and buttons,
the shop button, bench slots). Paths in a widget's block start at the page's root, as its fields do."""

GOLD = [1, 0.84, 0.3]


def _rect(**r):
    return r


def _image(color, sprite, sliced=False):
    c = {"type": "Image", "color": color, "sprite": sprite, "raycastTarget": False}
    if sliced:
        c["imageType"] = "Sliced"
    return c


def _stretch(margin=0):
    if not margin:
        return {"stretch": True}
    return {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5], "anchoredPosition": [0, 0],
            "sizeDelta": [2 * margin, 2 * margin]}


def widget_focus(path, name="Focus"):
    """A hidden frame over its parent widget: it pulses when the tutorial points at the widget.
    It never takes a tap, so the widget beneath keeps its clicks."""
    p = path + "/" + name
    return {
        "name": name, "active": False, "rect": _stretch(),
        "components": [
            {"type": "PageElement_FocusEffect", "innerCircle": p + "/Inner", "outerRing": p + "/Outer",
             "canvasGroup": p, "promptEffectCanvas": p + "/Pulse", "glowEffect": p + "/Glow"},
            {"type": "CanvasGroup", "alpha": 0, "interactable": False, "blocksRaycasts": False},
        ],
        "children": [
            {"name": "Glow", "active": False, "rect": _stretch(10),
             "components": [_image(GOLD + [0.35], "ui/focus_frame", True)]},
            {"name": "Pulse", "rect": _stretch(), "components": [{"type": "CanvasGroup", "alpha": 0}],
             "children": [{"name": "Halo", "rect": _stretch(),
                           "components": [{"type": "Image", "color": [1, 0.95, 0.7, 0.22], "raycastTarget": False}]}]},
            {"name": "Outer", "rect": _stretch(8), "components": [_image(GOLD + [0.75], "ui/focus_frame", True)]},
            {"name": "Inner", "rect": _stretch(2), "components": [_image([1, 0.95, 0.65, 1], "ui/focus_frame", True)]},
        ],
    }
