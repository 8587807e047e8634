#!/usr/bin/env python3
"""Checks that the source folders form a ladder: each includes only folders below it.

The order is README.md's paragraph that starts "Folders, lowest first:", a list of
backquoted folder names. A folder is a subsystem folder of src/ (`db`, `browser`), a seam of
src/platform/ (`platform/term`), or `platform` for the files at platform's root; main.cpp is the
top. The script reads every `#include "..."` line under src/ and fails, naming the file and the
line, when a folder includes one that is not below it in that order, and names every cycle
between folders. Run from anywhere: tools/check_ladder.py [ROOT]
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def folder_of(rel):
    """The folder a path under src/ belongs to, or None for a file of src/ itself."""
    parts = pathlib.PurePosixPath(rel).parts
    if len(parts) < 2:
        return None
    if parts[0] == "platform":
        return "platform" if len(parts) == 2 else "platform/" + parts[1]
    return parts[0]


def ladder_order(readme):
    text = readme.read_text(encoding="utf-8")
    match = re.search(r"Folders, lowest first:(.*?)(?:\n\s*\n|\Z)", text, re.S)
    if not match:
        sys.exit(f"{readme}: no paragraph starting 'Folders, lowest first:'")
    names = re.findall(r"`([a-z_/]+)/?`", match.group(1))
    return names


def include_edges(src):
    """(from folder, to folder, file, line number) for every include that crosses folders."""
    edges = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".cpp", ".h") or not path.is_file():
            continue
        here = folder_of(path.relative_to(src).as_posix()) or "main"
        for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
            found = INCLUDE.match(line)
            if not found:
                continue
            there = folder_of(found.group(1))
            if there and there != here:
                edges.append((here, there, path.relative_to(src.parent).as_posix(), number))
    return edges


def cycles(edges):
    """The strongly connected groups of more than one folder (Tarjan's algorithm)."""
    graph = {}
    for a, b, _, _ in edges:
        graph.setdefault(a, set()).add(b)
        graph.setdefault(b, set())
    index, low, stack, on_stack, groups = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on_stack.add(v)
        for w in sorted(graph[v]):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                groups.append(sorted(group))

    for v in sorted(graph):
        if v not in index:
            visit(v)
    return groups


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    src = root / "src"
    order = ladder_order(root / "README.md") + ["main"]
    rank = {name: i for i, name in enumerate(order)}
    edges = include_edges(src)
    faults = []
    folders = {folder_of(p.relative_to(src).as_posix()) for p in src.rglob("*.*")} - {None}
    for name in sorted(folders - set(rank)):
        faults.append(f"src/{name}: not named in README.md's order")
    for a, b, where, number in edges:
        if a in rank and b in rank and rank[b] >= rank[a]:
            faults.append(f"{where}:{number}: {a} includes {b}, which is not below it")
    for group in cycles(edges):
        faults.append("cycle between folders: " + " ".join(group))
    if faults:
        print("\n".join(faults))
        print(f"{len(faults)} fault(s) in the ladder")
        return 1
    print("ladder, lowest first: " + " < ".join(order))
    return 0


if __name__ == "__main__":
    sys.exit(main())
