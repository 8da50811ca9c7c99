#!/usr/bin/env python3
"""Checks the project's shape against the declared order of its folders.

The top-level CMakeLists.txt declares the order: VELMORIN_RANKS lists the
folders, lowest rank first, one rank per quoted string; folders that share a
string share a rank and use neither each other nor anything above them. A
folder's sub-folders belong to it unless they are declared themselves
(pictures/nviewlib is part of pictures, tests/support part of tests).
VELMORIN_MIRRORS names the folders (tests, fuzz, benchmarks) that mirror the
source folders.

Checked:
  - links, from CMake's own graph (cmake --graphviz) and each target's folder
    (CMake's file API): no cycle; every target lies in a ranked folder and
    links only targets of its own folder or of lower ranks;
  - includes, from the sources (a header-only use shows no link): every .h and
    .cpp lies in a ranked folder and includes only headers of its own folder or
    of lower ranks;
  - docs/BUILD.md holds the graph these give, between its markers;
  - docs/UNITS.md lists every unit (.h) of the source folders, and no other.

  scripts/check-links.py [--build-dir DIR] [--update-docs]
Without --build-dir, CMake configures the project into a temporary folder.
--update-docs writes the graph into docs/BUILD.md and the unit index into
docs/UNITS.md instead of checking them.
"""
import argparse
import dataclasses
import json
import pathlib
import re
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
BUILD_DOC = "docs/BUILD.md"
UNITS_DOC = "docs/UNITS.md"
GRAPH_START = "<!-- The graph up to the end mark is written by scripts/check-links.py --update-docs. -->"
GRAPH_END = "<!-- End of the written graph. -->"
# The file API client name under which the script asks CMake for its code model.
FILE_API_CLIENT = "client-velmorin-links"
# Shapes cmake --graphviz gives the targets a CMakeLists.txt defines; an egg is
# an executable, the others are static, shared, module, interface and object
# libraries.
PROGRAM_SHAPE = "egg"
LIBRARY_SHAPES = {"octagon", "doubleoctagon", "tripleoctagon", "pentagon", "hexagon"}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


class Ranks:
    """The declared order: each declared folder's rank, and the declared folder
    that holds a path."""

    def __init__(self, levels, mirrors):
        self.levels = levels
        self.mirrors = set(mirrors)
        self.rank = {}
        self.twice = []
        for number, level in enumerate(levels):
            for folder in level:
                if folder in self.rank:
                    self.twice.append(folder)
                self.rank[folder] = number

    def folder_of(self, path):
        """The longest declared folder that holds path (a folder or file), or None."""
        parts = pathlib.PurePosixPath(path).parts
        for length in range(len(parts), 0, -1):
            candidate = "/".join(parts[:length])
            if candidate in self.rank:
                return candidate
        return None

    def may_use(self, user, used):
        """Whether what lies in declared folder user may link or include what lies in used."""
        return user == used or self.rank[used] < self.rank[user]

    def is_source(self, folder):
        """Whether a declared folder holds the system's sources, not a mirror of them."""
        return pathlib.PurePosixPath(folder).parts[0] not in self.mirrors


def cmake_list(text, name):
    """The items of set(<name> ...) in a CMake text: quoted strings and bare words."""
    match = re.search(rf"^\s*set\({name}\s(.*?)\)", text, re.S | re.M)
    if not match:
        raise ValueError(f"CMakeLists.txt has no set({name} ...)")
    body = re.sub(r"#[^\n]*", "", match.group(1))
    return [item.strip('"') for item in re.findall(r'"[^"]*"|[^\s"]+', body)]


def read_ranks(cmake_text):
    levels = [item.split() for item in cmake_list(cmake_text, "VELMORIN_RANKS")]
    return Ranks(levels, cmake_list(cmake_text, "VELMORIN_MIRRORS"))


