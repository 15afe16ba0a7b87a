#!/usr/bin/env python3
"""Tests of the layering check: a small repository laid out in a temporary folder, made
clean, then broken one way at a time; and the real repository, which must be clean."""
import os
import pathlib
import subprocess
import sys
import tempfile
import unittest

HERE = pathlib.Path(__file__).resolve().parent
SCRIPT = HERE / 'check_layers.py'
REPO = HERE.parent.parent

TABLE = """# Architecture
<!-- layers:begin -->
| library | folder | may use |
|---|---|---|
| `low_core` | `low` | — |
| `low_testing` | `low/testing` | `low_core` (tests only) |
| `mid` | `mid` | `low_core` |
| `mid_base` | `mid/base` | `low_core` |
| `top` | `top` | `mid` |
<!-- layers:end -->
"""


def run(root):
    p = subprocess.run([sys.executable, str(SCRIPT), str(root)], capture_output=True, text=True)
    return p.returncode, p.stdout


class Fixture:
    def __init__(self, folder):
        self.root = pathlib.Path(folder)
        self.write('ARCHITECTURE.md', TABLE)
        self.write('low/a.h', '#pragma once\n')
        self.write('low/testing/harness.h', '#pragma once\n#include "low/a.h"\n')
        self.write('mid/b.cpp', '#include "low/a.h"\n')
        self.write('mid/base/c.h', '#include "low/a.h"\n')
        self.write('top/d.cpp', '#include "mid/b.h"\n#include "low/a.h"\n')
        self.write('mid/b_test.cpp', '#include "top/d.h"\n#include "low/testing/harness.h"\n')
        self.write('mid/testdata/fixture.h', '#include "top/d.h"\n')
        self.write('top/CMakeLists.txt', 'skv_folder_library(top ${DIR} LINKS mid TEST_LINKS low_testing)\n')

    def write(self, rel, text):
        path = self.root / rel
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)


class CheckLayersTest(unittest.TestCase):
    def test_a_clean_tree_passes_and_each_kind_of_break_fails(self):
        cases = [
            ('an upward include', 'low/e.cpp', '#include "mid/b.h"\n', 'low_core may not include "mid/b.h"'),
            ('a sideways include between siblings', 'mid/base/f.cpp', '#include "mid/b.h"\n',
             'mid_base may not include "mid/b.h"'),
            ('production including a test fixture', 'mid/g.cpp', '#include "mid/testdata/fixture.h"\n',
             'includes test support'),
            ('production including a tests-only library', 'top/h.cpp', '#include "low/testing/harness.h"\n',
             'includes test support'),
            ('an upward link', 'mid/CMakeLists.txt', 'skv_folder_library(mid ${DIR} LINKS top)\n',
             'mid may not link top'),
            ('an upward target_link_libraries', 'mid/CMakeLists.txt', 'target_link_libraries(mid PUBLIC top)\n',
             'mid may not link top'),
        ]
        with tempfile.TemporaryDirectory() as folder:
            Fixture(folder)
            code, out = run(folder)
            self.assertEqual(code, 0, out)
        for name, rel, text, expected in cases:
            with self.subTest(name), tempfile.TemporaryDirectory() as folder:
                Fixture(folder).write(rel, text)
                code, out = run(folder)
                self.assertEqual(code, 1, out)
                self.assertIn(expected, out)

    def test_a_cycle_in_the_table_is_refused(self):
        with tempfile.TemporaryDirectory() as folder:
            f = Fixture(folder)
            f.write('ARCHITECTURE.md', TABLE.replace('| `low_core` | `low` | — |', '| `low_core` | `low` | `top` |'))
            code, out = run(folder)
            self.assertNotEqual(code, 0)
            self.assertIn('cycle', out + '')

    def test_a_folder_that_reaches_a_folder_above_it_fails(self):
        # The library rule allows this edge (the table lets low_core use mid_base); the folders
        # say otherwise: low/ is listed under mid/.
        allowed = TABLE.replace('| `low_core` | `low` | — |', '| `low_core` | `low` | `mid_base` |').replace(
            '| `mid_base` | `mid/base` | `low_core` |', '| `mid_base` | `mid/base` | — |')
        with tempfile.TemporaryDirectory() as folder:
            f = Fixture(folder)
            f.write('ARCHITECTURE.md', allowed)
            f.write('low/e.cpp', '#include "mid/base/c.h"\n')
            code, out = run(folder)
            self.assertEqual(code, 1, out)
            self.assertIn('low/e.cpp: includes "mid/base/c.h" of mid/, a folder above low/', out)
            self.assertIn('low_core in low/ may not use mid_base of mid/', out)

    def test_a_folder_split_by_another_in_the_table_is_refused(self):
        split = TABLE.replace('| `mid_base` | `mid/base` | `low_core` |\n', '').replace(
            '| `top` | `top` | `mid` |', '| `top` | `top` | `mid` |\n| `mid_base` | `mid/base` | `low_core` |')
        with tempfile.TemporaryDirectory() as folder:
            f = Fixture(folder)
            f.write('ARCHITECTURE.md', split)
            code, out = run(folder)
            self.assertEqual(code, 2, out)
            self.assertIn('the libraries of mid/ do not stand together', out)

    def test_the_repository_is_clean(self):
        code, out = run(REPO)
        self.assertEqual(code, 0, out)


if __name__ == '__main__':
    unittest.main()
