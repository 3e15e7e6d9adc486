#!/usr/bin/env python3
"""Plays hero 1's dungeons as a scripted new player and measures his progress.

Each seed gets a fresh data dir and one headless game. The player enters the highest dungeon of hero 1
that the list offers, plays it with the driver's `play-through`, and repeats for a number of runs. With
--upgrade he spends between runs what he holds: hero levels for gold, item and artefact upgrades for
materials. With --no-upgrade he spends nothing. Both given (the default) compare the two on the same seeds.

    tools/progress-run.py --korvun build/korvun --seeds 5 --runs 12
    tools/progress-run.py --korvun build/korvun --seeds 1,7,9 --runs 6 --upgrade --json
"""

import argparse
import concurrent.futures
import json
import os
import shutil
import subprocess
import sys
import tempfile

SEEN_ALL_HINTS = "001" * 12
# Windows over the menu that the back key closes. With any other (a fade, a dungeon on its way
# out) the back key would reach the menu itself and quit the game.
PANELS = {"inventory", "itemDetail", "artefactDetail", "newEquipmentFound", "characterInfo", "dailyReward",
          "quests", "options", "selectDungeon"}


class DriverError(Exception):
    pass


class Game:
    """One headless game, one JSON line per command."""

    game_data = None  # --game-data for every game, to try changed figures on a copy of the data

    def __init__(self, korvun, data_dir, seed, clock=None):
        cmd = [korvun, "--headless", "--data-dir", data_dir, "--seed", str(seed)]
        if Game.game_data:
            cmd += ["--game-data", Game.game_data]
        if clock:
            cmd += ["--clock", clock]
        self.log = open(os.path.join(data_dir, "stderr.log"), "ab")
        # KORVUN_TRACE=1 keeps every command and the start of its answer in the data dir.
        self.trace = open(os.path.join(data_dir, "trace.log"), "a") if os.environ.get("KORVUN_TRACE") else None
        env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy")
        self.proc = subprocess.Popen(cmd, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self.log,
                                     text=True, bufsize=1, env=env)

    def run(self, command):
        if self.proc.poll() is not None:
            raise DriverError("the game ended (status %s) before %r" % (self.proc.returncode, command))
        self.proc.stdin.write(command + "\n")
        self.proc.stdin.flush()
        line = self.proc.stdout.readline()
        if self.trace:
            self.trace.write("> %s\n< %s" % (command, line[:300] + ("\n" if len(line) > 300 else "")))
        if not line:
            raise DriverError("no answer to %r (status %s)" % (command, self.proc.poll()))
        try:
            return json.loads(line)
        except json.JSONDecodeError as e:
            raise DriverError("answer to %r is not JSON: %s" % (command, e))

    def close(self):
        try:
            if self.proc.poll() is None:
                self.proc.stdin.write("quit\n")
                self.proc.stdin.flush()
                self.proc.wait(timeout=10)
        except (OSError, subprocess.TimeoutExpired):
            self.proc.kill()
            self.proc.wait()
        self.log.close()
        if self.trace:
            self.trace.close()

    # Helpers over the protocol.
    def advance(self, seconds):
        self.run("advance %g" % seconds)

    def state(self):
        return self.run("state")

    def buttons(self):
        b = self.run("buttons")
        return {x["id"] for x in b.get("buttons", [])}

    def tap(self, target):
        r = self.run("tap " + target)
        if not r.get("ok"):
            raise DriverError("tap %s: %s" % (target, r.get("error")))
        return r

    def wait_for(self, predicate, what, step=0.25, patience=80):
        for _ in range(patience):
            ids = self.buttons()
            found = predicate(ids)
            if found:
                return found
            self.advance(step)
        raise DriverError("waited %gs for %s" % (step * patience, what))


def windows(state):
    return [w for w in state.get("windows", []) if w != "loading"]


