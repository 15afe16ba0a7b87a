#!/usr/bin/env python3
"""The layout generators run in a scratch copy of tools/ write, byte for byte, the templates
committed under content/: a hand edit of a generated file, or a generator that lost one, shows
up here as the file that differs."""
import difflib
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

TOOLS = pathlib.Path(__file__).resolve().parent.parent
REPO = TOOLS.parent

# Each generator and the files it must write (paths under content/).
GENERATORS = [
    ("make_frontend_layouts.py", [
        "pages/connecting_landscape.json", "pages/connecting_portrait.json",
        "pages/createuser_landscape.json", "pages/createuser_portrait.json",
        "pages/authchangename_landscape.json", "pages/authchangename_portrait.json",
        "pages/main_landscape.json", "pages/main_portrait.json",
        "modals/play_game_landscape.json", "modals/play_game_portrait.json",
        "modals/lobby_landscape.json", "modals/lobby_portrait.json",
        "modals/tutorial_selector_landscape.json", "modals/tutorial_selector_portrait.json"]),
    ("make_rewards_layouts.py", [
        "ui/rank_badge.json", "modals/rewards_landscape.json", "modals/rewards_portrait.json"]),
    ("make_achievements_layouts.py", [
        "pages/achievements_landscape.json", "pages/achievements_portrait.json",
        "modals/achievement_inspection_landscape.json", "modals/achievement_inspection_portrait.json",
        "ui/achievements/achievement_tile.json"]),
]


class LayoutGeneratorsTest(unittest.TestCase):
    def test_a_fresh_run_writes_the_committed_templates(self):
        for script, expected in GENERATORS:
            with self.subTest(script=script), tempfile.TemporaryDirectory() as scratch:
                root = pathlib.Path(scratch)
                (root / "tools").mkdir()
                for py in TOOLS.glob("*.py"):
                    shutil.copy(py, root / "tools" / py.name)
                for folder in ("pages", "modals", "ui/achievements"):
                    (root / "content" / folder).mkdir(parents=True)
                run = subprocess.run([sys.executable, str(root / "tools" / script), str(root)], cwd=root,
                                     capture_output=True, text=True)
                self.assertEqual(run.returncode, 0, run.stderr)
                written = sorted(str(p.relative_to(root / "content")) for p in (root / "content").rglob("*.json"))
                self.assertEqual(written, sorted(expected), "the files the generator writes")
                for rel in expected:
                    fresh = (root / "content" / rel).read_text()
                    committed = (REPO / "content" / rel).read_text()
                    if fresh != committed:
                        diff = "".join(list(difflib.unified_diff(committed.splitlines(True), fresh.splitlines(True),
                                                                 "committed/" + rel, "generated/" + rel))[:40])
                        self.fail(rel + " differs from a fresh run of " + script + ":\n" + diff)


if __name__ == "__main__":
    unittest.main()