@dataclasses.dataclass
class Target:
    folder: str  # the folder of the CMakeLists.txt that defines it
    kind: str  # "library", "program" or "other" (a custom target)
    links: set = dataclasses.field(default_factory=set)  # names, the project's and outside ones


def read_graph(build_dir):
    """{name: Target} of the project's targets, as CMake configures them."""
    build = pathlib.Path(build_dir)
    query = build / ".cmake/api/v1/query" / FILE_API_CLIENT / "codemodel-v2"
    query.parent.mkdir(parents=True, exist_ok=True)
    query.touch()
    dot = build / "links.dot"
    subprocess.run(["cmake", "-S", str(ROOT), "-B", str(build), "-G", "Ninja", f"--graphviz={dot}"],
                   check=True, stdout=subprocess.DEVNULL)
    shapes, edges = read_dot(dot.read_text())
    ignored = ignored_targets(build)
    targets = {name: Target(folder, target_kind(shapes.get(name)))
               for name, folder in read_folders(build).items() if not ignored.search(name)}
    for source, target in edges:
        # A test program shows an edge to itself (its test discovery step).
        if source in targets and source != target:
            targets[source].links.add(target)
    return targets


def ignored_targets(build):
    """The pattern of the build-only targets (shared precompiled headers and the
    like) that the build keeps out of CMake's graph, and so out of the ranks."""
    options = build / "CMakeGraphVizOptions.cmake"
    found = re.search(r'GRAPHVIZ_IGNORE_TARGETS\s+"([^"]*)"', options.read_text()) if options.exists() else None
    return re.compile(found.group(1) if found else r"(?!)")


def read_dot(text):
    """The shape of each node and the link edges, by target name, of cmake --graphviz's output."""
    names, shapes, edges = {}, {}, []
    for line in text.splitlines():
        node = re.match(r'\s*"(node\d+)" \[ label = "([^"\\]+)(?:\\n[^"]*)?", shape = (\w+)', line)
        if node:
            names[node.group(1)] = node.group(2)
            shapes[node.group(2)] = node.group(3)
            continue
        edge = re.match(r'\s*"(node\d+)" -> "(node\d+)"', line)
        if edge:
            edges.append((names[edge.group(1)], names[edge.group(2)]))
    return shapes, edges


def read_folders(build):
    """{target name: its folder} from the code model CMake's file API wrote into build."""
    reply = build / ".cmake/api/v1/reply"
    index = json.loads(max(reply.glob("index-*.json")).read_text())
    model = json.loads((reply / index["reply"][FILE_API_CLIENT]["codemodel-v2"]["jsonFile"]).read_text())
    configuration = model["configurations"][0]
    folders = [directory["source"] for directory in configuration["directories"]]
    return {target["name"]: folders[target["directoryIndex"]] for target in configuration["targets"]}


def target_kind(shape):
    if shape == PROGRAM_SHAPE:
        return "program"
    return "library" if shape in LIBRARY_SHAPES else "other"


def find_cycle(targets):
    """A list of targets forming a link cycle, or None."""
    state = {}  # 1 while on the path, 2 when done
    path = []

    def visit(node):
        state[node] = 1
        path.append(node)
        for following in sorted(targets[node].links & targets.keys()):
            if state.get(following) == 1:
                return path[path.index(following):] + [following]
            if following not in state:
                cycle = visit(following)
                if cycle:
                    return cycle
        path.pop()
        state[node] = 2
        return None

    for node in sorted(targets):
        if node not in state:
            cycle = visit(node)
            if cycle:
                return cycle
    return None


def declaration_errors(ranks):
    return [f"CMakeLists.txt: {folder} has more than one rank in VELMORIN_RANKS" for folder in ranks.twice]


