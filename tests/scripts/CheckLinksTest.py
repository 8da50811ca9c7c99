#!/usr/bin/env python3
"""scripts/check-links.py on a made-up project: its declared order, link graph,
sources and written documents."""
import unittest

from ScriptModule import load_script

check_links = load_script("check-links.py")
Target = check_links.Target

DECLARED = """
set(VELMORIN_RANKS
  "platform/rtl"
  # mm and net share a rank
  "platform/win/mm platform/win/net"
  "cdcommon"
  "pictures lookup"
  "player"
  "tests")
set(VELMORIN_MIRRORS tests fuzz benchmarks)
"""
RANKS = check_links.read_ranks(DECLARED)


def graph(**targets):
    """{name: Target} from name=(folder, kind, links...)."""
    return {name: Target(folder, kind, set(links)) for name, (folder, kind, *links) in targets.items()}


class LinkTest(unittest.TestCase):
    CASES = [
        # (what, user folder, used folder, the error it gives or None)
        ("a lower rank", "player", "pictures", None),
        ("its own folder", "player", "player", None),
        ("a sub-folder of its own folder", "pictures/nviewlib", "pictures", None),
        ("the test support from a test", "tests/player", "tests/support", None),
        ("a library of its own rank", "pictures", "lookup", "user (pictures) links used (lookup), which is not below it"),
        ("a sibling in the platform", "platform/win/mm", "platform/win/net",
         "user (platform/win/mm) links used (platform/win/net), which is not below it"),
        ("a higher rank", "cdcommon", "player", "user (cdcommon) links used (player), which is not below it"),
        ("the test support from a library", "player", "tests/support",
         "user (player) links used (tests), which is not below it"),
        ("from a folder with no rank", "extras", "platform/rtl",
         "user (in extras) has no rank: declare its folder in VELMORIN_RANKS"),
    ]

    def test_links_follow_the_ranks(self):
        for what, user, used, error in self.CASES:
            with self.subTest(what):
                errors = check_links.link_errors(RANKS, graph(user=(user, "library", "used"),
                                                              used=(used, "library")))
                self.assertEqual(errors, [error] if error else [])

    def test_outside_libraries_have_no_rank_to_keep(self):
        self.assertEqual(check_links.link_errors(RANKS, graph(pictures=("pictures", "library", "ZLIB::ZLIB"))), [])

    def test_a_cycle_in_one_folder_is_named(self):
        errors = check_links.link_errors(RANKS, graph(a=("player", "library", "b"), b=("player", "library", "a")))
        self.assertEqual(errors, ["link cycle: a -> b -> a"])

    def test_a_folder_declared_twice(self):
        ranks = check_links.read_ranks('set(VELMORIN_RANKS "player" "lookup player")\nset(VELMORIN_MIRRORS tests)')
        self.assertEqual(check_links.declaration_errors(ranks),
                         ["CMakeLists.txt: player has more than one rank in VELMORIN_RANKS"])


class IncludeTest(unittest.TestCase):
    HEADERS = {"pictures/Cdimgfrm.h": "", "lookup/cddbTOC.h": "", "player/Cdmain.h": "", "tests/support/Fixture.h": ""}
    CASES = [
        # (what, including file, included header, the error it gives or None)
        ("a lower rank", "player/Cdmain.cpp", "pictures/Cdimgfrm.h", None),
        ("a header of the same folder by name", "player/Cdmain.cpp", "Cdmain.h", None),
        ("a header outside the project", "player/Cdmain.cpp", "zlib/zlib.h", None),
        ("another test folder's support", "tests/player/MainTest.cpp", "tests/support/Fixture.h", None),
        ("its own rank", "pictures/Cdimgfrm.cpp", "lookup/cddbTOC.h",
         "pictures/Cdimgfrm.cpp:2: includes lookup/cddbTOC.h (lookup), which is not below pictures"),
        ("a higher rank", "cdcommon/Misc.cpp", "player/Cdmain.h",
         "cdcommon/Misc.cpp:2: includes player/Cdmain.h (player), which is not below cdcommon"),
        ("from a folder with no rank", "extras/Thing.cpp", "player/Cdmain.h",
         "extras/Thing.cpp has no rank: declare its folder in VELMORIN_RANKS"),
    ]

    def test_includes_follow_the_ranks(self):
        for what, name, header, error in self.CASES:
            with self.subTest(what):
                sources = dict(self.HEADERS, **{name: f'// {what}\n#include "{header}"\n'})
                self.assertEqual(check_links.include_errors(RANKS, sources), [error] if error else [])


