#!/usr/bin/env python3
"""Checks the shape of the library graph and of the platform's includes.

Links, read from CMake's own graph (cmake --graphviz):
  - no cycle among the project's targets;
  - a platform library links only platform libraries below it, in the order
      platform_rtl < platform_win_kernel < platform_win_gdi < platform_win_user
        < platform_win_mm, platform_win_net < platform_classes < platform_display
    (mm and net do not link each other), and outside libraries (zlib, X11...).
Includes, read from the sources (what a link cannot show, e.g. a header-only
use): no file in a platform folder includes a header of a higher platform
folder, nor one of a subsystem (controls, pictures, lookup, player, installer,
tools, tests).

  scripts/check-links.py [--build-dir DIR]
Without --build-dir, CMake configures the project into a temporary folder.
"""
import argparse
import pathlib
import re
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent

# Rank of each platform library; a library may link only lower ranks.
PLATFORM_RANK = {
    "platform_rtl": 0,
    "platform_win_kernel": 1,
    "platform_win_gdi": 2,
    "platform_win_user": 3,
    "platform_win_mm": 4,
    "platform_win_net": 4,
    "platform_classes": 5,
    "platform_display": 6,
}
# Shapes cmake --graphviz gives the targets a CMakeLists.txt defines
# (executables, static, shared, module, interface and object libraries).
PROJECT_SHAPES = {"egg", "octagon", "doubleoctagon", "tripleoctagon", "pentagon", "hexagon"}


def read_graph(build_dir):
    dot = pathlib.Path(build_dir) / "links.dot"
    subprocess.run(["cmake", "-S", str(ROOT), "-B", str(build_dir), "-G", "Ninja", f"--graphviz={dot}"],
                   check=True, stdout=subprocess.DEVNULL)
    names, shapes, edges = {}, {}, []
    for line in dot.read_text().splitlines():
        node = re.match(r'\s*"(node\d+)" \[ label = "([^"\\]+)(?:\\n[^"]*)?", shape = (\w+)', line)
        if node:
            names[node.group(1)] = node.group(2)
            shapes[node.group(2)] = node.group(3)
            continue
        edge = re.match(r'\s*"(node\d+)" -> "(node\d+)"', line)
        if edge:
            edges.append(edge.groups())
    project = {name for name, shape in shapes.items() if shape in PROJECT_SHAPES and "::" not in name}
    graph = {name: set() for name in project}
    for source, target in edges:
        a, b = names[source], names[target]
        # A test program shows an edge to itself (its test discovery step).
        if a in project and a != b:
            graph[a].add(b)
    return project, graph


def find_cycle(project, graph):
    """A list of targets forming a cycle, or None."""
    state = {}  # 1 while on the path, 2 when done
    path = []

    def visit(node):
        state[node] = 1
        path.append(node)
        for nxt in sorted(graph.get(node, ())):
            if nxt not in project:
                continue
            if state.get(nxt) == 1:
                return path[path.index(nxt):] + [nxt]
            if nxt not in state:
                cycle = visit(nxt)
                if cycle:
                    return cycle
        path.pop()
        state[node] = 2
        return None

    for node in sorted(project):
        if node not in state:
            cycle = visit(node)
            if cycle:
                return cycle
    return None


def link_errors(project, graph):
    errors = []
    cycle = find_cycle(project, graph)
    if cycle:
        errors.append("link cycle: " + " -> ".join(cycle))
    for library, rank in PLATFORM_RANK.items():
        for dep in sorted(graph.get(library, ())):
            if dep in PLATFORM_RANK:
                if PLATFORM_RANK[dep] >= rank:
                    errors.append(f"{library} links {dep}, which is not below it")
            elif dep in project:
                errors.append(f"{library} links {dep}, which is not a platform library")
    return errors


def folder_library(folder):
    return folder.replace("/", "_")


def include_errors():
    errors = []
    files = subprocess.run(["git", "ls-files", "platform"], cwd=ROOT, check=True,
                           capture_output=True, text=True).stdout.split()
    include = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
    for name in files:
        if not name.endswith((".h", ".cpp")):
            continue
        own = folder_library(str(pathlib.PurePosixPath(name).parent))
        if own not in PLATFORM_RANK:
            continue
        for number, line in enumerate((ROOT / name).read_text(errors="replace").splitlines(), 1):
            match = include.match(line)
            if not match:
                continue
            header = pathlib.PurePosixPath(match.group(1))
            if len(header.parts) < 2:
                continue  # a header of the same folder, or an outside one
            theirs = folder_library(str(header.parent))
            if theirs in PLATFORM_RANK:
                if theirs != own and PLATFORM_RANK[theirs] >= PLATFORM_RANK[own]:
                    errors.append(f"{name}:{number}: includes {header}, a header of a platform library "
                                  f"not below {own}")
            elif (ROOT / header).exists() and header.parts[0] != "platform":
                errors.append(f"{name}:{number}: includes {header}, a header outside the platform")
    return errors


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build-dir", help="a build folder to read the graph from")
    args = parser.parse_args()
    if args.build_dir:
        project, graph = read_graph(args.build_dir)
    else:
        with tempfile.TemporaryDirectory(prefix="velmorin-links-") as folder:
            project, graph = read_graph(folder)
    errors = link_errors(project, graph) + include_errors()
    for error in errors:
        print(error, file=sys.stderr)
    if errors:
        return 1
    print(f"links and includes: {len(project)} targets, no cycle, the platform layered")
    return 0


if __name__ == "__main__":
    sys.exit(main())
