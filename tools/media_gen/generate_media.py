#!/usr/bin/env python3
"""Synthesises the client's placeholder sounds and start-up video with ffmpeg, and writes
the sound banks that name them. There are no recordings: every clip is a formula (tones,
sweeps, filtered noise, short chords) so each one is distinct and small.

Run once from the repository root when the list changes; the output is committed:
    tools/media_gen/generate_media.py            # content/soundbanks/, content/videos/
Needs: ffmpeg (Debian package "ffmpeg", with libvorbis and libvpx), fonts-dejavu-core.
"""
import json
import pathlib
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2] / "content"
SOUNDS = ROOT / "soundbanks" / "sounds"
VIDEOS = ROOT / "videos"
RATE = 22050
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"


def run(args):
    # Bit-exact output (fixed Ogg serial numbers, no encoder tags): the same script
    # writes the same files, so a rerun shows only real changes.
    *inputs, out = args
    subprocess.run(["ffmpeg", "-hide_banner", "-loglevel", "error", "-y", *inputs, "-fflags", "+bitexact",
                    "-flags:a", "+bitexact", "-flags:v", "+bitexact", out], check=True)


def encode(name, graph, seconds, rate=RATE, quality=1):
    """Renders a lavfi audio graph to sounds/<name>.ogg (mono Vorbis). Short Ogg pages: a
    clip that fits in one page has no granule before its last, and decoders then drop its
    first block."""
    out = SOUNDS / f"{name}.ogg"
    run(["-f", "lavfi", "-i", graph, "-t", f"{seconds}", "-ac", "1", "-ar", str(rate),
         "-c:a", "libvorbis", "-q:a", str(quality), "-page_duration", "10000", "-map_metadata", "-1", str(out)])
    return name


# --- building blocks (ffmpeg expressions over t)

def sweep(f0, f1, dur, decay, amp=0.6, wave="sin"):
    phase = f"2*PI*({f0}*t+({f1}-{f0})*t*t/(2*{dur}))"
    body = f"sin({phase})" if wave == "sin" else f"(2*gt(sin({phase}),0)-1)*0.5"
    return f"{amp}*{body}*exp(-{decay}*t)"


def notes(freqs, gap, decay, amp=0.35):
    """Notes one after another, each a decaying tone with a soft second partial."""
    parts = []
    for i, f in enumerate(freqs):
        d = i * gap
        parts.append(f"gte(t,{d})*{amp}*(sin(2*PI*{f}*(t-{d}))+0.3*sin(4*PI*{f}*(t-{d})))*exp(-{decay}*(t-{d}))")
    return "+".join(parts)


def tone_clip(name, expr, dur):
    return encode(name, f"aevalsrc='{expr}':s={RATE}:d={dur}", dur)


def noise_clip(name, dur, colour, low, high, decay, amp=0.9, attack=0.0):
    """Band-passed noise with an exponential fall (whooshes, hits, scrapes)."""
    env = f"{amp}*exp(-{decay}*t)" if attack <= 0 else f"{amp}*min(t/{attack},1)*exp(-{decay}*max(t-{attack},0))"
    graph = (f"anoisesrc=d={dur}:c={colour}:r={RATE}:a=0.8:s=7,highpass=f={low},lowpass=f={high},"
             f"volume='{env}':eval=frame")
    return encode(name, graph, dur)


def mix_clip(name, expr, dur, colour, low, high, decay, amp=0.5):
    """A tone over a noise burst (hits with a body, gunshots, magic)."""
    graph = (f"aevalsrc='{expr}':s={RATE}:d={dur}[a];"
             f"anoisesrc=d={dur}:c={colour}:r={RATE}:a=0.8:s=11,highpass=f={low},lowpass=f={high},"
             f"volume='{amp}*exp(-{decay}*t)':eval=frame[b];[a][b]amix=inputs=2:normalize=0")
    return encode(name, graph, dur)


