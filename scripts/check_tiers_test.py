#!/usr/bin/env python3
"""Tests of check_tiers.py: on a small tree (with the real tier table of docs/ENGINE.md) a clean
tree passes, and each planted bad include is flagged, naming the file and line."""

import contextlib
import io
import pathlib
import shutil
import sys
import tempfile
import unittest

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import check_tiers  # noqa: E402

ROOT = HERE.parent


class CheckTiers(unittest.TestCase):
    def setUp(self):
        self.dir = pathlib.Path(tempfile.mkdtemp(prefix="tiers_"))
        (self.dir / "docs").mkdir()
        shutil.copy(ROOT / "docs" / "ENGINE.md", self.dir / "docs" / "ENGINE.md")
        self.write("engine/core/app.h", '#include <string>\n')
        self.write("game/common/helper.h", '#include "engine/core/app.h"\n')
        self.write("game/flight/plane.h", '#include "game/controls/stick.h"\n#include "game/common/helper.h"\n')
        self.write("game/controls/stick.h", '#include "game/common/helper.h"\n')
        self.write("game/shell/carrier.h", '#include "game/services/score.h"\n')
        self.write("game/services/score.h", '#include "game/flight/plane.h"\n')
        self.write("game/game_scene/hub.cpp", '#include "game/modes/mode.h"\n#include "game/shell/carrier.h"\n')
        self.write("game/modes/mode.h", "")

    def tearDown(self):
        shutil.rmtree(self.dir)

    def write(self, rel, text):
        p = self.dir / rel
        p.parent.mkdir(parents=True, exist_ok=True)
        p.write_text(text)

    def run_check(self):
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            rc = check_tiers.main(["check_tiers.py", str(self.dir)])
        return rc, out.getvalue()

    def test_a_tree_that_keeps_the_tiers_passes(self):
        self.assertEqual(self.run_check(), (0, ""))

    def test_each_planted_include_is_flagged(self):
        cases = [
            ("game/controls/stick.cpp", '#include "game/flight/plane.h"\n', "game/controls/stick.cpp:1", "tier"),
            ("game/modes/mode.cpp", '\n#include  "game/game_scene/hub.h"\n', "game/modes/mode.cpp:2", "tier"),
            ("engine/core/app.cpp", '#include <game/common/helper.h>\n', "engine/core/app.cpp:1", "engine/ includes game/"),
            ("game/services/analytics.cpp", '#include "game/shell/carrier.h"\n', "game/services/analytics.cpp:1", "loop"),
            ("game/garage/shed.h", '#include "game/common/helper.h"\n', "game/garage/", "not in the tier table"),
            ("game/common/x.h", '#include "game/garage/shed.h"\n', "game/common/x.h:1", "not in the tier table"),
        ]
        for rel, text, where, why in cases:
            with self.subTest(rel=rel):
                self.write(rel, text)
                rc, out = self.run_check()
                (self.dir / rel).unlink()
                self.assertEqual(rc, 1, out)
                self.assertIn(where, out)
                self.assertIn(why, out)

    def test_the_repository_keeps_its_tiers(self):
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            rc = check_tiers.main(["check_tiers.py", str(ROOT)])
        self.assertEqual(rc, 0, out.getvalue())


if __name__ == "__main__":
    unittest.main()