def link_errors(ranks, targets):
    errors = []
    cycle = find_cycle(targets)
    if cycle:
        errors.append("link cycle: " + " -> ".join(cycle))
    for name, target in sorted(targets.items()):
        own = ranks.folder_of(target.folder)
        if own is None:
            errors.append(f"{name} (in {target.folder}) has no rank: declare its folder in VELMORIN_RANKS")
            continue
        for used in sorted(target.links & targets.keys()):
            theirs = ranks.folder_of(targets[used].folder)
            if theirs is not None and not ranks.may_use(own, theirs):
                errors.append(f"{name} ({own}) links {used} ({theirs}), which is not below it")
    return errors


def include_errors(ranks, sources):
    """sources: {path: text} of every tracked .h and .cpp."""
    errors = []
    for name, text in sorted(sources.items()):
        own = ranks.folder_of(name)
        if own is None:
            errors.append(f"{name} has no rank: declare its folder in VELMORIN_RANKS")
            continue
        for number, line in enumerate(text.splitlines(), 1):
            match = INCLUDE.match(line)
            # One part: a header of the same folder; not tracked: an outside one.
            if not match or "/" not in match.group(1) or match.group(1) not in sources:
                continue
            theirs = ranks.folder_of(match.group(1))
            if theirs is not None and not ranks.may_use(own, theirs):
                errors.append(f"{name}:{number}: includes {match.group(1)} ({theirs}), which is not below {own}")
    return errors


def drawn(ranks, targets):
    """The targets the graph shows: every library and every program but the mirrors' (tests, fuzz
    targets, benchmarks), each with its rank."""
    shown = {}
    for name, target in targets.items():
        folder = ranks.folder_of(target.folder)
        if folder is None or target.kind == "other":
            continue
        if target.kind == "program" and not ranks.is_source(folder):
            continue
        shown[name] = ranks.rank[folder]
    return shown


def reaches(targets, start):
    """Every project target that start reaches through its links, start not included."""
    seen, todo = set(), [start]
    while todo:
        for following in targets[todo.pop()].links & targets.keys():
            if following not in seen:
                seen.add(following)
                todo.append(following)
    return seen


def direct_links(targets, name):
    """The project targets name links that it does not also reach through another of its links."""
    linked = targets[name].links & targets.keys()
    through = set().union(*(reaches(targets, used) for used in linked))
    return sorted(linked - through)


def graph_text(ranks, targets):
    shown = drawn(ranks, targets)
    width = max(len(name) for name in shown) + len(" (program)")
    lines = []
    for number, level in enumerate(ranks.levels):
        names = sorted((name for name, rank in shown.items() if rank == number),
                       key=lambda name: (ranks.folder_of(targets[name].folder), name.lower()))
        if not names:
            continue
        lines.append(f"rank {number}: {', '.join(level)}")
        for name in names:
            target = targets[name]
            label = name + (" (program)" if target.kind == "program" else "")
            links = ", ".join(direct_links(targets, name))
            outside = ", ".join(sorted(target.links - targets.keys()))
            lines.append(f"  {label:<{width}} -> {links or '-'}" + (f"  + {outside}" if outside else ""))
    return "\n".join(lines)


def graph_block(ranks, targets):
    return f"{GRAPH_START}\n```\n{graph_text(ranks, targets)}\n```\n{GRAPH_END}"


def with_graph(document, block):
    """document with the text between the graph marks replaced by block."""
    start, end = document.find(GRAPH_START), document.find(GRAPH_END)
    if start < 0 or end < start:
        raise ValueError(f"{BUILD_DOC} lacks the graph marks")
    return document[:start] + block + document[end + len(GRAPH_END):]


def summary(text):
    """What a header's opening comment says the unit is: its first sentence, up to the first
    colon, semicolon or parenthesis that follows more than one word."""
    comment = []
    for line in text.splitlines():
        if not line.startswith("//"):
            break
        comment.append(line[2:].strip())
    sentence = re.match(r"(.+?)[.!?](?:\s|$)", " ".join(comment))
    what = sentence.group(1) if sentence else " ".join(comment)
    for cut in re.finditer(r": |; | \(", what):
        if " " in what[:cut.start()]:
            what = what[:cut.start()]
            break
    return what.replace("|", "\\|")


