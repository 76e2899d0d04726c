#!/usr/bin/env python3
"""The composer's rules on small cases: the empty bands it measures, the levels it refuses, how deep a thing
sinks into a crate. CTest runs this file as the test `scenes_rules`."""

import sys
import unittest

sys.dont_write_bytecode = True  # keep the source folder clean
import compose  # noqa: E402
import library  # noqa: E402
import things  # noqa: E402

FINE = {"covered_t": 0.30, "covered_d": 0.33, "band": 0.08, "in_view": 3, "first": 3}


class EmptyBand(unittest.TestCase):
    CASES = [  # boxes as (x0, y0, x1, y1), the picture 1000 high: the longest run of rows no box reaches
        ("nothing at all", [], 1000),
        ("a gap in the middle", [(0, 0, 10, 300), (0, 700, 10, 1000)], 400),
        ("the top left free", [(0, 250, 10, 1000)], 250),
        ("the bottom left free", [(0, 0, 10, 820)], 180),
        ("overlapping boxes leave no gap", [(0, 0, 10, 600), (0, 400, 10, 1000)], 0),
        ("a box inside another hides no gap", [(0, 0, 10, 1000), (0, 100, 10, 200)], 0),
        ("boxes past the edges count up to them", [(0, -50, 10, 500), (0, 600, 10, 1200)], 100),
    ]

    def test_cases(self):
        for name, boxes, band in self.CASES:
            with self.subTest(name):
                self.assertAlmostEqual(compose.largest_empty_band(boxes, 1000, 1, 3), band)


class LevelRules(unittest.TestCase):
    CASES = [  # (name, level, changes to FINE, refused)
        ("a fair level", 7, {}, False),
        ("targets covered 10 points more than decoys", 7, {"covered_t": 0.43}, False),
        ("targets covered 11 points more than decoys", 7, {"covered_t": 0.44}, True),
        ("decoys covered 11 points more than targets", 7, {"covered_d": 0.41}, True),
        ("an empty band of a tenth", 7, {"band": 0.10}, False),
        ("an empty band past a tenth", 7, {"band": 0.105}, True),
        ("level 3 with a target of its first segment out of view", 3, {"in_view": 2}, True),
        ("level 4 with one target of its first segment in view", 4, {"in_view": 1}, False),
        ("level 4 with none in view", 4, {"in_view": 0}, True),
    ]

    def test_cases(self):
        for name, level, changes, refused in self.CASES:
            with self.subTest(name):
                problems = compose.level_problems(level, {**FINE, **changes})
                self.assertEqual(bool(problems), refused, problems)


class Crates(unittest.TestCase):
    def setUp(self):
        name, text = things.draw("Probe:bottle:teal:gold")
        self.obj = library.from_text(name, text)
        self.crate = ("bin", 1000, 1400, 1500, 1600, "wood")

    def test_a_thing_sinks_until_the_front_hides_a_fair_part_of_it(self):
        for scale in (0.7, 1.0, 1.2):
            with self.subTest(scale=scale):
                thing = compose.stand(self.obj, self.crate, 1200, 1594, scale, 5)
                share = compose.sink_into_bin(thing)
                self.assertGreaterEqual(share, 0.13)
                self.assertLessEqual(share, 0.25)
                self.assertAlmostEqual(compose.hidden_by_rect(thing, compose.bin_rect(self.crate)), share)

    def test_hidden_share_is_all_inside_and_nothing_outside(self):
        thing = compose.Thing(self.obj, 500, 500, 1.0, 30, self.crate)
        self.assertEqual(compose.hidden_by_rect(thing, (0, 0, 1000, 1000)), 1.0)
        self.assertEqual(compose.hidden_by_rect(thing, (2000, 0, 3000, 1000)), 0.0)


if __name__ == "__main__":
    unittest.main()