def to_menu(game, patience=120):
    """Brings the game to the bare main menu: closes windows, takes hints, chests and stories."""
    for _ in range(patience):
        st = game.state()
        ws = windows(st)
        ids = game.buttons()
        if ws == ["mainMenu"] and "menu.play" in ids:
            return st
        if "legalNotice" in ws:
            if "legal.accept" in ids:
                game.tap("legal.accept")
            game.advance(0.5)
            continue
        # Over the menu the scripted player's next-tap only says "left": the daily chest, a hint or
        # a story there is taken by its own buttons.
        own = next((i for i in ("chest.tap", "tutorial.button", "story.next") if i in ids), None)
        if own and "dungeon" not in ws:
            game.tap(own)
            game.advance(0.5)
            continue
        if "dungeon" in ws or "story" in ws or "chest" in ws or "tutorial" in ws:
            move = game.run("next-tap")
            if move.get("move") == "tap" and move.get("id") in ids:
                game.tap(move["id"])
                game.advance(move.get("settle", 0.5))
                continue
            if move.get("move") == "left":
                game.advance(0.5)
                continue
        if "mainMenu" in ws and (len(ws) > 1 or "menu.play" not in ids):
            # A window over the menu (new item, hint, panel, the request for a review, which the
            # window list leaves out): its close button, else the back key, closes the top one.
            # The back key on the bare menu would quit the game, so it goes only to a listed window.
            closers = sorted(i for i in ids if i.endswith(".close"))
            if closers:
                game.tap(closers[0])
            elif any(w in PANELS for w in ws):
                game.run("key back")
            game.advance(0.6)
            continue
        game.advance(0.5)
    raise DriverError("no bare main menu: windows %s, buttons %s" % (windows(game.state()), sorted(game.buttons())))


def holdings(st):
    ps = st["playerStats"]
    hero = st["hero"]
    return {
        "level": hero["level"],
        "gold": hero["gold"],
        "gems": list(ps["gems"]),
        "materials": list(ps["materials"]),
        "finished": hero["finishedDungeon"],
        "upgrades": ps["totalUpgradesPerformed"],
        "equipmentLevels": list(ps["equipmentLevels"]),
        "artefacts": list(ps["artefacts"]),
    }


def buy_hero_levels(game):
    bought = 0
    while True:
        st = game.state()
        info = st.get("characterInfo") or {}
        if not info.get("canUpgrade") or "hero.upgrade" not in game.buttons():
            return bought
        before = st["hero"]["level"]
        game.tap("hero.upgrade")
        game.advance(0.4)
        if game.state()["hero"]["level"] != before + 1:
            return bought
        bought += 1


def upgrade_in_detail(game, button, limit=200):
    """Taps the open detail's upgrade while it is offered; the number of upgrades made."""
    made = 0
    for _ in range(limit):
        detail = game.state().get("itemDetail")
        if not detail or not detail.get("canUpgrade") or button not in game.buttons():
            break
        before = detail.get("level")
        game.tap(button)
        game.advance(0.4)
        after = (game.state().get("itemDetail") or {}).get("level")
        if after != before + 1:
            break
        made += 1
    return made


def close_detail(game):
    for _ in range(10):
        st = game.state()
        if "itemDetail" not in st["windows"] and "artefactDetail" not in st["windows"]:
            return
        game.run("key back")
        game.advance(0.4)
    raise DriverError("the detail window does not close")


def wanted_item(slot, hero, policy):
    if slot.get("contains") != "equipment" or not slot.get("tappable"):
        return False
    if policy == "all":
        return True
    if slot.get("hero") != hero:
        return False
    return policy == "hero" or slot.get("equipped")


