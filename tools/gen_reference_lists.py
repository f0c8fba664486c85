#!/usr/bin/python3
"""Generates src/model/reference_lists_data.cpp from the ISYBAU reference-list CSV files.

The program compiles the coded values of the ISYBAU 2013-02 reference tables into static data, so
that building the reference-list module at start-up does no parsing. This script is the only
way that data is written; run it again whenever the CSV files change:

    /usr/bin/python3 tools/gen_reference_lists.py [--shared DIR] [--check]

DIR is the shared data folder (default: ../shared beside the repository) holding
isybau/reference-lists/tables.csv and values.csv. With --check nothing is written; the exit
code is 1 when the committed file differs from what the script would write.
"""

import argparse
import csv
import os
import sys

from gen_common import cpp_literal, write_or_check

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUTPUT = os.path.join(REPO, "src", "model", "reference_lists_data.cpp")
SCRIPT = "tools/gen_reference_lists.py"


def _range(prefix, first, last):
    return ["%s%d" % (prefix, n) for n in range(first, last + 1)]


# The tables the program offers, in the order they are listed in the editor's catalogue.
# G404 is one code for three lists in the standard; the program keeps them apart as G404a/b/c
# (the CSV tells them apart by the letter that starts their title).
OFFERED = (
    _range("M", 100, 105)
    + _range("G", 100, 111)
    + ["S200"]
    + _range("G", 200, 207)
    + _range("G", 300, 310)
    + ["G400", "G401", "G402", "G403", "G404a", "G404b", "G404c"]
    + _range("G", 405, 441)
    + _range("V", 101, 108)
)

# These lists describe environment data where "no value" is not a choice the user makes, so
# they get no leading "nicht definiert" item.
WITHOUT_UNDEFINED = set(_range("G", 106, 111))

# The structure tables show their labels as "code description" (no colon), the way users
# know them from the structure sheets; every other list uses "code : description".
BLANK_FORM = set(_range("G", 401, 441)) | {"G404a", "G404b", "G404c"}

# Codes moved to the end of their list: "0 nicht vorhanden" of G435 is offered last, after
# the kinds of throttle shaft that exist.
MOVE_TO_END = {"G435": ["0"]}

UNDEFINED_VALUE = "-1"
UNDEFINED_LABEL = "nicht definiert"


def read_csv(path):
    with open(path, encoding="utf-8", newline="") as f:
        return list(csv.DictReader(f, delimiter=";"))


def list_name(table_row):
    """The program's name of a CSV table row (G404 gets its letter)."""
    code = table_row["code"]
    if code == "G404":
        letter = table_row["title"].split(" ", 1)[0]
        if letter not in ("a", "b", "c"):
            raise SystemExit("G404 row without a/b/c title: %r" % table_row)
        return code + letter
    return code


def label(name, value, meaning):
    if name in BLANK_FORM:
        return "%s %s" % (value, meaning)
    return "%s : %s" % (value, meaning)


def build_lists(shared):
    folder = os.path.join(shared, "isybau", "reference-lists")
    tables = read_csv(os.path.join(folder, "tables.csv"))
    values = read_csv(os.path.join(folder, "values.csv"))

    by_type = {}
    for row in values:
        by_type.setdefault((row["code"], row["xsd_type"]), []).append(row)

    lists = {}
    for row in tables:
        name = list_name(row)
        if name not in OFFERED:
            continue
        rows = by_type.get((row["code"], row["xsd_type"]), [])
        if len(rows) != int(row["n_values"]):
            raise SystemExit("%s: tables.csv says %s values, values.csv has %d"
                             % (name, row["n_values"], len(rows)))
        items = [(r["value"], r["meaning"]) for r in rows]
        seen = set()
        for value, _ in items:
            if value in seen or value == UNDEFINED_VALUE:
                raise SystemExit("%s: duplicate or reserved value %r" % (name, value))
            seen.add(value)
        for value in MOVE_TO_END.get(name, []):
            moved = [it for it in items if it[0] == value]
            if not moved:
                raise SystemExit("%s: value %r to move to the end is missing" % (name, value))
            items = [it for it in items if it[0] != value] + moved
        pairs = [(v, label(name, v, m)) for v, m in items]
        if name not in WITHOUT_UNDEFINED:
            pairs.insert(0, (UNDEFINED_VALUE, UNDEFINED_LABEL))
        lists[name] = (row["title"], pairs)

    missing = [n for n in OFFERED if n not in lists]
    if missing:
        raise SystemExit("tables missing from tables.csv: %s" % ", ".join(missing))
    return [(n, lists[n][0], lists[n][1]) for n in OFFERED]


def render(lists):
    lines = [
        "// GENERATED FILE - do not edit by hand.",
        "// Written by %s from the ISYBAU 2013-02 reference lists" % SCRIPT,
        "// (isybau/reference-lists/tables.csv and values.csv); run the script again to change it.",
        "",
        '#include "model/reference_lists.h"',
        "",
        "#include <iterator>",
        "",
        "namespace {",
        "",
    ]
    for name, _title, pairs in lists:
        lines.append("constexpr TRefItemDef ca%sItems[] = {" % name)
        for value, text in pairs:
            lines.append("    {%s, %s}," % (cpp_literal(value), cpp_literal(text)))
        lines.append("};")
        lines.append("")
    lines.append("constexpr TRefTableDef caRefTables[] = {")
    for name, title, _pairs in lists:
        lines.append("    {%s, %s, ca%sItems, qsizetype(std::size(ca%sItems))},"
                     % (cpp_literal(name), cpp_literal(title), name, name))
    lines.append("};")
    lines.append("")
    lines.append("} // namespace")
    lines.append("")
    lines.append("std::span<const TRefTableDef> RefTableDefs()")
    lines.append("{")
    lines.append("    return caRefTables;")
    lines.append("}")
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--shared", default=os.path.join(os.path.dirname(REPO), "shared"))
    parser.add_argument("--output", default=OUTPUT)
    parser.add_argument("--check", action="store_true",
                        help="compare with the existing file instead of writing it")
    args = parser.parse_args()

    text = render(build_lists(args.shared))
    return write_or_check(args.output, text, args.check, SCRIPT)


if __name__ == "__main__":
    sys.exit(main())