def music_bed(name, root, seconds=8.0, beat=0.5):
    """A loop of whole periods: every frequency repeats a whole number of times in
    `seconds`, and the pulse divides it, so the end joins the start without a click."""
    chords = [(root, root * 5 / 4, root * 3 / 2), (root * 4 / 3, root * 5 / 3, root * 2),
              (root * 3 / 2, root * 15 / 8, root * 9 / 4), (root, root * 3 / 2, root * 2)]
    span = seconds / len(chords)
    parts = []
    for i, chord in enumerate(chords):
        window = f"between(t,{i * span},{(i + 1) * span - 1e-4})"
        for f in chord:
            f = round(f * seconds) / seconds  # whole periods per loop
            parts.append(f"{window}*0.12*sin(2*PI*{f}*t)")
    pulse = f"(0.55+0.45*exp(-6*mod(t,{beat})))"
    bass = f"0.18*sin(2*PI*{round(root / 2 * seconds) / seconds}*t)*exp(-4*mod(t,{beat * 2}))"
    # Soft edges at the chord changes.
    expr = f"({'+'.join(parts)})*{pulse}+{bass}"
    graph = f"aevalsrc='{expr}':s={RATE}:d={seconds},lowpass=f=3000"
    return encode(name, graph, seconds, quality=2)


