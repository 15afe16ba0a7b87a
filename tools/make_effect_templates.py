#!/usr/bin/env python3
"""Writes the placeholder effect templates (content/effects/generated/*.json), one for every
effect type of the address table, and their catalogue entries under the label "VFX"; also
writes the general effect configuration (content/effects/general_effect_config.json).

Each template is a VFX_ParticleSystem at the root with a "Main" particle system and a small
marker mesh. The family (fire, frost, poison, holy, shadow, arcane, physical, stun) picks the
colour and the particle shape; the role (projectile, aura, burst, ground, stun) picks the
marker mesh, whether the effect loops and how long it plays.

    python3 tools/make_effect_templates.py   (from the repository root)
"""
import json
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BOARD_LAYER = 9


def read_table():
    header = open(os.path.join(ROOT, "game/helpers/address_config.h")).read()
    names = re.findall(r"^\s+([A-Z_0-9]+) = (\d+),", header, re.M)
    source = open(os.path.join(ROOT, "game/helpers/address_config.cpp")).read()
    table = source[source.index("kAddresses = {"):source.index("};", source.index("kAddresses = {"))]
    addresses = re.findall(r'"(VFX/[^"]*)"', table)
    types = [(n, int(v)) for n, v in names if int(v) > 0]
    assert len(types) == len(addresses), (len(types), len(addresses))
    return [(n, v, a) for (n, v), a in zip(types, addresses)]


FAMILIES = [
    ("stun", ["GENERAL_STUN"], [1.0, 0.9, 0.15], "Sphere"),
    ("fire", ["FIRE", "ANVIL", "VOLCANO", "EMBER", "CINDER", "RAGE", "EXPLOSION", "ENRAGE", "WHIRLWIND"],
     [1.0, 0.42, 0.08], "Cone"),
    ("frost", ["COLD", "CHRON", "TIDS", "DEPTH", "WAVEBINDER", "MAELSTROM", "TEMPEST", "SPIRITWARD"],
     [0.45, 0.8, 1.0], "Sphere"),
    ("poison", ["POISON", "PESTILENCE", "VIRULENT", "FUMES", "DISEASE", "DRAIN", "DEVOLVE", "SCURRY",
                "MUTATION", "HEXDRAUGHT", "FOG", "SNARLVINE", "RESILIENT", "DEBUFF_ATTACK_SPEED"],
     [0.35, 0.95, 0.2], "Sphere"),
    ("holy", ["HEAL", "REVIVE", "LIGHT", "BLESS", "VITALITY", "LEVEL_UP", "VICTORY", "HALVAREN", "GLORY",
              "ERAGUARD", "RELEASE_SPIRITS"], [1.0, 0.85, 0.55], "Cone"),
    ("shadow", ["SHADOW", "DEATH", "SOULS", "ABYSS", "DAEMON", "WRAITH", "SANGUIR", "PUCKISH", "INFILTRATOR",
                "DEFEATED", "VENGANCE", "BOUNTY"], [0.6, 0.2, 0.85], "Sphere"),
    ("arcane", ["MAGIC", "ORB", "WARP", "ASTRAL", "COSMIC", "STAFF", "MASKS", "ZAPWRIGHT", "WATCHFUL",
                "SHIELD", "ATTACK_UP_BUFF_BLUE", "DESCEND", "GRIP", "MYSTIC"], [0.3, 0.45, 1.0], "Sphere"),
    ("physical", [""], [0.75, 0.68, 0.58], "Point"),
]

PROJECTILES = ["ARROW", "BULLET", "PROJECTILE", "ORB", "SHOOT", "BOUNTY_HEAD", "CHAIN"]
GROUND = ["PLACEMENT", "GROUND", "STOMP", "QUAKE", "PILE", "FOG", "PESTILENCE", "CALL"]
BURSTS = ["HEAL", "INSTANT", "DEATH", "VICTORY", "LEVEL_UP", "EXPLOSION", "HIT", "FIRE_EFFECT", "GUNFIRE", "CLEAVE",
          "BLOW", "SHOCKWAVE", "REVIVE", "DENIED", "END", "ORDRUGG", "SPAWN", "GATE"]


