#!/usr/bin/env python3
"""Writes tools/test_server/testdata/demo.json, the bundled demo server's transcript:
the new device's start-up with the whole unit catalogue (every unit type, captain and
synergy the content knows), the account's REST answers (status with a rank change after a
match, captains, achievements and featuring that stick, the local fights of the tutorial
and the sandbox), a lobby, and a match route that plays whatever the player does.

    python3 tools/test_server/make_demo_transcript.py   (from the repository root)

Faction and class of each unit follow the placeholder models (tools/make_placeholder_models.py),
so a unit's colour and silhouette match what the catalogue says of it.
"""
import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools"))
import make_placeholder_models as models  # noqa: E402

OUT = os.path.join(ROOT, "tools/test_server/testdata/demo.json")

ALLIANCE = {"GRAVHORN": "chaos", "MORVESSA": "order", "CINDERVOLKS": "order", "MARAVESH_UNDERSAL": "order",
            "BRASSHOLTS": "order", "DRAGGOTH": "chaos", "VRASMOTH": "chaos", "ZOLCARI": "order", "KREVVIN": "chaos",
            "VESSALINE": "chaos", "HALVAREN_ETERNALS": "order", "FERROWYN": "order", "ULVEXIS": "chaos"}
FACTION_SYNERGY = {"HALVAREN_ETERNALS": "halvaren", "MARAVESH_UNDERSAL": "maravesh"}
CLASS_ALLIANCES = {"ASSASSIN": ["order", "chaos"], "HUNTER": ["order", "chaos"], "BERZERKER": ["chaos"],
                   "DEATH_WARDEN": ["chaos"], "FIGHTER": ["order"], "GENERAL": ["order"], "GUARD": ["order"],
                   "PRIEST": ["order"], "SHAMAN": ["chaos"], "SWARM": ["chaos"], "DRUMBELLOW": ["chaos"],
                   "WARLOCK": ["chaos"], "WIZARD": ["order"]}
RANGED = {"HUNTER": 3, "WIZARD": 3, "WARLOCK": 2, "PRIEST": 2, "SHAMAN": 2, "DRUMBELLOW": 2}
DAMAGE = {"HUNTER": "piercing", "WARLOCK": "acid", "PRIEST": "magical", "SHAMAN": "lightning"}
WIZARD_DAMAGE = ["fire", "ice", "lightning"]
BASE_HEALTH = {"GUARD": 700, "FIGHTER": 650, "BERZERKER": 620, "DEATH_WARDEN": 660, "GENERAL": 700,
               "ASSASSIN": 500, "SWARM": 450}
BASE_ARMOR = {"GUARD": 14, "FIGHTER": 9, "GENERAL": 10, "DEATH_WARDEN": 10, "BERZERKER": 5}
# Prices the older demo script used; the rest follow from the type number.
COSTS = {"PALLADINE": 1, "KESTRANE": 2, "MIRETHANE": 3, "AEGANT": 1, "VENTRIX": 2, "LORD_BASTIVAR": 5}

CAPTAINS = [  # type, name, content name of the placeholder model, starting unit
    ("ordrugg_one", "Ordrugg", "Ordrugg", "PALLADINE"),
    ("lord_vaelorin_on_skarreth", "Lord Vaelorin", "LordVaelorinSkarreth", "KESTRANE"),
    ("vaelorin_prime", "Vaelorin Prime", "VaelorinPrime", "AEGANT"),
    ("vethrisa", "Vethrisa", "Vethrisa", "VENTRIX"),
    ("syrrene_vexmire", "Syrrene Vexmire", "Syrrene", "MIRETHANE"),
    ("elowick", "Elowick", "Elowick", "PALLADINE"),
    ("gnashcrown", "Gnashcrown", "Gnashcrown", "KESTRANE"),
]