def make_sounds():
    SOUNDS.mkdir(parents=True, exist_ok=True)
    s = {}
    # UI
    s["ui_click"] = tone_clip("ui_click", sweep(1800, 1200, 0.05, 90), 0.05)
    s["ui_confirm"] = tone_clip("ui_confirm", notes([880, 1318.5], 0.06, 18), 0.22)
    s["ui_cancel"] = tone_clip("ui_cancel", notes([659.3, 440], 0.07, 16), 0.24)
    s["ui_complete"] = tone_clip("ui_complete", notes([523.3, 659.3, 784, 1046.5], 0.08, 7), 0.7)
    s["ui_toggle"] = tone_clip("ui_toggle", sweep(900, 1400, 0.04, 70), 0.05)
    # Battle UI
    s["play_click"] = tone_clip("play_click", notes([392, 784], 0.05, 14, 0.45), 0.3)
    s["queue_tick"] = tone_clip("queue_tick", sweep(1200, 1100, 0.08, 40), 0.1)
    s["match_found"] = tone_clip("match_found", notes([587.3, 740, 880, 1174.7], 0.1, 5), 0.9)
    s["character_appear"] = noise_clip("character_appear", 0.45, "pink", 300, 5000, 4, attack=0.3)
    s["shop_open"] = noise_clip("shop_open", 0.3, "white", 800, 6000, 7, 0.6, attack=0.1)
    s["shop_close"] = noise_clip("shop_close", 0.25, "brown", 200, 2500, 9, attack=0.02)
    s["shop_lock"] = tone_clip("shop_lock", notes([300, 220], 0.05, 30, 0.5), 0.18)
    s["upgrade_possible"] = tone_clip("upgrade_possible", notes([1046.5, 1568], 0.07, 12), 0.3)
    s["coin"] = tone_clip("coin", notes([1975.5, 2637], 0.05, 14, 0.3), 0.3)
    s["reroll"] = mix_clip("reroll", sweep(300, 900, 0.3, 6, 0.3), 0.3, "white", 2000, 8000, 10, 0.25)
    s["army_size"] = tone_clip("army_size", notes([440, 554.4, 659.3], 0.06, 10), 0.35)
    s["drop_unit"] = mix_clip("drop_unit", sweep(160, 70, 0.2, 18, 0.7), 0.2, "brown", 60, 900, 25, 0.6)
    s["bench_unit"] = mix_clip("bench_unit", sweep(220, 120, 0.15, 25, 0.5), 0.15, "pink", 200, 2000, 30, 0.3)
    s["upgrade_unit"] = tone_clip("upgrade_unit", notes([523.3, 784, 1046.5, 1568], 0.06, 6), 0.7)
    s["sell_unit"] = tone_clip("sell_unit", notes([1568, 1046.5], 0.06, 12, 0.3), 0.3)
    s["synergy"] = tone_clip("synergy", notes([392, 493.9, 587.3, 784], 0.03, 4), 0.8)
    s["countdown"] = tone_clip("countdown", sweep(1000, 1000, 0.12, 25, 0.5, "square"), 0.15)
    s["battle_start"] = tone_clip("battle_start", sweep(220, 330, 0.8, 2.5, 0.4, "square"), 0.8)
    # Attacks
    s["swing_light"] = noise_clip("swing_light", 0.18, "white", 2000, 7000, 18, 0.6, attack=0.05)
    s["swing_normal"] = noise_clip("swing_normal", 0.25, "pink", 900, 5000, 12, attack=0.08)
    s["swing_heavy"] = noise_clip("swing_heavy", 0.4, "brown", 150, 2200, 7, attack=0.15)
    s["bow"] = mix_clip("bow", sweep(180, 150, 0.25, 12, 0.5), 0.25, "white", 3000, 9000, 20, 0.3)
    s["crossbow"] = mix_clip("crossbow", sweep(400, 250, 0.2, 20, 0.5), 0.2, "white", 1500, 8000, 28, 0.5)
    s["magic_fire"] = noise_clip("magic_fire", 0.5, "brown", 100, 3000, 4, attack=0.05)
    s["magic_ice"] = tone_clip("magic_ice", notes([2093, 2637, 3136], 0.03, 9, 0.25), 0.4)
    s["magic_water"] = mix_clip("magic_water", sweep(600, 200, 0.4, 6, 0.3), 0.4, "pink", 300, 2500, 6, 0.4)
    s["magic_nature"] = tone_clip("magic_nature", notes([392, 523.3, 659.3], 0.07, 6, 0.3), 0.5)
    s["magic_dark"] = mix_clip("magic_dark", sweep(110, 55, 0.5, 4, 0.5), 0.5, "brown", 40, 600, 5, 0.4)
    s["gun"] = mix_clip("gun", sweep(200, 60, 0.25, 20, 0.6), 0.25, "white", 100, 9000, 22, 0.9)
    s["gun_heavy"] = mix_clip("gun_heavy", sweep(120, 40, 0.45, 9, 0.8), 0.45, "brown", 40, 5000, 9, 0.9)
    s["bite"] = mix_clip("bite", sweep(500, 300, 0.12, 35, 0.3), 0.12, "pink", 800, 5000, 40, 0.7)
    s["club"] = mix_clip("club", sweep(180, 90, 0.2, 22, 0.6), 0.2, "brown", 80, 1500, 25, 0.6)
    s["club_heavy"] = mix_clip("club_heavy", sweep(120, 50, 0.35, 12, 0.8), 0.35, "brown", 40, 1000, 12, 0.7)
    s["dagger"] = noise_clip("dagger", 0.12, "white", 4000, 10000, 30, 0.5, attack=0.03)
    s["whip"] = mix_clip("whip", sweep(3000, 800, 0.15, 20, 0.2), 0.15, "white", 2500, 10000, 25, 0.7)
    s["tongue"] = tone_clip("tongue", sweep(200, 900, 0.2, 10, 0.4, "square"), 0.2)
    s["thrown"] = noise_clip("thrown", 0.3, "pink", 600, 3000, 8, 0.7, attack=0.2)
    s["claw"] = noise_clip("claw", 0.16, "white", 1500, 8000, 22, 0.8)
    s["ground_smash"] = mix_clip("ground_smash", sweep(80, 30, 0.6, 6, 0.9), 0.6, "brown", 30, 800, 6, 0.8)
    # Hits
    s["hit_metal"] = mix_clip("hit_metal", notes([1760, 2793], 0.0, 14, 0.25), 0.3, "white", 3000, 9000, 30, 0.5)
    s["hit_leather"] = mix_clip("hit_leather", sweep(300, 150, 0.15, 30, 0.5), 0.15, "pink", 200, 2500, 35, 0.5)
    s["hit_chitin"] = mix_clip("hit_chitin", sweep(900, 600, 0.12, 35, 0.4), 0.12, "white", 1500, 6000, 40, 0.6)
    s["hit_generic"] = mix_clip("hit_generic", sweep(250, 120, 0.15, 28, 0.6), 0.15, "pink", 300, 3000, 30, 0.5)
    s["hit_gore"] = mix_clip("hit_gore", sweep(140, 80, 0.25, 14, 0.5), 0.25, "brown", 100, 1800, 16, 0.8)
    s["hit_wood"] = mix_clip("hit_wood", notes([420, 630], 0.0, 30, 0.45), 0.15, "pink", 500, 3000, 35, 0.3)
    # Effects
    s["fireball_hit_01"] = mix_clip("fireball_hit_01", sweep(150, 60, 0.5, 6, 0.6), 0.5, "brown", 60, 4000, 6, 0.8)
    s["fireball_hit_02"] = mix_clip("fireball_hit_02", sweep(220, 80, 0.45, 7, 0.5), 0.45, "pink", 100, 5000, 8, 0.7)
    s["meteor"] = mix_clip("meteor", sweep(90, 25, 0.9, 3, 0.9), 0.9, "brown", 25, 3000, 3.5, 0.9)
    s["holy_shield"] = tone_clip("holy_shield", notes([523.3, 784, 1046.5, 1318.5], 0.02, 3, 0.25), 0.9)
    s["shield_break"] = mix_clip("shield_break", notes([1318.5, 987.8, 659.3], 0.04, 10, 0.25), 0.4,
                                 "white", 2000, 9000, 9, 0.5)
    s["shield_hit"] = mix_clip("shield_hit", notes([1046.5], 0, 12, 0.35), 0.3, "white", 2500, 8000, 25, 0.3)
    # Music: two beds that loop
    s["menu_theme"] = music_bed("menu_theme", 220.0, beat=0.5)
    s["battle_theme"] = music_bed("battle_theme", 146.0, beat=0.25)
    return s