def has(name, key):
    """Whether `key` is one or more whole words of the type name (words joined by "_")."""
    return key == "" or ("_" + name + "_").find("_" + key + "_") >= 0 or (len(key) > 4 and key in name)


def family_of(name):
    for family, keys, color, shape in FAMILIES:
        if any(has(name, k) for k in keys):
            return family, color, shape
    raise AssertionError(name)


def role_of(name):
    if name == "GENERAL_STUN":
        return "stun"
    if any(has(name, k) for k in PROJECTILES):
        return "projectile"
    if any(has(name, k) for k in GROUND):
        return "ground"
    if any(has(name, k) for k in BURSTS):
        return "burst"
    return "aura"


def marker(name, role, color):
    """The mesh that gives each role its silhouette."""
    flat = {"name": "VFX Marker", "shader": "Unlit/Color"}
    if role == "stun":
        # A halo of three small stars circling above the head.
        return [{"name": f"Star {i}", "layer": BOARD_LAYER, "position": [0.28 * dx, 1.55, 0.28 * dz],
                 "scale": [0.12, 0.12, 0.12],
                 "components": [{"type": "MeshRenderer", "primitive": "Sphere", "color": color, "material": flat}]}
                for i, (dx, dz) in enumerate([(1, 0), (-0.5, 0.87), (-0.5, -0.87)])] + [
            {"name": "Halo", "layer": BOARD_LAYER, "position": [0, 1.55, 0], "scale": [0.55, 0.02, 0.55],
             "components": [{"type": "MeshRenderer", "primitive": "Cylinder", "color": color, "material": flat}]}]
    if role == "projectile" and has(name, "ARROW"):
        # A shaft along the forward axis with a bright head: the arrow shows where it points.
        return [{"name": "Shaft", "layer": BOARD_LAYER, "scale": [0.04, 0.04, 0.5],
                 "components": [{"type": "MeshRenderer", "primitive": "Cube", "color": color, "material": flat}]},
                {"name": "Head", "layer": BOARD_LAYER, "position": [0, 0, 0.27], "scale": [0.09, 0.09, 0.09],
                 "components": [{"type": "MeshRenderer", "primitive": "Sphere", "color": [1.0, 1.0, 1.0],
                                 "material": flat}]}]
    if role == "projectile":
        return [{"name": "Core", "layer": BOARD_LAYER, "scale": [0.16, 0.16, 0.16],
                 "components": [{"type": "MeshRenderer", "primitive": "Sphere", "color": color, "material": flat}]}]
    if role == "ground":
        return [{"name": "Disc", "layer": BOARD_LAYER, "position": [0, 0.02, 0], "scale": [0.7, 0.01, 0.7],
                 "components": [{"type": "MeshRenderer", "primitive": "Cylinder", "color": color, "material": flat}]}]
    if role == "burst":
        return [{"name": "Flash", "layer": BOARD_LAYER, "position": [0, 0.6, 0], "scale": [0.2, 0.2, 0.2],
                 "components": [{"type": "MeshRenderer", "primitive": "Cube", "color": color, "material": flat}]}]
    return [{"name": "Ring", "layer": BOARD_LAYER, "position": [0, 0.05, 0], "scale": [0.8, 0.015, 0.8],
             "components": [{"type": "MeshRenderer", "primitive": "Cylinder", "color": color, "material": flat}]}]


def ripple(name, color):
    """The board placement's ground ripple: a disc whose material value runs once."""
    return {
        "name": name, "layer": BOARD_LAYER,
        "components": [{"type": "VFX_AnimateMaterialFloatValue", "objectRenderer": "Disc",
                        "shaderProperty": "_AnimationSlider", "fromValue": 0, "toValue": 1,
                        "animationDuration": 0.6, "scaleDefault": 1.0}],
        "children": [{"name": "Disc", "layer": BOARD_LAYER, "position": [0, 0.02, 0], "scale": [0.9, 0.01, 0.9],
                      "components": [{"type": "MeshRenderer", "primitive": "Cylinder", "color": color,
                                      "material": {"name": "VFX Ground Ripple", "shader": "Unlit/Color"}}]}],
    }