def units(ranks, sources):
    """(unit, folder, what it is) for each .h of the source folders, sorted by unit."""
    rows = []
    for name, text in sources.items():
        path = pathlib.PurePosixPath(name)
        folder = ranks.folder_of(name)
        if path.suffix == ".h" and folder is not None and ranks.is_source(folder):
            rows.append((path.stem, str(path.parent), summary(text)))
    return sorted(rows, key=lambda row: (row[0].lower(), row[1]))


def units_document(rows):
    lines = ["# Units", "",
             "Every unit of the programs, the platform and the tools: a `.h` and its `.cpp`, named as the",
             "unit, in the folder given. What it is: the first sentence of the header's own comment.",
             "`scripts/check-links.py` fails when a unit is missing here or listed but gone;",
             "`scripts/check-links.py --update-docs` writes this page anew.", "",
             "| Unit | Folder | What it is |", "| --- | --- | --- |"]
    lines += [f"| `{unit}` | `{folder}` | {what} |" for unit, folder, what in rows]
    return "\n".join(lines) + "\n"


def listed_units(document):
    """(unit, folder) of each row of a unit index."""
    return set(re.findall(r"^\| `([^`]+)` \| `([^`]+)` \|", document, re.M))


def doc_errors(current, wanted):
    """current, wanted: {path: text} of the written documents, as they are and as they should be."""
    errors = []
    if current[BUILD_DOC] != wanted[BUILD_DOC]:
        errors.append(f"{BUILD_DOC}'s graph is not the one CMake gives: run scripts/check-links.py --update-docs")
    listed, present = listed_units(current[UNITS_DOC]), listed_units(wanted[UNITS_DOC])
    errors += [f"{UNITS_DOC} lacks the unit {unit} of {folder}" for unit, folder in sorted(present - listed)]
    errors += [f"{UNITS_DOC} lists {unit} of {folder}, which is not there" for unit, folder in sorted(listed - present)]
    return errors


def tracked_sources():
    names = subprocess.run(["git", "ls-files", "-z", "--", "*.h", "*.cpp"], cwd=ROOT, check=True,
                           capture_output=True, text=True).stdout.split("\0")
    return {name: (ROOT / name).read_text(errors="replace") for name in names if name}


def configured_targets(build_dir):
    if build_dir:
        return read_graph(build_dir)
    with tempfile.TemporaryDirectory(prefix="velmorin-links-") as folder:
        return read_graph(folder)


def written_docs():
    """{path: text} of the documents this script writes, as they are."""
    return {name: (ROOT / name).read_text() if (ROOT / name).exists() else "" for name in (BUILD_DOC, UNITS_DOC)}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build-dir", help="a build folder to read the graph from")
    parser.add_argument("--update-docs", action="store_true",
                        help=f"write the graph into {BUILD_DOC} and the unit index {UNITS_DOC}")
    args = parser.parse_args()
    ranks = read_ranks((ROOT / "CMakeLists.txt").read_text())
    targets = configured_targets(args.build_dir)
    sources = tracked_sources()
    errors = declaration_errors(ranks) + link_errors(ranks, targets) + include_errors(ranks, sources)
    current = written_docs()
    wanted = {BUILD_DOC: with_graph(current[BUILD_DOC], graph_block(ranks, targets)),
              UNITS_DOC: units_document(units(ranks, sources))}
    if args.update_docs:
        for name, text in wanted.items():
            (ROOT / name).write_text(text)
    else:
        errors += doc_errors(current, wanted)
    for error in errors:
        print(error, file=sys.stderr)
    if errors:
        return 1
    print(f"links and includes: {len(targets)} targets in {len(ranks.rank)} ranked folders, each using only "
          "its own folder and lower ranks; the graph and the unit index are current")
    return 0


if __name__ == "__main__":
    sys.exit(main())