class GraphTest(unittest.TestCase):
    TARGETS = graph(cdcommon=("cdcommon", "library", "platform_rtl"),
                    pictures=("pictures", "library", "cdcommon", "platform_rtl", "JPEG::JPEG"),
                    platform_rtl=("platform/rtl", "library"),
                    tests_player=("tests/player", "program", "pictures"),
                    tests_support=("tests/support", "library", "platform_rtl"))

    def test_each_rank_shows_its_libraries_and_the_links_not_reached_through_others(self):
        lines = [line.split() for line in check_links.graph_text(RANKS, self.TARGETS).splitlines()]
        self.assertEqual(lines, [["rank", "0:", "platform/rtl"], ["platform_rtl", "->", "-"],
                                 ["rank", "2:", "cdcommon"], ["cdcommon", "->", "platform_rtl"],
                                 ["rank", "3:", "pictures,", "lookup"], ["pictures", "->", "cdcommon", "+", "JPEG::JPEG"],
                                 ["rank", "5:", "tests"], ["tests_support", "->", "platform_rtl"]])

    def test_a_stale_graph_fails(self):
        old = f"before\n{check_links.GRAPH_START}\nold graph\n{check_links.GRAPH_END}\nafter\n"
        new = check_links.with_graph(old, check_links.graph_block(RANKS, self.TARGETS))
        self.assertTrue(new.startswith("before\n") and new.endswith("\nafter\n"))
        docs = {check_links.UNITS_DOC: ""}
        self.assertEqual(check_links.doc_errors(dict(docs, **{check_links.BUILD_DOC: new}),
                                                dict(docs, **{check_links.BUILD_DOC: new})), [])
        self.assertEqual(check_links.doc_errors(dict(docs, **{check_links.BUILD_DOC: old}),
                                                dict(docs, **{check_links.BUILD_DOC: new})),
                         ["docs/BUILD.md's graph is not the one CMake gives: run scripts/check-links.py --update-docs"])


class UnitsTest(unittest.TestCase):
    SOURCES = {
        "player/Abtvln.h": "// The about box: the program's icon, name and version. More.\n#pragma once\n",
        "player/Abtvln.cpp": "",
        "cdcommon/Misc.h": "// Small routines (numbers from text) that both programs share.\n",
        "platform/rtl/Format.h": "// TFormat: a | in a table cell; the rest.\n",
        "tests/player/PlayerFixture.h": "// Not a unit of the system.\n",
    }

    def test_each_header_of_the_source_folders_is_a_unit_with_what_its_comment_says(self):
        self.assertEqual(check_links.units(RANKS, self.SOURCES),
                         [("Abtvln", "player", "The about box"),
                          ("Format", "platform/rtl", "TFormat: a \\| in a table cell"),
                          ("Misc", "cdcommon", "Small routines")])

    def test_an_index_that_lacks_a_unit_or_lists_a_gone_one_fails(self):
        wanted = check_links.units_document(check_links.units(RANKS, self.SOURCES))
        stale = wanted.replace("| `Misc` |", "| `Miscellany` |")
        docs = {check_links.BUILD_DOC: ""}
        self.assertEqual(check_links.doc_errors(dict(docs, **{check_links.UNITS_DOC: stale}),
                                                dict(docs, **{check_links.UNITS_DOC: wanted})),
                         ["docs/UNITS.md lacks the unit Misc of cdcommon",
                          "docs/UNITS.md lists Miscellany of cdcommon, which is not there"])


if __name__ == "__main__":
    unittest.main()