# Shots that end in a burst of their own when they hit.
IMPACTS = ["GENERAL_ZAPWRIGHT_ORB"]
# Effects that run until their controller stops them: the vine of the root-bind laser.
LOOPING = ["ULTIMATE_VELMOOR_HUNTER_SNARLVINE"]


def impact(name, color):
    """The end system of a shot with an impact burst: inactive until the hit."""
    if name not in IMPACTS:
        return []
    system = {"type": "ParticleSystem", "playOnAwake": False, "loop": False, "duration": 0.6,
              "startLifetime": 0.5, "startSpeed": 2.2, "startSize": 0.22, "startColor": color + [1.0],
              "endSizeFactor": 0.2, "rateOverTime": 0, "bursts": [{"time": 0, "count": 32}], "shape": "Sphere",
              "shapeRadius": 0.1, "simulationSpace": "Local", "maxParticles": 64,
              "material": {"name": "VFX Particles", "shader": "Particles/Additive"}}
    return [{"name": "End", "layer": BOARD_LAYER, "active": False, "components": [system]}]


def template(name, family, color, shape, role):
    # Buffs and debuffs play their clean-up time and fade: nothing lingers into the buy round.
    # A shot with an impact burst is not released on its hit: it ends by its clean-up. Shots
    # do not loop either: one whose target is gone ends by its own clean-up.
    looping = name == "GENERAL_FACTION_GNASHCROWN_SHADOW_STEP" or name in LOOPING
    clean_up = 3.0 if name in IMPACTS else {"stun": 2.0, "burst": 1.2, "ground": 1.5, "projectile": 4.0}.get(role, 5.0)
    rate = {"projectile": 30, "burst": 0, "stun": 12, "ground": 20}.get(role, 8)
    system = {"type": "ParticleSystem", "playOnAwake": False, "loop": True, "duration": clean_up,
              "startLifetime": 0.6 if role == "projectile" else 1.0,
              "startSpeed": 0.3 if role == "projectile" else (1.6 if role == "burst" else 0.7),
              "startSize": 0.14 if role == "projectile" else 0.3, "startColor": color + [1.0],
              "endSizeFactor": 0.4, "rateOverTime": rate, "shape": shape, "shapeRadius": 0.3,
              "simulationSpace": "Local", "maxParticles": 64,
              "material": {"name": "VFX Particles", "shader": "Particles/Additive"}}
    if role == "burst":
        system["bursts"] = [{"time": 0, "count": 24}]
    main_position = {"stun": [0, 1.55, 0], "projectile": [0, 0, 0], "ground": [0, 0.05, 0]}.get(role, [0, 0.4, 0])
    return {
        "name": name, "layer": BOARD_LAYER,
        "components": [dict({"type": "VFX_ParticleSystem", "mainParticleSystem": "Main", "isLoopingEffect": looping,
                             "cleanUpTime": clean_up, "particleFadeoutTimer": 1.0, "scaleDefault": 1.0},
                            **({"endParticleSystem": "End"} if name in IMPACTS else {}))],
        "children": [{"name": "Main", "layer": BOARD_LAYER, "position": main_position, "components": [system]}]
                    + marker(name, role, color) + impact(name, color),
    }


def mesh(name, primitive, color, position, scale, active=True):
    node = {"name": name, "layer": BOARD_LAYER, "position": position, "scale": scale,
            "components": [{"type": "MeshRenderer", "primitive": primitive, "color": color,
                            "material": {"name": "VFX Marker", "shader": "Unlit/Color"}}]}
    if not active:
        node["active"] = False
    return node


