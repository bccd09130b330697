#!/usr/bin/env python3
"""The documentation's check finds drift: each case is a small document and what the check
must say of it (nothing, for one that is true).

    test_check_docs.py --source DIR --build DIR
"""

import argparse
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_docs  # noqa: E402

SOURCE = BUILD = None

FENCE = "```"

# (name, document, the fault expected, or None for a document without faults)
EXAMPLE_CASES = [
    ("true document", f"""
{FENCE}sh
trelvane-emu --quiet --to 0
trelvane-emu nothing-here.toml   # exit 2
{FENCE}

<!-- stderr -->
{FENCE}text
trelvane-emu: …nothing-here.toml…
{FENCE}

<!-- example: s.toml -->
{FENCE}toml
time_limit_ms = 5000
{FENCE}

<!-- output -->
{FENCE}text
...
The time limit of 5000 ms was reached … still running.
{FENCE}

<!-- not run: needs a display -->
{FENCE}sh
trelvane-emu --window
{FENCE}
""", None),
    ("a command that fails", f"""
{FENCE}sh
trelvane-emu --no-such-option
{FENCE}
""", "exited with status 2, not 0"),
    ("a pipeline whose first command fails", f"""
{FENCE}sh
trelvane-emu --no-such-option | head -1
{FENCE}
""", "exited with status 2, not 0"),
    ("a status written that is not the command's", f"""
{FENCE}sh
trelvane-emu --version   # exit 3
{FENCE}
""", "exited with status 0, not 3"),
    ("a line of output the run does not print", f"""
{FENCE}sh
trelvane-emu
{FENCE}

<!-- output -->
{FENCE}text
The supervisor exited with code 1 at 13120 ms.
At the end the system's process held 2 kernel handles (1 event, 1 process).
{FENCE}
""", "did not print, in this order"),
    ("lines of output out of their order", f"""
{FENCE}sh
trelvane-emu
{FENCE}

<!-- output -->
{FENCE}text
All 5 expectations were met.
The supervisor exited with code 1 at 13120 ms.
{FENCE}
""", "did not print, in this order"),
    ("an example scenario that does not parse", f"""
<!-- example: bad.toml -->
{FENCE}toml
[[tap]]
at_ms = "soon"
{FENCE}
""", "exited with status 2, not 0"),
    ("a file example without a marker", f"""
{FENCE}toml
time_limit_ms = 5000
{FENCE}
""", "needs a marker"),
    ("a block left unrun without a reason", f"""
<!-- not run -->
{FENCE}sh
scripts/test-all.sh
{FENCE}
""", "needs its reason"),
    ("a record that is not in the trace", f"""
{FENCE}sh
trelvane-emu --quiet --trace t.jsonl
{FENCE}

<!-- lines of: t.jsonl -->
{FENCE}json
{{"schema":"trelvane-trace","version":2}}
{FENCE}
""", "not a line of t.jsonl"),
    ("an example written into the repository", f"""
<!-- file: examples/new.toml -->
{FENCE}toml
time_limit_ms = 5000
{FENCE}
""", "would be written into the repository"),
]

TABLE_CASES = [
    ("a table that lists every option", """
<!-- options of: trelvane-emu test --help -->
| Option | Meaning |
|---|---|
| `PATH...` | scenarios |
| `-j`, `--jobs N` | at a time |
| `--junit FILE` | the report |
| `--filter GLOB` | by name |
| `--list` | the names |
| `--shard K/N` | a share |
| `-h`, `--help` | usage |
""", None),
    ("an option missing from the table", """
<!-- options of: trelvane-emu test --help -->
| Option | Meaning |
|---|---|
| `-j`, `--jobs N` | at a time |
| `--junit FILE` | the report |
| `--filter GLOB` | by name |
| `--list` | the names |
| `-h`, `--help` | usage |
""", "--shard is in `trelvane-emu test --help` but not in this table"),
    ("an option the program does not have", """
<!-- options of: trelvane-emu test --help -->
| Option | Meaning |
|---|---|
| `-j`, `--jobs N` | at a time |
| `--junit FILE` | the report |
| `--filter GLOB` | by name |
| `--list` | the names |
| `--shard K/N` | a share |
| `--fast` | sooner |
| `-h`, `--help` | usage |
""", "--fast is in this table but not in `trelvane-emu test --help`"),
    ("a rule without a row", """
<!-- rules of: wine/known-pixel-differences.toml -->
| Difference | Rules | Why | Source |
|---|---|---|---|
| none | `no-such-rule` | none | none |
""", "no-such-rule is no rule of wine/known-pixel-differences.toml"),
    ("a row without its source", """
<!-- rules of: wine/known-pixel-differences.toml -->
| Difference | Rules | Why | Source |
|---|---|---|---|
| the text | `text-placement` | neither | |
""", "a row without its source"),
]

# Links from a document in the repository's root.
LINK_CASES = [
    ("links that find their files and headings", """
# A title
See [the examples](docs/README.md#how-the-examples-are-kept-true), [above](#a-title) and
[the fuzz targets](fuzz/README.md); `[not a link](nowhere.md)` in code.
""", None),
    ("a heading that is not there", """
See [the monitor's commands](docs/desk.md#the-monitors-commands).
""", "names no heading of docs/desk.md"),
    ("a file that is not there", """
See [the old README](README-old.md).
""", "names no file"),
]


class CheckFindsDrift(unittest.TestCase):
    def check(self, cases, check, beside=()):
        runner = check_docs.Runner(SOURCE, BUILD)
        for name, text, expected in cases:
            with self.subTest(name), tempfile.TemporaryDirectory() as folder:
                for entry in beside:
                    os.symlink(os.path.join(SOURCE, entry), os.path.join(folder, entry))
                path = os.path.join(folder, "doc.md")
                with open(path, "w", encoding="utf-8") as out:
                    out.write(text)
                faults = "\n".join(f"{line}: {fault}"
                                   for _, line, fault in check(runner, path, "doc.md"))
                if expected is None:
                    self.assertEqual(faults, "")
                else:
                    self.assertIn(expected, faults)

    def test_examples(self):
        self.check(EXAMPLE_CASES, check_docs.check_examples)

    def test_option_tables(self):
        self.check(TABLE_CASES, check_docs.check_tables)

    def test_links(self):
        self.check(LINK_CASES, check_docs.check_links, beside=("docs", "fuzz"))


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True)
    parser.add_argument("--build", required=True)
    args, rest = parser.parse_known_args()
    SOURCE, BUILD = os.path.abspath(args.source), os.path.abspath(args.build)
    unittest.main(argv=[sys.argv[0]] + rest)