def equip_best(game):
    """Opens the bag and wears, of each kind, the hero's item of the highest power; items equipped."""
    kinds = equipment_kinds()
    game.tap("menu.bag")
    game.wait_for(lambda ids: "inventory.tab.1" in ids, "the bag")
    game.tap("inventory.tab.1")
    game.advance(0.4)
    hero = game.state()["hero"]["number"]
    best = {}  # kind -> (power, equipped, slot)
    reachable = game.buttons()
    for s in game.state()["inventory"]["slots"]:
        if s.get("contains") != "equipment" or s.get("hero") != hero or not s.get("tappable"):
            continue
        # Slots below the fold of the scrolling bag take no tap (the driver has no scroll).
        if "inventory.slot.%d" % s["slot"] not in reachable:
            continue
        game.tap("inventory.slot.%d" % s["slot"])
        game.advance(0.6)
        detail = game.state().get("itemDetail") or {}
        close_detail(game)
        kind = kinds.get(detail.get("index"))
        if kind is None or "power" not in detail:
            continue
        mine = (detail["power"], s.get("equipped", False))
        if kind not in best or mine > best[kind][:2]:
            best[kind] = mine + (s["slot"],)
    equipped = 0
    for power, worn, slot in best.values():
        if worn:
            continue
        game.tap("inventory.slot.%d" % slot)
        game.advance(0.6)
        if "item.equip" in game.buttons():
            game.tap("item.equip")
            game.advance(0.4)
            equipped += bool((game.state().get("itemDetail") or {}).get("equipped"))
        close_detail(game)
    if "inventory" in game.state()["windows"]:
        game.run("key back")
        game.advance(0.6)
    return equipped


def upgrade_items(game, policy, artefacts):
    """Opens the bag and upgrades items (then artefacts) while any upgrade is offered."""
    made = {"items": 0, "artefacts": 0}
    game.tap("menu.bag")
    game.wait_for(lambda ids: "inventory.tab.1" in ids, "the bag")
    hero = game.state()["hero"]["number"]
    tabs = [(1, "item.upgrade", "items")] + ([(2, "artefact.upgrade", "artefacts")] if artefacts else [])
    for tab, button, key in tabs:
        progress = True
        while progress:
            progress = False
            game.tap("inventory.tab.%d" % tab)
            game.advance(0.4)
            slots = game.state()["inventory"]["slots"]
            if tab == 1:
                chosen = [s["slot"] for s in slots if wanted_item(s, hero, policy)]
            else:
                chosen = [s["slot"] for s in slots if s.get("contains") == "artefact" and s.get("tappable")]
            for n in chosen:
                target = "inventory.slot.%d" % n
                if target not in game.buttons():
                    continue
                game.tap(target)
                game.advance(0.6)
                got = upgrade_in_detail(game, button)
                close_detail(game)
                if got:
                    made[key] += got
                    progress = True
    if "inventory" in game.state()["windows"]:
        game.run("key back")
        game.advance(0.6)
    return made


def collect(game):
    """Takes what is free: claimable quests and the daily chest. Gold gained."""
    gold = game.state()["hero"]["gold"]
    if "menu.quests" in game.buttons():
        game.tap("menu.quests")
        game.advance(0.6)
        for _ in range(50):
            quests = game.state().get("quests") or []
            ids = game.buttons()
            claim = next(("quests.claim.%d" % q["index"] for q in quests
                          if q.get("claimable") and "quests.claim.%d" % q["index"] in ids), None)
            if not claim:
                break
            game.tap(claim)
            game.advance(0.5)
        to_menu(game)
    daily = game.state().get("dailyReward") or {}
    if not daily.get("locked") and "menu.chest" in game.buttons():
        game.tap("menu.chest")
        game.advance(0.6)
        if "daily.take" in game.buttons():
            game.tap("daily.take")
            game.advance(1.0)
        to_menu(game)
    return game.state()["hero"]["gold"] - gold


def select_hero(game, hero):
    """Goes back to the hero with `hero.previous` should the game have shown another one."""
    for _ in range(8):
        st = game.state()
        if (st.get("characterInfo") or {}).get("hero", st["hero"]["number"]) == hero and st["hero"]["number"] == hero:
            return
        game.tap("hero.previous")
        game.advance(0.5)
    raise DriverError("hero %d cannot be selected" % hero)