def burst_system(color, count, position, active=True, speed=1.2, size=0.22):
    node = {"name": "", "layer": BOARD_LAYER, "position": position,
            "components": [{"type": "ParticleSystem", "playOnAwake": False, "loop": False, "duration": 1.0,
                            "startLifetime": 0.8, "startSpeed": speed, "startSize": size,
                            "startColor": color + [1.0], "endSizeFactor": 0.3, "rateOverTime": 0,
                            "bursts": [{"time": 0, "count": count}], "shape": "Sphere", "shapeRadius": 0.2,
                            "simulationSpace": "Local", "maxParticles": 64,
                            "material": {"name": "VFX Particles", "shader": "Particles/Additive"}}]}
    if not active:
        node["active"] = False
    return node


def with_parts(name, made, color):
    """The parts the composite controllers show: an end system, a frog, arrows, coins, horrors."""
    root = made["components"][0]
    if name == "ULTIMATE_KESTRANE_WATCHFUL_GUARDIAN":
        end = burst_system([1.0, 1.0, 1.0], 32, [0, 0.6, 0])
        end["name"] = "End"
        made["children"].append(end)
        root["endParticleSystem"] = "End"
    elif name == "PASSIVE_ASHWROUGHT_BEZERKER_DEAD_BUT_NO_DEFEATED":
        # The closing burst as the unit falls.
        end = burst_system([1.0, 0.55, 0.2], 40, [0, 0.8, 0], active=False, speed=2.0)
        end["name"] = "End"
        made["children"].append(end)
        root["endParticleSystem"] = "End"
    elif name == "ULTIMATE_VENTRIX_TEMPEST_PROJECTILE":
        # The tempest flies with its main system: the marker rides on it.
        main = made["children"][0]
        main["position"] = [0, 0.6, 0]
        main["children"] = [mesh("Core", "Sphere", color, [0, 0, 0], [0.35, 0.35, 0.35])]
        made["children"] = [main]
        main["components"].append({"type": "MoveForwardForever", "startDelay": 0.1, "movementSpeed": 3.0})
        root["cleanUpTime"] = 2.0
    elif name == "ULTIMATE_VELMOOR_HUNTER_SNARLVINE":
        # A vine line between the two bound units, a marker at each end.
        main = made["children"][0]
        main["components"].append({"type": "LineRenderer", "startWidth": 0.12, "endWidth": 0.12,
                                   "useWorldSpace": True, "positions": [[0, 0.3, 0], [0, 0.3, 0]],
                                   "enabled": False, "startColor": [0.35, 0.95, 0.2, 1.0],
                                   "endColor": [0.6, 1.0, 0.3, 1.0],
                                   "material": {"name": "VFX Snarlvine", "shader": "Unlit/Color"}})
        made["children"] = [main]
        for part, ps_color in (("End", [0.5, 1.0, 0.3]), ("Loop", [0.3, 0.8, 0.15])):
            marker_node = {"name": part, "layer": BOARD_LAYER, "position": [0, 0.2, 0], "components": [
                {"type": "ParticleSystem", "playOnAwake": False, "loop": True, "duration": 1.0, "startLifetime": 0.7,
                 "startSpeed": 0.5, "startSize": 0.22, "startColor": ps_color + [1.0], "endSizeFactor": 0.3,
                 "rateOverTime": 18, "shape": "Sphere", "shapeRadius": 0.2, "simulationSpace": "Local",
                 "maxParticles": 48, "material": {"name": "VFX Particles", "shader": "Particles/Additive"}}],
                "children": [mesh("Knot", "Sphere", ps_color, [0, 0, 0], [0.18, 0.18, 0.18])]}
            made["children"].append(marker_node)
        root["endParticleSystem"] = "End"
        root["loopParticleSystem"] = "Loop"
    elif name == "ULTIMATE_ORLUM_RUNEMASTER_VOLCANOS_CALL":
        # The pile rises along its node's z, turned to point up.
        pile = {"name": "Lava Pile", "layer": BOARD_LAYER, "rotation": [-90, 0, 0], "components": [
            {"type": "LavaPileVFXBehaviour", "meshRenderer": "Lava Pile/Mound", "timeUntilFadingAway": 2.0,
             "materialOpacityPropertyName": "_Opacity"}],
                "children": [mesh("Mound", "Sphere", [1.0, 0.35, 0.05], [0, 0, 0], [0.9, 0.9, 0.5])]}
        made["children"].append(pile)
    elif name == "ULTIMATE_NEREVAI_WAVEBINDER_CRUSHING_DEPTH":
        disc = mesh("Disc", "Cylinder", [0.3, 0.6, 1.0], [0, 0, 0], [1.4, 0.02, 0.9])
        disc["components"].append({"type": "SimpleRotateForeverY", "rotationSpeed": 6})
        made["children"].append({"name": "Whirlpool", "layer": BOARD_LAYER, "position": [0, 0.03, 0],
                                 "children": [disc]})
        made["components"].append({"type": "WhirlpoolVFXBehaviour", "whirlpoolModel": "Whirlpool",
                                   "timeUntilFadingAway": 4.0})
    elif name == "ULTIMATE_ROTCANTOR_PESTILENCE":
        maggot = mesh("Maggot", "Capsule", [0.85, 0.9, 0.6], [0, 0.25, 0], [0.2, 0.12, 0.35])
        splat = mesh("Splat", "Cylinder", [0.45, 0.7, 0.15], [0, 0.02, 0], [0.8, 0.01, 0.8], active=False)
        made["children"] += [maggot, splat]
        made["components"].append({"type": "Animator", "controller": {
            "name": "Maggot", "clips": [{"name": "FALL", "length": 1.0, "loop": True},
                                        {"name": "LAND", "length": 0.5, "loop": False}],
            "parameters": [{"name": "landing", "type": "Trigger"}, {"name": "reset", "type": "Trigger"}],
            "layers": [{"name": "Base Layer", "default": "FALL",
                        "states": [{"name": "FALL", "clip": "FALL"}, {"name": "LAND", "clip": "LAND"}]}]}})
        made["components"].append({"type": "MaggotVFXBehaviour", "timeUntilLanding": 1.0, "maggotVisual": "Maggot",
                                   "splatEffect": "Splat"})
    elif has(name, "BOUNTY_HEAD"):
        # A head big enough to follow in flight: a pale skull with two dark eyes.
        skull = mesh("Skull", "Sphere", [0.92, 0.88, 0.78], [0, 0, 0], [0.34, 0.3, 0.32])
        skull["children"] = [mesh(f"Eye {i}", "Sphere", [0.15, 0.05, 0.2], [0.22 * dx, 0.1, 0.42], [0.25, 0.25, 0.2])
                             for i, dx in enumerate([-1, 1])]
        made["children"] = [c for c in made["children"] if c["name"] != "Core"] + [skull]
    elif name == "ULTIMATE_AVIZOR_SHAMAN_BOON_OF_MUTATION":
        frog = mesh("Frog", "Sphere", [0.15, 0.55, 0.35], [0, 0.25, 0], [0.55, 0.35, 0.6], active=False)
        frog["children"] = [mesh(f"Eye {i}", "Sphere", [0.95, 0.9, 0.3], [0.25 * dx, 0.55, 0.35],
                                 [0.3, 0.45, 0.3]) for i, dx in enumerate([-1, 1])]
        frog["components"].append({"type": "Animator", "controller": {
            "name": "Frog", "clips": [{"name": "HOP", "length": 0.6, "loop": True}],
            "layers": [{"name": "Base Layer", "default": "HOP", "states": [{"name": "HOP", "clip": "HOP"}]}]}})
        made["children"].append(frog)
        made["components"].append({"type": "FrogMutation", "frogObj": "Frog", "frogAnimator": "Frog"})
    elif name == "PASSIVE_ULVASHI_REAVER_FLUID_FIRING_STYLE":
        arrows = [mesh(f"Arrow {i}", "Cube", color, [0.55 * dx, 0.9, 0.55 * dz], [0.06, 0.06, 0.4], active=False)
                  for i, (dx, dz) in enumerate([(0, 1), (1, 0), (0, -1), (-1, 0)])]
        made["children"] += arrows
        made["components"].append({"type": "FluidFiringStyleArrows", "arrows": [a["name"] for a in arrows]})
    elif name == "PASSIVE_AEROLANT_GLORY_SEEKER":
        coins = []
        for i, dx in enumerate([-0.45, 0, 0.45]):
            # A slow sparkle that stays by its coin.
            coin = burst_system([1.0, 0.8, 0.1], 4, [dx, 1.7, 0], active=False, speed=0.15, size=0.1)
            coin["name"] = f"Coin {i}"
            coin["children"] = [mesh("Face", "Cylinder", [1.0, 0.8, 0.1], [0, 0, 0], [0.22, 0.02, 0.22])]
            coin["children"][0]["rotation"] = [90, 0, 0]
            coins.append(coin)
        made["children"] += coins
        made["components"].append({"type": "Coins", "coinsVFXs": [c["name"] for c in coins]})
    elif name == "PASSIVE_PETTY_VENGANCE":
        horrors = []
        for i, (dx, dz) in enumerate([(1, 0), (0, 1), (-1, 0), (0, -1)]):
            horror = mesh(f"Horror {i + 1}", "Capsule", color, [0.4 * dx, 0.2, 0.4 * dz], [0.15, 0.2, 0.15])
            horror["components"].append({"type": "Animator", "controller": {
                "name": "Horror", "clips": [{"name": "IDLE", "length": 1.0, "loop": True},
                                            {"name": "RUN", "length": 0.5, "loop": True}],
                "layers": [{"name": "Base Layer", "default": "IDLE",
                            "states": [{"name": "IDLE", "clip": "IDLE"}, {"name": "RUN", "clip": "RUN"}]}]}})
            horrors.append(horror)
        made["children"] += horrors
        made["components"].append(dict({"type": "PettyParticles"},
                                        **{f"horror{i + 1}": h["name"] for i, h in enumerate(horrors)}))
    return made