def units():
    out = []
    for i, (name, value) in enumerate(models.unit_types()):
        faction, cls = models.faction_and_class(i, name)
        cost = COSTS.get(name, 1 + (value * 7) % 5)
        grow = 1 + 0.15 * (cost - 1)
        health = round(BASE_HEALTH.get(cls, 480) * grow / 10) * 10
        armor = BASE_ARMOR.get(cls, 4)
        damage = round((70 if cls == "ASSASSIN" else 50 if cls in RANGED else 55) * grow)
        damage_type = WIZARD_DAMAGE[value % 3] if cls == "WIZARD" else DAMAGE.get(cls, "normal")
        out.append({
            "id": value, "name": name.replace("_", " ").title(), "alliance": ALLIANCE[faction],
            "faction": faction.lower(), "classes": [cls.lower()], "cost": cost,
            "health": [health, round(health * 1.8), round(health * 3.24)],
            "armor": [armor, armor * 2, armor * 4],
            "attackSpeed": 1.2 if cls == "ASSASSIN" else 0.9 if cls in RANGED else 1.0,
            "attackAnimApex": 0.5, "attackRange": RANGED.get(cls, 1),
            "attackDamage": [damage, damage * 2, damage * 4],
            "movementSpeed": 3.0 if cls == "ASSASSIN" else 2.5,
            "manaMax": 60 + 10 * ((value * 3) % 5), "damageType": damage_type,
        })
    return out


def synergies():
    out = []
    for faction in models.FACTIONS:
        kind = FACTION_SYNERGY.get(faction, faction.lower())
        tiers = [(2, 10), (4, 25), (6, 45)] if value_of(faction) % 2 else [(3, 15), (6, 35)]
        out.append({"type": kind, "faction": faction.lower(),
                    "tiers": [{"tier": n + 1, "amount": a, "effect": e} for n, (a, e) in enumerate(tiers)]})
    for cls in models.CLASSES:
        for alliance in CLASS_ALLIANCES[cls]:
            tiers = [(2, 15), (4, 35)] if cls not in ("GUARD", "GENERAL") else [(1, 10), (3, 30)]
            out.append({"type": alliance + "_" + cls.lower(), "classes": [cls.lower()],
                        "tiers": [{"tier": n + 1, "amount": a, "effect": e} for n, (a, e) in enumerate(tiers)]})
    return out


def value_of(faction):
    return models.FACTIONS.index(faction) + 1


def captains():
    types = dict(models.unit_types())
    out = []
    for kind, name, model, start in CAPTAINS:
        faction = models.CAPTAINS[model]
        out.append({"type": kind, "name": name, "health": 100, "gold": 3, "alliance": ALLIANCE[faction],
                    "faction": faction.lower(), "commander_id": types[start]})
    return out


def achievement(kind, value, goal, level, reached, most, points, when=None):
    a = {"type": kind, "current_value": value, "goal_value": goal, "current_level": level,
         "reached_level": reached, "max_level": most, "points": points}
    if when:
        a["reached_time"] = when
    return a


ACHIEVEMENTS = [
    achievement("big_spender", 50, 50, 3, 3, 3, 30, 1766900000),
    achievement("veteran", 40, 100, 2, 1, 3, 10, 1766800000),
    achievement("winning_spree", 2, 5, 1, 0, 3, 10),
    achievement("pyromancer", 0, 10, 1, 0, 3, 10),
    achievement("faction.krevvin.acc", 8, 8, 3, 3, 3, 30, 1766700000),
    achievement("class.hunter.all", 5, 20, 2, 1, 3, 10, 1766600000),
    achievement("loyal_player", 3, 7, 1, 0, 3, 10),
    achievement("filthy_rich", 0, 1, 1, 0, 1, 50),
]


def lobby_update(queued):
    return {"send": {"action": "lobby-update", "lobby": {
        "Id": "DEMO42", "mode": "casual", "IsQueued": queued,
        "Users": [{"Id": "demo-1", "Name": "Demo Player", "admin": True, "captainType": "ordrugg_one"}]}}}