def clip(name):
    return {"name": name, "file": f"sounds/{name}.ogg"}


def array(*names, volume=0.8, pitch=False, channel="UI"):
    return {"clips": [clip(n) for n in names], "volume": volume, "usePitchVariation": pitch, "mixerChannel": channel}


def single(name, volume=0.8, channel="ABILITIES"):
    return {"clip": clip(name), "volume": volume, "mixerChannel": channel}


UNIT_TYPES = [1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29,
              30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55,
              56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 82]
ATTACKS = ["LIGHT", "NORMAL", "HARD", "RANGED_BOW", "RANGED_CROSSBOW", "RANGED_MAGIC_FIRE", "RANGED_MAGIC_ICE",
           "RANGED_MAGIC_WATER", "RANGED_MAGIC_NATURE", "RANGED_MAGIC_DARK", "RANGED_GUN", "BITE", "CLUB",
           "CLUB_HEAVY", "DAGGER", "WHIP", "TONGUE", "THROWN", "CLAW", "GROUND_SMASH", "RANGED_GUN_HEAVY"]
HITS = ["HIT_METAL", "HIT_LEATHER", "HIT_CHITIN", "HIT_GENERIC", "HIT_GORE", "HIT_WOOD"]
FACTIONS = ["Gravhorn", "Morvessa", "Cindervolks", "Maravesh", "Brassholts", "Draggoth", "Vrasmoth", "Zolcari",
            "Krevvin", "Vessaline", "Halvaren", "Ferrowyn", "Ulvexis"]