# Configured general effect controllers: (field, controller, key, effect, on death, on stop, stun).
ATTACHED = [
    ("attackSpeedDebuffEffect", "Attack_Speed_Debuff_EffectController", "GENERAL_DEBUFF_ATTACK_SPEED", "stop", "stop"),
    ("attackUpBuffEffect", "Attack_Up_EffectController", "GENERAL_ATTACK_UP_BUFF_BLUE", "stop", "stop"),
    ("blessingOfTheForestEffect", "BlessingOfTheForest_EffectController", "ULTIMATE_ROOTSPECTRE_BLESSING_OF_THE_FOREST", "stop", "stop"),
    ("sanguirStareEffect", "Sanguir_Stare_EffectController", "PASSIVE_SANGUIR_MEDUSA_SANGUIR_STARE", "nothing", "nothing"),
    ("cosmicHeraldDeniedEffect", "Cosmic_Herald_Denied_EffectController", "PASSIVE_ASTROMANE_COSMIC_HERALD_DENIED", "stop", "stop"),
    ("crushingGripDebuffEffect", "CrushingGrip_Debuff_EffectController", "ULTIMATE_FIEND_OF_VESSALINE_CRUSHING_GRIP", "stop", "stop"),
    ("devolveEffect", "Devolve_Debuff_EffectController", "PASSIVE_HERDCALLER_SHAMAN_DEVOLVE", "stop", "stop"),
    ("healEffect", "Heal_EffectController", "GENERAL_HEAL", "stop", "stop"),
    ("halvarenSynergyReviveEffect", "Halvaren_Synergy_Revive_EffectController", "GENERAL_SYNERGY_HALVAREN_REVIVE", "nothing", "stop"),
    ("ordruggTraitEffect", "Ordrugg_Explosion_EffectController", "GENERAL_FACTION_ORDRUGG_VRASMOTH", "nothing", "stop"),
    ("levelUpEffect", "LevelUp_EffectController", "GENERAL_LEVEL_UP", "nothing", "stop"),
    ("masterSkiesBulletEffect", "MasterOfTheSkies_Bullet_EffectController", "ULTIMATE_AEROLANT_ADMIRAL_MASTER_OF_THE_SKIES_BULLET", "nothing", "nothing"),
    ("protectingLightBuffEffect", "ProtectingLight_Buff_EffectController", "ULTIMATE_LORDBASTIVAR_PROTECTING_LIGHT_SHIELD", "stop", "stop"),
    ("rageOfDraggothEffect", "RageOfDraggoth_Buff_EffectController", "ULTIMATE_GOREBANNER_RAGE_OF_DRAGGOTH", "stop", "stop"),
    ("rapidFuryEffect", "RapidFury_EffectController", "PASSIVE_GNAWBRUTE_RAPID_FURY", "stop", "stop"),
    ("seekerOfSoulsEffect", "SeekerOfSouls_Debuff_EffectController", "ULTIMATE_NEREVAI_FATEWATCHER_SEEKER_OF_SOULS", "stop", "stop"),
    ("staffOfMasksDebuffEffect", "StaffOfMasks_Debuff_EffectController", "ULTIMATE_STAFF_OF_MASKS_GROUND", "stop", "stop"),
    ("stampedeBuffEffect", "Stampede_Buff_EffectController", "GENERAL_ATTACK_BUFF_UP", "stop", "stop"),
    ("stunEffect", "Stun_EffectController", "GENERAL_STUN", "stop", "stop"),
    ("scurrywaveEffect", "Scurrywave_Debuff_EffectController", "ULTIMATE_ASHPROPHET_SCURRYWAVE_DEBUFF", "stop", "stop"),
    ("hexdraughtDrainEffect", "Hexdraught_Drain_EffectController", "ULTIMATE_HEXDRAUGHT_DRAIN", "stop", "stop"),
    # Configured, reached by no effect name of the server.
    ("healInstant", "HealInstant_EffectController", "GENERAL_HEAL_INSTANT", "nothing", "stop"),
    ("victoryStandardEffect", "Victory_Standard_EffectController", "GENERAL_STANDARD_VICTORY", "nothing", "stop"),
    ("deathEffectAlly", "Death_Effect_Ally_EffectController", "GENERAL_DEATH_ALLY", "nothing", "stop"),
    ("deathEffectEnemy", "Death_Effect_Enemy_EffectController", "GENERAL_DEATH_ENEMY", "nothing", "stop"),
    ("enrageEffect", "Enrage_EffectController", "GENERAL_ENRAGE", "stop", "stop"),
    ("poisonDebuffEffect", "Poison_Debuff_EffectController", "GENERAL_POISON", "stop", "stop"),
    ("fireDebuffEffect", "Fire_Debuff_EffectController", "GENERAL_FIRE", "stop", "stop"),
    ("reviveEffect", "Revive_EffectController", "GENERAL_REVIVE", "nothing", "stop"),
    ("cleaveAttackEffect", "Cleave_Shot_EffectController", "GENERAL_CLEAVE", "stop", "stop"),
    ("victoryDragonEffect", "Victory_Dragon_EffectController", "GENERAL_VICTORY_DRAGONS", "nothing", "stop"),
    ("victoryFireworkEffect", "Victory_Fireworks_EffectController", "GENERAL_VICTORY_FIREWORKS", "nothing", "stop"),
    ("victoryStarsEffect", "Victory_Stars_EffectController", "GENERAL_VICTORY_STARS", "nothing", "stop"),
    ("boardPlacerGroundEffect", "BoardPlacerGroundFX_EffectController", "GENERAL_BOARD_PLACEMENT_GROUND_QUAKE", "nothing", "stop"),
]
PLACED = ["boardPlacerGroundEffect"]
# Controllers with a behaviour of their own: (field, controller, kind, key = effect, follow-up effect).
OWN_KINDS = [
    ("blessedVitalityBuffEffect", "BlessedVitality_Buff_EffectController", "buffWithEndEffect",
     "ULTIMATE_FESTERKIN_SORCERER_BLESSED_VITALITY_BUFF", "ULTIMATE_FESTERKIN_SORCERER_BLESSED_VITALITY_BUFF_END"),
    ("gleamplumeDebuffEffect", "Gleamplume_Debuff_EffectController", "fadeToEndSystem",
     "ULTIMATE_KESTRANE_WATCHFUL_GUARDIAN", None),
    ("boonOfMutationEffect", "BoonOfMutation_Debuff_EffectController", "modelSwap",
     "ULTIMATE_AVIZOR_SHAMAN_BOON_OF_MUTATION", None),
    ("gnashcrownTraitEffect", "Gnashcrown_ShadowStep_EffectController", "hideMeshes",
     "GENERAL_FACTION_GNASHCROWN_SHADOW_STEP", None),
    ("fieryAnvilEffect", "FieryAnvil_EffectController", "chained",
     "PASSIVE_FORGEBRUTE_FIERY_ANVIL_BLOOD", "PASSIVE_FORGEBRUTE_FIERY_ANVIL_BLOOD_GROUND"),
    ("fluidFiringStyleEffect", "FluidFiringStyle_EffectController", "arrowsByTargetCount",
     "PASSIVE_ULVASHI_REAVER_FLUID_FIRING_STYLE", None),
    ("glorySeekerEffect", "Glory_Seeler_EffectController", "coinsByLevel", "PASSIVE_AEROLANT_GLORY_SEEKER", None),
    ("pettyVengeanceEffect", "Petty_Vengeance_EffectController", "horrors", "PASSIVE_PETTY_VENGANCE", None),
]
# Held without a key, playing nothing.
EMPTY = [
    ("winStreakEffect", "Streak_Win_EffectController"),
    ("diseaseOfMirthDebuffEffect", "DiseaseOfMirth_Debuff_EffectController"),
    ("sevrokkStrikesDebuffEffect", "Sevrokk_Strikes_Debuff_EffectController"),
]


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def main():
    entries = []
    for name, value, address in read_table():
        family, color, shape = family_of(name)
        role = role_of(name)
        file = f"effects/generated/vfx_{value:03d}.json"
        made = ripple(name, color) if name == "GENERAL_BOARD_PLACEMENT_GROUND_QUAKE" else \
            with_parts(name, template(name, family, color, shape, role), color)
        write(os.path.join(ROOT, "content", file), made)
        entries.append({"address": address, "file": file, "labels": ["VFX"]})
    controllers = []
    for field, controller, key, death, stop in ATTACHED:
        kind = "placed" if field in PLACED else "attached"
        entry = {"field": field, "controller": controller, "kind": kind, "key": key, "effect": key,
                 "onUnitDeath": death, "onStop": stop}
        if key == "GENERAL_STUN":
            entry["stunAnimation"] = True
        controllers.append(entry)
    for field, controller, kind, key, follow_up in OWN_KINDS:
        entry = {"field": field, "controller": controller, "kind": kind, "key": key, "effect": key}
        if follow_up:
            entry["followUpEffect"] = follow_up
        controllers.append(entry)
    for field, controller in EMPTY:
        controllers.append({"field": field, "controller": controller, "kind": "none"})
    write(os.path.join(ROOT, "content/effects/general_effect_config.json"), {"controllers": controllers})
    entries.append({"address": "Effects/General Effect Config", "file": "effects/general_effect_config.json",
                    "kind": "asset"})

    catalogue_path = os.path.join(ROOT, "content/catalogue.json")
    catalogue = json.load(open(catalogue_path))
    kept = [e for e in catalogue["entries"]
            if not (e["address"].startswith("VFX/") or e["address"].startswith("Effects/"))]
    catalogue["entries"] = kept + entries
    text = '{\n  "entries": [\n' + ",\n".join("    " + json.dumps(e) for e in catalogue["entries"]) + "\n  ]\n}\n"
    open(catalogue_path, "w").write(text)
    print("wrote", len(entries) - 1, "effect templates")


if __name__ == "__main__":
    sys.exit(main())