def transcript():
    data = {"version": "1.0", "synergies": synergies(), "units": units(), "captains": captains()}
    achievements = {"achievements": ACHIEVEMENTS,
                    "featured": {"slot1": {k: ACHIEVEMENTS[0][k] for k in
                                           ("type", "current_value", "goal_value", "reached_level", "max_level")}}}
    after_match = {
        "rank": {"points": 45, "rank": 29},
        "unclaimed_achievements": [
            achievement("veteran", 41, 100, 2, 2, 3, 10, 1767000000),
            achievement("winning_spree", 3, 5, 1, 1, 3, 10, 1767000000),
        ],
    }
    # The player's achievement score: the levels reached so far, and after the match those
    # and the new ones (every reply's "user" carries it; the rewards dialog counts up to it).
    score = sum(a["points"] for a in ACHIEVEMENTS if a["reached_level"] > 0)
    score_after = score + sum(a["points"] for a in after_match["unclaimed_achievements"])
    http = [
        {"method": "GET", "path": "/generate_204", "status": 204, "body": ""},
        {"method": "POST", "path": "/api/public/get-units", "delay_ms": 1200, "json": {"data": data}},
        {"method": "POST", "path": "/api/auth/generate-token", "delay_ms": 700,
         "json": {"data": {"token": "demo-device-token"}}},
        {"method": "GET", "path": "/api/auth/connect", "query": {"token": "*"}, "delay_ms": 1300,
         "json": {"data": {"success": True, "user": {"id": "demo-1", "name": "Demo Player", "language": "en",
                                                      "rank": {"points": 0, "rank": 30}, "achievement_score": score}}}},
        {"method": "POST", "path": "/api/match/which-lobby",
         "json": {"data": {"domain": "${HOST}:${HTTPS_PORT}", "secure": False, "port": 1, "path": "/lobby/{0}",
                           "version": "1.0"}}},
        {"method": "POST", "path": "/api/achievement/get-achievements", "demo": "achievements",
         "json": {"data": achievements}},
        {"method": "POST", "path": "/api/featured/set-achievement", "demo": "set-featured", "json": {"data": {}}},
        # After a finished match once: the new rank and the achievements it completed.
        {"method": "POST", "path": "/api/user/get-status", "after_match": True,
         "json": {"data": after_match, "user": {"achievement_score": score_after}}},
        {"method": "POST", "path": "/api/user/get-status", "json": {"data": {}}},
        {"method": "POST", "path": "/api/user/get-captains", "json": {"data": {"captains": captains()}}},
        {"method": "POST", "path": "/api/tutorial/run-battle", "demo": "fight", "json": {"data": {}}},
        {"method": "POST", "path": "/api/test/run-matchup", "demo": "fight", "json": {"data": {}}},
        {"path": "/api/*", "json": {"data": {}}},
    ]
    ws = [
        {"path": "/lobby/*", "on": [
            {"match": {"cmd": "lobby-create"}, "reply": [lobby_update(False)]},
            {"match": {"cmd": "lobby-queue-stop"}, "reply": [lobby_update(False)]},
            {"match": {"cmd": "lobby-queue-start"}, "reply": [
                lobby_update(True),
                {"delay_ms": 2500, "send": {"action": "lobby-ready", "matchId": "demo-match",
                                            "server": {"domain": "${HOST}:${HTTPS_PORT}", "path": "/match/{0}",
                                                       "version": "1.0"}}}]}]},
        {"path": "/match/*", "demo": {"player_name": "Demo Player", "captain": "ordrugg_one", "players": 4,
                                      "rounds": 6, "bonus_after_round": 2, "first_buy_round_ms": 30000,
                                      "buy_round_ms": 20000, "pick_wait_ms": 20000, "pace_ms": 1000}},
    ]
    return {"http": http, "ws": ws}


def main():
    with open(OUT, "w") as f:
        json.dump(transcript(), f, indent=1)
        f.write("\n")
    print("wrote", os.path.relpath(OUT, ROOT))


if __name__ == "__main__":
    main()
