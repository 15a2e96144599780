#!/usr/bin/env python3
"""The include check on a small fixture tree (tests/data/includes): the tree as
it stands passes, and each fault planted in a copy of it fails, named by file
and line."""

import contextlib
import io
import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_includes  # noqa: E402

FIXTURE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "data", "includes")


class IncludeCheckTest(unittest.TestCase):
    def copy(self):
        root = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, root)
        shutil.copytree(FIXTURE, root, dirs_exist_ok=True)
        return root

    def setUp(self):
        self.root = self.copy()

    @staticmethod
    def plant(root, relative, line):
        path = os.path.join(root, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "a", encoding="utf-8") as source:
            source.write(line + "\n")

    def test_the_fixture_tree_passes(self):
        # Windows may include lower windows and the toolkit's window headers.
        self.assertEqual(check_includes.check(self.root), [])
        self.assertEqual(check_includes.main(["check", self.root]), 0)

    def test_each_planted_fault_fails(self):
        cases = [
            ("an upward include", "src/low/talLow.cpp", '#include "top/talTop.h"',
             "src/low/talLow.cpp:6: low may not include top"),
            ("an upward include from a window", "src/low/ui/talLowWindow.h", '#include "top/talTop.h"',
             "src/low/ui/talLowWindow.h:6: low may not include top"),
            ("a window of its own area in a display-free file", "src/low/talLow.h", '#include "low/ui/talLowWindow.h"',
             "src/low/talLow.h:5: a display-free file includes a window header"),
            ("a lower window in a display-free file", "src/top/talTop.cpp", '#include "low/ui/talLowWindow.h"',
             "src/top/talTop.cpp:3: a display-free file includes a window header"),
            ("the toolkit's window header", "src/top/talTop.h", "#include <wx/window.h>",
             "src/top/talTop.h:4: a display-free file includes the toolkit's window header <wx/window.h>"),
            ("a web view", "src/low/talLow.cpp", "#include <wx/webview.h>",
             "src/low/talLow.cpp:6: a display-free file includes the toolkit's window header <wx/webview.h>"),
            ("GTK", "src/low/talLow.cpp", "#include <gtk/gtk.h>",
             "src/low/talLow.cpp:6: a display-free file includes <gtk/gtk.h>"),
            ("an area the map does not place", "src/extra/talExtra.cpp", '#include "low/talLow.h"',
             "src/extra: an area the map of docs/ARCHITECTURE.md does not place"),
            ("a header of no area", "src/top/talTop.cpp", '#include "nowhere/talNowhere.h"',
             "src/top/talTop.cpp:3: \"nowhere/talNowhere.h\" is in no area of the map"),
            ("a missing file of its folder", "src/top/talTop.cpp", '#include "talMissing.h"',
             "src/top/talTop.cpp:3: \"talMissing.h\" is no file of its folder"),
            ("a path out of its folder", "src/top/talTop.cpp", '#include "../low/talLow.h"',
             "src/top/talTop.cpp:3: \"../low/talLow.h\" leaves its folder"),
        ]
        for title, relative, line, expected in cases:
            with self.subTest(title):
                root = self.copy()
                self.plant(root, relative, line)
                faults = check_includes.check(root)
                self.assertEqual(len(faults), 1, faults)
                self.assertTrue(faults[0].startswith(expected), faults[0])
                with contextlib.redirect_stdout(io.StringIO()) as printed:
                    self.assertEqual(check_includes.main(["check", root]), 1)
                self.assertIn(faults[0], printed.getvalue())

    def test_a_map_line_naming_an_unknown_area_is_refused(self):
        doc = os.path.join(self.root, "docs", "ARCHITECTURE.md")
        with open(doc, encoding="utf-8") as text:
            content = text.read()
        with open(doc, "w", encoding="utf-8") as text:
            text.write(content.replace("top -> low", "top -> low middle"))
        with self.assertRaises(SystemExit):
            check_includes.check(self.root)


if __name__ == "__main__":
    unittest.main()
