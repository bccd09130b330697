#!/usr/bin/env python3
"""Runs the examples of the documentation, so that what it shows stays true.

    check_docs.py examples --source DIR --build DIR FILE.md|FOLDER...
    check_docs.py tables --source DIR --build DIR FILE.md|FOLDER...
    check_docs.py links --source DIR --build DIR FILE.md|FOLDER...

`examples` runs every fenced block of each file as docs/README.md describes ("How the examples
are kept true"): each file in a directory of its own, where the repository's top-level
entries stand as symbolic links and `build/host` is the build directory; the built programs
are on PATH. `tables` checks every table marked `<!-- options of: COMMAND -->` against what
COMMAND (run with --help) lists, and every table marked `<!-- rules of: FILE... -->` against
the ids of the rules in those files. `links` checks that every link to a file of the repository
finds it, and the heading it names. Each fault is printed as FILE:LINE: what is wrong; the exit
status is 1 when there was any.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

COMMAND_TIMEOUT_S = 120

MARKER = re.compile(r"^<!--\s*(not run|example|file|output|stderr|lines of|options of|rules of)\s*(?::\s*(.*?))?\s*-->\s*$")
FENCE = re.compile(r"^( *)(```+)\s*([\w+-]*)\s*$")
EXIT_COMMENT = re.compile(r"#\s*exit\s+(\d+)\s*$")
EXAMPLE_ARGS = re.compile(r"^(\S+\.toml)(?:\s+exit\s+(\d+))?$")

# Programs the docs name bare, found in these folders of the build.
PROGRAM_DIRS = ["emulator", "differential", "differential/pixels", "wine/plan"]


class Block:
    def __init__(self, line, language, text, marker, argument):
        self.line = line            # the line of the opening fence
        self.language = language
        self.text = text
        self.marker = marker        # the marker standing before it, or None
        self.argument = argument


TABLE_MARKERS = ("options of", "rules of")


class Table:
    def __init__(self, line, marker, argument, rows):
        self.line = line
        self.marker = marker        # "options of" or "rules of"
        self.argument = argument    # the command, or the rules files
        self.rows = rows            # (line, cells), without the header row


def parse(path):
    """The fenced blocks and the marked option tables of a Markdown file."""
    blocks, tables, faults = [], [], []
    with open(path, encoding="utf-8") as text:
        lines = text.read().split("\n")
    marker = None
    i = 0
    while i < len(lines):
        line = lines[i]
        found = MARKER.match(line.strip())
        if found:
            marker = (found.group(1), found.group(2) or "", i + 1)
            i += 1
            continue
        fence = FENCE.match(line)
        if fence:
            # A block inside a list item is indented as the item's text is.
            start, indent, closing = i, len(fence.group(1)), fence.group(2)
            i += 1
            body = []
            while i < len(lines) and lines[i].strip() != closing:
                body.append(lines[i][indent:] if lines[i][:indent].isspace() else lines[i])
                i += 1
            if i == len(lines):
                faults.append((start + 1, "a fenced block that is never closed"))
            kind, argument = (marker[0], marker[1]) if marker else (None, "")
            if marker and marker[0] in TABLE_MARKERS:
                faults.append((marker[2], f"'{marker[0]}' must stand before a table"))
                kind = None
            blocks.append(Block(start + 1, fence.group(3), "\n".join(body) + "\n", kind, argument))
            marker = None
            i += 1
            continue
        if marker and marker[0] in TABLE_MARKERS and line.startswith("|"):
            rows = []
            while i < len(lines) and lines[i].startswith("|"):
                cells = [c.strip() for c in lines[i].strip().strip("|").split("|")]
                if cells and not re.fullmatch(r":?-+:?", cells[0]):
                    rows.append((i + 1, cells))
                i += 1
            tables.append(Table(marker[2], marker[0], marker[1], rows[1:]))
            marker = None
            continue
        if line.strip() and marker:
            faults.append((marker[2], "a marker must stand right before its block or table"))
            marker = None
        i += 1
    return blocks, tables, faults


def commands_of(block):
    """The commands of a sh block: (line, command, expected exit status)."""
    commands, pending, first = [], "", None
    for offset, raw in enumerate(block.text.split("\n")):
        line = raw.rstrip()
        if not pending and (not line.strip() or line.lstrip().startswith("#")):
            continue
        if first is None:
            first = block.line + 1 + offset
        if line.endswith("\\"):
            pending += line[:-1] + " "
            continue
        command = pending + line
        pending = ""
        status = EXIT_COMMENT.search(command)
        commands.append((first, command, int(status.group(1)) if status else 0))
        first = None
    return commands


def matches(expected, actual):
    """A line of the docs against a line printed: '…' stands for any text."""
    pattern = ".*".join(re.escape(part) for part in expected.split("…"))
    return re.fullmatch(pattern, actual) is not None


def lines_in_order(expected_text, actual_text):
    """The first expected line (other than '...') not found in order, or None."""
    actual = [line.rstrip() for line in actual_text.split("\n")]
    position = 0
    for expected in (line.rstrip() for line in expected_text.split("\n")):
        if not expected or expected == "...":
            continue
        while position < len(actual) and not matches(expected, actual[position]):
            position += 1
        if position == len(actual):
            return expected
        position += 1
    return None


class Runner:
    def __init__(self, source, build):
        self.source = source
        self.build = build
        self.env = dict(os.environ)
        self.env.pop("DISPLAY", None)
        self.env.pop("WAYLAND_DISPLAY", None)
        self.env["LC_ALL"] = "C.UTF-8"
        folders = [os.path.join(build, d) for d in PROGRAM_DIRS]
        self.env["PATH"] = os.pathsep.join(folders + [self.env.get("PATH", "")])

    def workdir(self):
        """A directory that looks like the repository's root, where the examples may write."""
        work = tempfile.mkdtemp(prefix="trelvane-docs-")
        for name in os.listdir(self.source):
            if name in (".git", "build"):
                continue
            os.symlink(os.path.join(self.source, name), os.path.join(work, name))
        os.makedirs(os.path.join(work, "build"))
        os.symlink(self.build, os.path.join(work, "build", "host"))
        return work

    def run(self, command, cwd):
        try:
            # A pipeline fails when any of its commands does, not only the last.
            done = subprocess.run(["/bin/bash", "-o", "pipefail", "-c", command], cwd=cwd,
                                  env=self.env,
                                  stdin=subprocess.DEVNULL, capture_output=True,
                                  timeout=COMMAND_TIMEOUT_S)
        except subprocess.TimeoutExpired:
            return None, "", ""
        return (done.returncode, done.stdout.decode("utf-8", "replace"),
                done.stderr.decode("utf-8", "replace"))