def enter_dungeon(game, want=None):
    """Enters dungeon `want`, or the highest the list offers; its number."""
    select_hero(game, 1)
    game.tap("menu.play")
    found = game.wait_for(lambda ids: sorted(int(i.rsplit(".", 1)[1]) for i in ids
                                             if i.startswith("select.dungeon.")), "the dungeon list")
    k = want if want in found else found[-1]
    game.tap("select.dungeon.%d" % k)
    for _ in range(80):
        if game.state().get("dungeon") is not None:
            return k
        game.advance(0.25)
    raise DriverError("dungeon %d did not open" % k)


def first_launch(korvun, data_dir, seed):
    game = Game(korvun, data_dir, seed)
    try:
        game.run("store-set-int IntroPlayed 1")
        game.run("store-set-string TutorialStates " + SEEN_ALL_HINTS)
    finally:
        game.close()


def artefact_replay(held):
    """The newest finished dungeon whose artefact the hero lacks: only the chest a key opens on the
    last floor of a finished dungeon grants it (on a first visit a boss guards the way out)."""
    for k in range(held["finished"], 0, -1):
        a = dungeon_info(k).get("foundArtefact", 0)
        if 0 < a <= len(held["artefacts"]) and held["artefacts"][a - 1] == 0:
            return k
    return None


def campaign(korvun, seed, runs, spend, policy, artefacts, take_free, keep_dir, replay=False, equip=False):
    """Plays `runs` runs of hero 1 on a fresh data dir; a dict with one entry per run."""
    data_dir = tempfile.mkdtemp(prefix="korvun-progress-%d-%s-" % (seed, "up" if spend else "no"))
    result = {"seed": seed, "mode": ("upgrade" if spend else "no-upgrade") + ("+equip" if equip else "") +
              ("+replay" if replay else "") + ("+collect" if take_free else ""),
              "runs": [], "error": None}
    game = None
    try:
        first_launch(korvun, data_dir, seed)
        game = Game(korvun, data_dir, seed)
        to_menu(game)
        for run in range(1, runs + 1):
            spent = {"levels": 0, "items": 0, "artefacts": 0, "freeGold": 0, "equipped": 0}
            if take_free:
                spent["freeGold"] = collect(game)
            if equip:
                spent["equipped"] = equip_best(game)
                to_menu(game)
            if spend:
                select_hero(game, 1)
                spent["levels"] = buy_hero_levels(game)
                spent.update(upgrade_items(game, policy, artefacts))
                to_menu(game)
                spent["levels"] += buy_hero_levels(game)
            before = holdings(game.state())
            want = None
            if replay and result["runs"] and result["runs"][-1]["died"]:
                want = artefact_replay(before)
            k = enter_dungeon(game, want)
            pt = game.run("play-through 6000")
            st = to_menu(game)
            after = holdings(st)
            floor = st["globals"].get("actualDungeonFloor") or pt.get("floorsSeen", 0)
            cleared = after["finished"] > before["finished"] or (
                k <= before["finished"] and not pt.get("died") and pt.get("left"))
            result["runs"].append({
                "run": run, "dungeon": k, "cleared": bool(cleared), "died": bool(pt.get("died")),
                "floor": floor, "floors": floors_of(k), "steps": pt.get("steps"), "stuck": pt.get("error") or None,
                "spent": spent, "before": before, "after": after,
            })
    except DriverError as e:
        result["error"] = str(e)
    finally:
        if game:
            game.close()
        if keep_dir:
            result["dataDir"] = data_dir
        else:
            shutil.rmtree(data_dir, ignore_errors=True)
    return result


DATA_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")
_DUNGEONS = None