def banks():
    b = {}
    b["music"] = {"menu": {"clip": clip("menu_theme"), "volume": 0.6, "mixerChannel": "MUSIC"},
                  "battle": {"clip": clip("battle_theme"), "volume": 0.6, "mixerChannel": "MUSIC"}}
    b["ui_common"] = {"buttonDown": array("ui_click", "ui_toggle", volume=0.7, pitch=True),
                      "buttonConfirm": array("ui_confirm"), "buttonCancel": array("ui_cancel"),
                      "completion": array("ui_complete")}
    battle = [("playClicked", "play_click"), ("battleQueue", "queue_tick"), ("matchFound", "match_found"),
              ("battleLoadingCharacterAppear", "character_appear"), ("shopOpen", "shop_open"),
              ("shopClose", "shop_close"), ("shopLock", "shop_lock"), ("shopPossibleUpgradeUnit", "upgrade_possible"),
              ("spendMoneyUnit", "coin"), ("spendMoneyReroll", "reroll"), ("spendMoneyArmySize", "army_size"),
              ("dropUnitOnBoard", "drop_unit"), ("benchUnit", "bench_unit"), ("upgradeUnit", "upgrade_unit"),
              ("sellUnit", "sell_unit"), ("infoboxToggle", "ui_toggle"),
              ("synergyActivationAcheived", "synergy"), ("fiveSeondsToBattle", "countdown"),
              ("battleStartsNow", "battle_start")]
    b["ui_battle"] = {field: array(name, pitch=field in ("dropUnitOnBoard", "benchUnit")) for field, name in battle}
    attacks = [("lightAttack", "swing_light"), ("normalAttack", "swing_normal"), ("heavyAttack", "swing_heavy"),
               ("rangedAttackBow", "bow"), ("rangedAttackCrossbow", "crossbow"),
               ("rangedAttackMagicFire", "magic_fire"), ("rangedAttackMagicIce", "magic_ice"),
               ("rangedAttackMagicWater", "magic_water"), ("rangedAttackMagicNature", "magic_nature"),
               ("rangedAttackMagicDark", "magic_dark"), ("rangedAttackGun", "gun"), ("biteAttack", "bite"),
               ("clubAttack", "club"), ("clubHeavyAttack", "club_heavy"), ("daggerAttack", "dagger"),
               ("whipAttack", "whip"), ("tongueAttack", "tongue"), ("thrownAttack", "thrown"),
               ("clawAttack", "claw"), ("groundSmashAttack", "ground_smash"), ("rangedAttackGunHeavy", "gun_heavy")]
    hits = [("hitMetal", "hit_metal"), ("hitLeather", "hit_leather"), ("hitChitin", "hit_chitin"),
            ("hitGeneric", "hit_generic"), ("hitGore", "hit_gore"), ("hitWood", "hit_wood")]
    b["attacks"] = {field: array(name, volume=0.7, pitch=True, channel="AUTOATTACKS") for field, name in attacks}
    b["attacks"].update({field: array(name, volume=0.7, pitch=True, channel="HITS") for field, name in hits})
    b["vfx"] = {"impacts": {"fireballHit01": single("fireball_hit_01"), "fireballHit02": single("fireball_hit_02"),
                            "meteorBangBang": single("meteor")},
                "shields": {"holyShield": single("holy_shield"), "holyShieldBreak": single("shield_break"),
                            "holyShieldHit": single("shield_hit")}}
    # Placeholder rosters: the unit types in catalogue order, shared out over the factions,
    # each with an attack, a hit and an announce of its own.
    n = len(FACTIONS)
    for f, faction in enumerate(FACTIONS):
        infos = []
        roster = UNIT_TYPES[f * len(UNIT_TYPES) // n:(f + 1) * len(UNIT_TYPES) // n]
        for i, unit in enumerate(roster):
            infos.append({"type": unit, "attackType": ATTACKS[(unit * 7) % len(ATTACKS)],
                          "hitType": HITS[(unit * 5 + i) % len(HITS)], "attackDelay": round(0.15 + 0.05 * (unit % 4), 2),
                          "announce": single("play_click" if i % 2 else "character_appear", 0.7, "VO")})
        b[f"faction_{faction.lower()}"] = {"factionType": f + 1, "unitAudioInfos": infos}
    return b


def write_banks():
    for name, bank in banks().items():
        (ROOT / "soundbanks" / f"{name}.json").write_text(json.dumps(bank, indent=1) + "\n")


def make_video(name, width, height, seconds=4, fps=24):
    """A title card: a slow colour field, a band of light sweeping across, the name
    fading in and a frame that closes around it."""
    VIDEOS.mkdir(parents=True, exist_ok=True)
    size = min(width, height)
    title = int(min(size * 0.14, width * 0.1))
    sub = int(size * 0.05)
    graph = (
        f"gradients=s={width}x{height}:c0=0x140c28:c1=0x3a1d4a:c2=0x0f2a3a:n=3:speed=0.02:seed=5:r={fps}:d={seconds},"
        f"drawbox=x='(t/{seconds})*{width * 1.6}-{width * 0.3}':y=0:w={width // 6}:h={height}:color=0xffd88a@0.18:t=fill,"
        f"drawbox=x={size // 16}:y={size // 16}:w={width - size // 8}:h={height - size // 8}:color=0xd8b060@0.9:t=4,"
        f"drawtext=fontfile={FONT}:text=SKARNVALD:fontsize={title}:fontcolor=0xf4e4c0:"
        f"x=(w-text_w)/2:y=(h-text_h)/2-{sub}:alpha='min(1,max(0,(t-0.3)/1.2))',"
        f"drawtext=fontfile={FONT}:text=auto-battler:fontsize={sub}:fontcolor=0xc8a870:"
        f"x=(w-text_w)/2:y=(h+text_h)/2+{title // 2}:alpha='min(1,max(0,(t-1.2)/1.0))',"
        f"fade=t=out:st={seconds - 0.5}:d=0.5,format=yuv420p")
    out = VIDEOS / f"{name}.webm"
    run(["-f", "lavfi", "-i", graph, "-t", str(seconds), "-threads", "1", "-c:v", "libvpx", "-deadline", "good",
         "-cpu-used", "1", "-b:v", "300k", "-crf", "30",
         "-auto-alt-ref", "0", "-an", "-map_metadata", "-1", str(out)])


def make_tutorial_clip(name, boxes, caption, width=480, height=270, seconds=3, fps=24):
    """A looping tutorial picture: flat boxes on a board-green field, some of them moving
    (x and y may be expressions of t), and a caption along the bottom."""
    VIDEOS.mkdir(parents=True, exist_ok=True)
    parts = [f"color=c=0x16301f:s={width}x{height}:r={fps}:d={seconds}",
             f"drawgrid=w={width // 12}:h={height // 7}:t=1:c=0x2c5a3a@0.8"]
    for x, y, w, h, colour, thickness in boxes:
        parts.append(f"drawbox=x='{x}':y='{y}':w='{w}':h='{h}':color={colour}:t={thickness}")
    parts.append(f"drawbox=x=0:y={height - 46}:w={width}:h=46:color=0x0b0f16@0.85:t=fill")
    parts.append(f"drawtext=fontfile={FONT}:text='{caption}':fontsize=24:fontcolor=0xf4e4c0:"
                 f"x=(w-text_w)/2:y=h-36")
    parts.append("format=yuv420p")
    out = VIDEOS / f"{name}.webm"
    run(["-f", "lavfi", "-i", ",".join(parts), "-t", str(seconds), "-threads", "1", "-c:v", "libvpx",
         "-deadline", "good", "-cpu-used", "1", "-b:v", "120k", "-crf", "30", "-auto-alt-ref", "0", "-an",
         "-map_metadata", "-1", str(out)])


def make_tutorial_clips():
    colours = ["0xc0392b", "0x2e86c1", "0x27ae60", "0x8e44ad", "0xd4ac0d"]
    # The shop: five offers, a frame stepping over them and three equal ones merging.
    shop = [(40 + i * 84, 70, 64, 90, colours[i], "fill") for i in range(5)]
    shop.append(("36+84*mod(floor(t*2),5)", 66, 72, 98, "0xffe08a", 4))
    shop.append(("400-300*min(1,t/2)", 180, 26, 26, "0xd4ac0d", "fill"))
    make_tutorial_clip("tutorial_shop", shop, "Buy units in the shop")
    # The board: a unit rises from the bench onto the board and settles in its cell.
    board = [(40 + i * 70, 190, 50, 24, "0x5d6d7e", "fill") for i in range(6)]
    board.append(("180", "190-140*min(1,t/1.5)", 50, 24, "0xc0392b", "fill"))
    board.append(("176", 46, 58, 32, "0xffe08a@0.9", 3))
    make_tutorial_clip("tutorial_board", board, "Drag units onto your board")
    # The battle: two lines walk at each other and clash in the middle.
    battle = []
    for i in range(3):
        battle.append((f"40+150*min(1,t/1.5)", 40 + i * 60, 40, 40, "0x2e86c1", "fill"))
        battle.append((f"400-150*min(1,t/1.5)", 40 + i * 60, 40, 40, "0xc0392b", "fill"))
    battle.append(("226", 20, 28, "190*gte(t,1.5)*lt(mod(t*8,2),1)", "0xffffff@0.7", "fill"))
    make_tutorial_clip("tutorial_battle", battle, "The fight plays by itself")


def main():
    make_sounds()
    write_banks()
    make_video("startup_splash_landscape", 640, 360)
    make_video("startup_splash_portrait", 360, 640)
    make_tutorial_clips()
    total = sum(p.stat().st_size for p in list(SOUNDS.glob("*.ogg")) + list(VIDEOS.glob("*.webm")))
    print(f"wrote {len(list(SOUNDS.glob('*.ogg')))} sounds, 5 videos, {total // 1024} KiB")


if __name__ == "__main__":
    sys.exit(main())