def check_examples(runner, path, name):
    blocks, _, faults = parse(path)
    work = runner.workdir()
    last = None      # (stdout, stderr) of the last command run
    try:
        for block in blocks:
            where = block.line

            def run_checked(command, status, line):
                code, out, err = runner.run(command, work)
                if code is None:
                    faults.append((line, f"`{command}` did not end within {COMMAND_TIMEOUT_S} s"))
                elif code != status:
                    shown = (err.strip() or out.strip())[-1500:]
                    faults.append((line, f"`{command}` exited with status {code}, "
                                         f"not {status}:\n{shown}"))
                return (out, err)

            if block.marker == "not run":
                if not block.argument:
                    faults.append((where, "'not run' needs its reason: <!-- not run: WHY -->"))
            elif block.marker in ("example", "file"):
                args = EXAMPLE_ARGS.match(block.argument) if block.marker == "example" else None
                target = args.group(1) if args else block.argument
                if not target or os.path.isabs(target) or ".." in target.split("/"):
                    faults.append((where, f"a {block.marker} needs a relative file name"))
                    continue
                destination = os.path.join(work, target)
                parent = os.path.realpath(os.path.dirname(destination))
                if parent != os.path.realpath(work) and not parent.startswith(
                        os.path.realpath(work) + os.sep):
                    faults.append((where, f"{target} would be written into the repository"))
                    continue
                if os.path.lexists(destination):
                    faults.append((where, f"{target} already stands in the examples' folder"))
                    continue
                os.makedirs(os.path.dirname(destination), exist_ok=True)
                with open(destination, "w", encoding="utf-8") as out:
                    out.write(block.text)
                if block.marker == "example":
                    if not args:
                        faults.append((where, "an example is <!-- example: NAME.toml [exit N] -->"))
                        continue
                    status = int(args.group(2) or 0)
                    last = run_checked(f"trelvane-emu {target}", status, where)
            elif block.marker in ("output", "stderr"):
                if last is None:
                    faults.append((where, "output shown before any command ran"))
                    continue
                printed = last[0] if block.marker == "output" else last[1]
                missing = lines_in_order(block.text, printed)
                if missing is not None:
                    faults.append((where, f"the command before did not print, in this order, "
                                          f"the line\n  {missing}\nit printed:\n{printed[-3000:]}"))
            elif block.marker == "lines of":
                try:
                    with open(os.path.join(work, block.argument), encoding="utf-8") as written:
                        have = written.read().split("\n")
                except OSError as error:
                    faults.append((where, f"cannot read {block.argument}: {error.strerror}"))
                    continue
                for offset, line in enumerate(block.text.rstrip("\n").split("\n")):
                    if not any(matches(line, written) for written in have):
                        faults.append((where + 1 + offset, f"not a line of {block.argument}"))
            elif block.language == "sh":
                for line, command, status in commands_of(block):
                    last = run_checked(command, status, line)
            elif block.language == "toml":
                faults.append((where, "a toml block needs a marker: example, file or not run"))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return [(name, line, text) for line, text in faults]


LINK = re.compile(r"\]\(([^)\s]+)\)")


def slug(heading):
    """The anchor a heading gets: lower case, without punctuation, spaces as hyphens."""
    text = re.sub(r"[^\w\- ]", "", heading.strip().lower())
    return text.replace(" ", "-")