def dungeon_info(k):
    """Hero 1's dungeon k as the game's data describes it, {} when unknown."""
    global _DUNGEONS
    if _DUNGEONS is None:
        try:
            with open(os.path.join(DATA_DIR, "catalogues", "areas.json")) as f:
                area = next(a for a in json.load(f)["areas"] if a.get("hero") == 1)
            _DUNGEONS = [d for d in area["dungeons"] if isinstance(d, dict)]
        except (OSError, ValueError, StopIteration, KeyError, TypeError):
            print("progress-run: hero 1's dungeons not readable from data/catalogues/areas.json", file=sys.stderr)
            _DUNGEONS = []
    return _DUNGEONS[k - 1] if 0 < k <= len(_DUNGEONS) else {}


_KINDS = None


def equipment_kinds():
    """Item index -> its kind, from the game's data."""
    global _KINDS
    if _KINDS is None:
        try:
            with open(os.path.join(DATA_DIR, "catalogues", "equipment.json")) as f:
                _KINDS = {e["index"]: e["kind"] for e in json.load(f)["equipment"]}
        except (OSError, ValueError, KeyError, TypeError):
            print("progress-run: the items' kinds not readable from data/catalogues/equipment.json", file=sys.stderr)
            _KINDS = {}
    return _KINDS


def floors_of(k):
    return dungeon_info(k).get("floors")


def summary(result):
    runs = result["runs"]
    cleared = sorted({r["dungeon"] for r in runs if r["cleared"]})
    last = runs[-1]["after"] if runs else {}
    return {
        "seed": result["seed"], "mode": result["mode"], "runsPlayed": len(runs),
        "distinctCleared": len(cleared), "highestCleared": max(cleared) if cleared else 0,
        "deaths": sum(r["died"] for r in runs),
        "levelsBought": sum(r["spent"]["levels"] for r in runs),
        "itemUpgrades": sum(r["spent"]["items"] for r in runs),
        "artefactUpgrades": sum(r["spent"]["artefacts"] for r in runs),
        "finalLevel": last.get("level"), "finalGold": last.get("gold"),
        "finalGems": sum(last.get("gems", [])), "finalMaterials": sum(last.get("materials", [])),
        "error": result["error"],
    }


def print_human(results, runs):
    for res in results:
        print("seed %d, %s" % (res["seed"], res["mode"]))
        print("  run dungeon result  floor   gold  gems  materials          arts  bought")
        for r in res["runs"]:
            a = r["after"]
            outcome = "cleared" if r["cleared"] else ("died" if r["died"] else "left")
            if r["stuck"]:
                outcome += "?"
            floor = "%s/%s" % (r["floor"], r["floors"] if r["floors"] else "?")
            s = r["spent"]
            bought = "lv+%d it+%d ar+%d" % (s["levels"], s["items"], s["artefacts"])
            if s["freeGold"]:
                bought += " free+%d" % s["freeGold"]
            if s.get("equipped"):
                bought += " worn+%d" % s["equipped"]
            print("  %3d %7d %-8s %5s %6d %5d  %-18s %4d  %s" % (
                r["run"], r["dungeon"], outcome, floor, a["gold"], sum(a["gems"]),
                ",".join(str(m) for m in a["materials"]), sum(1 for x in a["artefacts"] if x), bought))
            if r["stuck"]:
                print("      play-through stopped: %s" % r["stuck"])
        if res["error"]:
            print("  stopped: %s" % res["error"])
        print()
    sums = [summary(r) for r in results]
    print("distinct dungeons of hero 1 cleared within %d runs" % runs)
    print("  %-26s %5s %8s %7s %6s %6s %5s %5s %7s" % (
        "mode", "seed", "cleared", "highest", "deaths", "level", "lv+", "it+", "gold"))
    for s in sums:
        print("  %-26s %5d %8d %7d %6d %6s %5d %5d %7s%s" % (
            s["mode"], s["seed"], s["distinctCleared"], s["highestCleared"], s["deaths"], s["finalLevel"],
            s["levelsBought"], s["itemUpgrades"] + s["artefactUpgrades"], s["finalGold"],
            "  (stopped early)" if s["error"] else ""))
    for mode in sorted({s["mode"] for s in sums}):
        got = [s["distinctCleared"] for s in sums if s["mode"] == mode]
        print("  %-26s mean %.1f, min %d, max %d over %d seeds" % (
            mode, sum(got) / len(got), min(got), max(got), len(got)))


