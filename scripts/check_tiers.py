#!/usr/bin/env python3
"""Checks the include tiers of the source tree.

Fails (exit 1, one line per fault) when
- a file under engine/ includes anything under game/;
- a file under game/<folder>/ includes a game folder of a higher tier;
- game folders of one tier include each other in a loop;
- a game folder is missing from the tier table.

The tiers are read from the table under "## Tiers of the game folders" in docs/ENGINE.md, so the
contract and the check cannot drift apart. Usage: scripts/check_tiers.py [ROOT] (default: the
repository holding this script).
"""

import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]')
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc", ".inl"}


def read_tiers(doc: pathlib.Path):
    """folder -> tier number, from the table rows `| N | folder, folder | ... |`."""
    tiers = {}
    in_section = False
    for line in doc.read_text(encoding="utf-8").splitlines():
        if line.startswith("## "):
            in_section = line.strip() == "## Tiers of the game folders"
            continue
        if not in_section:
            continue
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) < 2 or not cells[0].isdigit():
            continue
        for folder in re.findall(r"`([a-z_]+)/`", cells[1]):
            tiers[folder] = int(cells[0])
    return tiers


def includes(path: pathlib.Path):
    try:
        text = path.read_text(encoding="utf-8", errors="replace")
    except OSError:
        return
    for number, line in enumerate(text.splitlines(), 1):
        m = INCLUDE.match(line)
        if m:
            yield number, m.group(1)


def sources(folder: pathlib.Path):
    if not folder.is_dir():
        return
    for p in sorted(folder.rglob("*")):
        if p.is_file() and p.suffix in SOURCE_SUFFIXES:
            yield p


def find_loop(edges):
    """A loop in the folder graph as a list of folders, or None."""
    state = {}
    stack = []

    def visit(node):
        state[node] = "open"
        stack.append(node)
        for nxt in sorted(edges.get(node, ())):
            if state.get(nxt) == "open":
                return stack[stack.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt)
                if found:
                    return found
        stack.pop()
        state[node] = "done"
        return None

    for node in sorted(edges):
        if node not in state:
            found = visit(node)
            if found:
                return found
    return None


def main(argv):
    root = pathlib.Path(argv[1]) if len(argv) > 1 else pathlib.Path(__file__).resolve().parent.parent
    doc = root / "docs" / "ENGINE.md"
    faults = []
    tiers = read_tiers(doc) if doc.is_file() else {}
    if not tiers:
        print(f"check_tiers: no tier table under '## Tiers of the game folders' in {doc}")
        return 1

    for path in sources(root / "engine"):
        for number, target in includes(path):
            if target.startswith("game/"):
                faults.append(f"{path.relative_to(root)}:{number}: engine/ includes game/ (\"{target}\")")

    game = root / "game"
    folders = sorted(p.name for p in game.iterdir() if p.is_dir()) if game.is_dir() else []
    for folder in folders:
        if folder not in tiers:
            faults.append(f"game/{folder}/: not in the tier table of docs/ENGINE.md")

    # Folder -> folder edges, with one example include for each.
    edges = {}
    example = {}
    for folder in folders:
        for path in sources(game / folder):
            for number, target in includes(path):
                parts = target.split("/")
                if len(parts) < 3 or parts[0] != "game" or parts[1] == folder:
                    continue
                other = parts[1]
                where = f"{path.relative_to(root)}:{number}"
                if other not in tiers:
                    faults.append(f"{where}: includes \"{target}\", whose folder is not in the tier table")
                    continue
                if folder in tiers and tiers[other] > tiers[folder]:
                    faults.append(
                        f"{where}: game/{folder}/ (tier {tiers[folder]}) includes \"{target}\" "
                        f"(tier {tiers[other]}); reach up through an interface that game/{folder}/ owns")
                    continue
                edges.setdefault(folder, set()).add(other)
                example.setdefault((folder, other), where)

    loop = find_loop(edges)
    if loop:
        steps = ", ".join(f"{a} -> {b} ({example[(a, b)]})" for a, b in zip(loop, loop[1:]))
        faults.append(f"game folders include each other in a loop: {steps}")

    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