def anchors_and_links(path):
    """The anchors of a Markdown file's headings, and its links outside code: (line, target)."""
    anchors, links, seen = set(), [], {}
    in_code = False
    with open(path, encoding="utf-8") as text:
        for number, line in enumerate(text.read().split("\n"), 1):
            if FENCE.match(line):
                in_code = not in_code
                continue
            if in_code:
                continue
            heading = re.match(r"^#+\s+(.*)$", line)
            if heading:
                base = slug(heading.group(1))
                count = seen.get(base, 0)
                seen[base] = count + 1
                anchors.add(base if count == 0 else f"{base}-{count}")
            for target in LINK.findall(re.sub(r"`[^`]*`", "", line)):
                links.append((number, target))
    return anchors, links


def check_links(runner, path, name):
    """Every link to a file of the repository finds it, and the heading it names."""
    faults = []
    for line, target in anchors_and_links(path)[1]:
        if re.match(r"^[a-z]+:", target):
            continue
        file_part, _, anchor = target.partition("#")
        linked = os.path.normpath(os.path.join(os.path.dirname(path), file_part)) if file_part \
            else path
        if not os.path.exists(linked):
            faults.append((name, line, f"the link {target} names no file"))
        elif anchor and linked.endswith(".md") and anchor not in anchors_and_links(linked)[0]:
            faults.append((name, line, f"the link {target} names no heading of {file_part or name}"))
    return faults


OPTION = re.compile(r"(?<![\w-])(--[a-z][a-z0-9-]*|-[a-zA-Z])(?![\w-])")


def help_options(text):
    """The options a CLI11 --help lists: the first words of its option lines."""
    found = set()
    for line in text.split("\n"):
        stripped = line.strip()
        if not stripped.startswith("-"):
            continue
        # "  -q,--quiet  the story only" names its options before the first double space.
        head = re.split(r"\s{2,}", stripped)[0]
        found.update(OPTION.findall(head))
    return found


def check_option_table(runner, table):
    """Every option the command's --help lists is in the table's first column, and the other
    way round."""
    faults = []
    code, out, err = runner.run(table.argument, runner.source)
    if code != 0:
        return [(table.line, f"`{table.argument}` exited with {code}: {err}")]
    listed = help_options(out)
    documented = {}
    for line, cells in table.rows:
        for option in OPTION.findall(cells[0]):
            documented.setdefault(option, line)
    for option in sorted(listed - documented.keys()):
        faults.append((table.line, f"{option} is in `{table.argument}` but not in this table"))
    for option in sorted(documented.keys() - listed):
        faults.append((documented[option], f"{option} is in this table but not in "
                                           f"`{table.argument}`"))
    return faults


def rule_ids(path):
    """The ids of the rules in a rules file: `id = "..."` lines."""
    with open(path, encoding="utf-8") as text:
        return set(re.findall(r'^id\s*=\s*"([^"]+)"', text.read(), re.MULTILINE))


def check_rules_table(runner, table):
    """Every rule of the files has a row (its id in the second column), every id there is a
    rule, and every row names its source (the last column)."""
    faults, files = [], table.argument.split()
    try:
        rules = set().union(*(rule_ids(os.path.join(runner.source, f)) for f in files))
    except OSError as error:
        return [(table.line, f"cannot read the rules: {error}")]
    documented = {}
    for line, cells in table.rows:
        if len(cells) < 3 or not cells[-1]:
            faults.append((line, "a row without its source"))
        for rule in re.findall(r"`([^`]*)`", cells[1] if len(cells) > 1 else ""):
            if not rule.startswith("[["):    # a kind of rule, not one of them
                documented.setdefault(rule, line)
    for rule in sorted(rules - documented.keys()):
        faults.append((table.line, f"the rule {rule} of {' or '.join(files)} has no row here"))
    for rule in sorted(documented.keys() - rules):
        faults.append((documented[rule], f"{rule} is no rule of {' or '.join(files)}"))
    return faults


def check_tables(runner, path, name):
    _, tables, faults = parse(path)
    for table in tables:
        check = check_option_table if table.marker == "options of" else check_rules_table
        faults += check(runner, table)
    return [(name, line, text) for line, text in faults]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("mode", choices=["examples", "tables", "links"])
    parser.add_argument("--source", required=True)
    parser.add_argument("--build", required=True)
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()
    runner = Runner(os.path.abspath(args.source), os.path.abspath(args.build))
    check = {"examples": check_examples, "tables": check_tables, "links": check_links}[args.mode]
    files = []
    for path in args.files:
        if os.path.isdir(path):
            files += sorted(os.path.join(path, f) for f in os.listdir(path) if f.endswith(".md"))
        else:
            files.append(path)
    faults = []
    for path in files:
        name = os.path.relpath(os.path.abspath(path), runner.source)
        faults += check(runner, path, name)
    for name, line, text in faults:
        print(f"{name}:{line}: {text}")
    if not faults:
        print(f"{args.mode}: {len(files)} files checked")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