def parse_seeds(text):
    if "," in text or "-" in text:
        seeds = []
        for part in text.split(","):
            if "-" in part:
                lo, hi = part.split("-", 1)
                seeds.extend(range(int(lo), int(hi) + 1))
            elif part:
                seeds.append(int(part))
        return seeds
    return list(range(1, int(text) + 1))


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--korvun", default="build/korvun", help="the game binary (default build/korvun)")
    p.add_argument("--seeds", default="5", help="N for seeds 1..N, or a list such as 3,8,10-12 (default 5)")
    p.add_argument("--runs", type=int, default=12, help="runs per seed (default 12)")
    p.add_argument("--upgrade", action="store_true", help="spend gold and materials between runs")
    p.add_argument("--no-upgrade", action="store_true", help="spend nothing (both flags, or none, compare)")
    p.add_argument("--items", choices=["equipped", "hero", "all"], default="equipped",
                   help="which items to upgrade: those the hero wears (default), all of his, all in the bag")
    p.add_argument("--no-artefacts", action="store_true", help="leave artefacts unupgraded")
    p.add_argument("--collect", action="store_true", help="also claim the quests and take the daily chest")
    p.add_argument("--equip", action="store_true",
                   help="between runs wear the strongest item of each kind (free, so in both modes)")
    p.add_argument("--replay", action="store_true",
                   help="after a death, replay the newest finished dungeon whose artefact the hero lacks")
    p.add_argument("--game-data", metavar="DIR", help="play with the game data in DIR (a changed copy of data/)")
    p.add_argument("--jobs", type=int, default=3, help="games played at once (default 3)")
    p.add_argument("--keep", action="store_true", help="keep each seed's data dir and print its path")
    p.add_argument("--json", action="store_true", help="print a machine-readable summary")
    args = p.parse_args()

    if not os.access(args.korvun, os.X_OK):
        p.error("--korvun %s: not an executable" % args.korvun)
    try:
        seeds = parse_seeds(args.seeds)
    except ValueError:
        p.error("--seeds %s: give a count or a list of whole numbers" % args.seeds)
    if not seeds or args.runs < 1 or args.jobs < 1:
        p.error("need at least one seed, one run and one job")
    if args.game_data:
        if not os.path.isdir(os.path.join(args.game_data, "catalogues")):
            p.error("--game-data %s: no catalogues/ in it" % args.game_data)
        global DATA_DIR
        DATA_DIR = Game.game_data = os.path.abspath(args.game_data)
    modes = []
    if args.upgrade or not args.no_upgrade:
        modes.append(True)
    if args.no_upgrade or not args.upgrade:
        modes.append(False)

    jobs = [(seed, spend) for spend in modes for seed in seeds]
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = [pool.submit(campaign, args.korvun, seed, args.runs, spend, args.items,
                               not args.no_artefacts, args.collect, args.keep, args.replay, args.equip)
                   for seed, spend in jobs]
        results = [f.result() for f in futures]

    if args.json:
        json.dump({"runsPerSeed": args.runs, "summary": [summary(r) for r in results], "campaigns": results},
                  sys.stdout, indent=1)
        print()
    else:
        print_human(results, args.runs)
        for r in results:
            if r.get("dataDir"):
                print("data dir of seed %d, %s: %s" % (r["seed"], r["mode"], r["dataDir"]))
    return 1 if any(r["error"] for r in results) else 0


if __name__ == "__main__":
    sys.exit(main())
