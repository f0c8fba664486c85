#!/usr/bin/python3
"""Generates src/model/schema_order_data.cpp: the schema order of child elements.

A child element the program creates must land at its schema position among its siblings, or
the written file no longer validates. This script walks the official ISYBAU 2013-02 schema from
its root element `Identifikation` and writes, for every element path that can have element
children, the children's names in schema order with their rank. Children of one choice share a
rank (only one of them can occur); a derived type's own children follow those of its base type.
The same name can mean different things in different places (`Knoten` of an object and
`Knoten` of `Geometriedaten`), which is why the table is keyed by the full path.

    /usr/bin/python3 tools/gen_schema_order.py [--shared DIR] [--check]

DIR is the shared data folder (default: ../shared beside the repository) holding
isybau/xsd-2013-02/1302-metadaten.xsd. With --check nothing is written; the exit code is 1 when
the committed file differs from what the script would write.
"""

import argparse
import os
import sys

from gen_common import cpp_literal, write_or_check
import xml.etree.ElementTree as ET

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUTPUT = os.path.join(REPO, "src", "model", "schema_order_data.cpp")
SCRIPT = "tools/gen_schema_order.py"
ENTRY = "1302-metadaten.xsd"
ROOT = "Identifikation"

XS = "{http://www.w3.org/2001/XMLSchema}"


class SchemaError(Exception):
    pass


def local(qname):
    return qname.split(":")[-1] if qname else qname


class Schema:
    """The global definitions of a schema and the files it includes."""

    def __init__(self, folder, entry):
        self.folder = folder
        self.types = {}
        self.elements = {}
        self.groups = {}
        self._loaded = set()
        self._load(entry)

    def _load(self, name):
        path = os.path.normpath(os.path.join(self.folder, name.replace("\\", "/")))
        if path in self._loaded:
            return
        self._loaded.add(path)
        root = ET.parse(path).getroot()
        for node in root:
            tag = node.tag
            if tag in (XS + "include", XS + "import", XS + "redefine"):
                if tag != XS + "include":
                    raise SchemaError("%s: %s is not supported" % (path, tag))
                self._load(node.get("schemaLocation"))
            elif tag == XS + "complexType":
                self.types[node.get("name")] = node
            elif tag == XS + "element":
                self.elements[node.get("name")] = node
            elif tag == XS + "group":
                self.groups[node.get("name")] = node

    def element_decl(self, node):
        """The declaration an element particle stands for (resolves ref=)."""
        ref = node.get("ref")
        if ref:
            decl = self.elements.get(local(ref))
            if decl is None:
                raise SchemaError("unknown element ref %s" % ref)
            return decl
        return node

    def complex_type(self, decl):
        """The complex type of an element declaration, None for simple content."""
        inline = decl.find(XS + "complexType")
        if inline is not None:
            return inline
        type_name = decl.get("type")
        if type_name and not type_name.startswith("xsd:"):
            return self.types.get(local(type_name))
        return None


class Children:
    """Child names with ranks; a rank is shared by the alternatives of a choice."""

    def __init__(self):
        self.items = []  # (name, rank, declaration)
        self.next_rank = 0

    def add(self, name, rank, decl):
        for other, other_rank, _ in self.items:
            if other == name and other_rank != rank:
                raise SchemaError("%s occurs twice with different ranks" % name)
        if all(other != name for other, _, _ in self.items):
            self.items.append((name, rank, decl))


def layout_particle(schema, node, children):
    """Adds the elements of one particle starting at children.next_rank."""
    tag = node.tag
    if tag == XS + "element":
        decl = schema.element_decl(node)
        children.add(decl.get("name"), children.next_rank, decl)
        children.next_rank += 1
    elif tag == XS + "sequence":
        check_single_pass(node)
        for part in node:
            if part.tag != XS + "annotation":
                layout_particle(schema, part, children)
    elif tag in (XS + "choice", XS + "all"):
        # Every alternative starts at the same rank; the choice takes as many ranks as its
        # longest alternative. An xsd:all allows any order, so its members share one rank too.
        if tag == XS + "choice":
            check_single_pass(node)
        start = children.next_rank
        end = start
        for part in node:
            if part.tag == XS + "annotation":
                continue
            children.next_rank = start
            layout_particle(schema, part, children)
            end = max(end, children.next_rank)
        if tag == XS + "all":
            end = start + 1
        children.next_rank = max(end, start + 1)
    elif tag == XS + "group":
        group = schema.groups.get(local(node.get("ref")))
        if group is None:
            raise SchemaError("unknown group %s" % node.get("ref"))
        for part in group:
            if part.tag != XS + "annotation":
                layout_particle(schema, part, children)
    elif tag in (XS + "annotation", XS + "attribute", XS + "attributeGroup", XS + "anyAttribute"):
        pass
    else:
        raise SchemaError("unsupported particle %s" % tag)


def check_single_pass(node):
    """A repeated group with several positions would allow A B A B; no rank order fits that."""
    max_occurs = node.get("maxOccurs", "1")
    if max_occurs != "1" and len([p for p in node if p.tag != XS + "annotation"]) > 1:
        raise SchemaError("repeated %s with several members is not supported" % node.tag)


def layout_type(schema, complex_type, children):
    for node in complex_type:
        if node.tag == XS + "complexContent":
            for derivation in node:
                if derivation.tag == XS + "extension":
                    base = schema.types.get(local(derivation.get("base")))
                    if base is None:
                        raise SchemaError("unknown base type %s" % derivation.get("base"))
                    layout_type(schema, base, children)
                    for part in derivation:
                        layout_particle(schema, part, children)
                elif derivation.tag == XS + "restriction":
                    # A restriction restates the whole content model.
                    for part in derivation:
                        layout_particle(schema, part, children)
        elif node.tag == XS + "simpleContent":
            pass
        else:
            layout_particle(schema, node, children)


def walk(schema):
    """Path -> tuple of (child name, rank) for every element path with element children."""
    table = {}

    def visit(path, decl, ancestors):
        complex_type = schema.complex_type(decl)
        if complex_type is None:
            return
        children = Children()
        layout_type(schema, complex_type, children)
        if not children.items:
            return
        table[path] = tuple((name, rank) for name, rank, _ in children.items)
        if id(complex_type) in ancestors:
            # A recursive type: its children are known, deeper levels would never end.
            return
        for name, _rank, child in children.items:
            visit(path + "/" + name, child, ancestors | {id(complex_type)})

    root = schema.elements.get(ROOT)
    if root is None:
        raise SchemaError("root element %s not found" % ROOT)
    visit(ROOT, root, frozenset())
    return table


def render(table):
    # Identical child lists (one named type used in many places) are written once.
    lists = []
    list_start = {}
    for children in table.values():
        if children not in list_start:
            list_start[children] = sum(len(c) for c in lists)
            lists.append(children)

    lines = [
        "// GENERATED FILE - do not edit by hand.",
        "// Written by %s from the ISYBAU 2013-02 schema (isybau/xsd-2013-02/%s);" % (SCRIPT, ENTRY),
        "// run the script again to change it.",
        "",
        '#include "model/schema_order.h"',
        "",
        "namespace {",
        "",
        "// Child lists, one after the other: name and rank (alternatives of a choice share a rank).",
        "constexpr TSchemaChildDef caChildren[] = {",
    ]
    for children in lists:
        lines.append("    // %d" % list_start[children])
        for name, rank in children:
            lines.append("    {%s, %d}," % (cpp_literal(name), rank))
    lines.append("};")
    lines.append("")
    lines.append("// Element path -> its child list (first child, count).")
    lines.append("constexpr TSchemaParentDef caParents[] = {")
    for path, children in table.items():
        lines.append("    {%s, %d, %d}," % (cpp_literal(path), list_start[children], len(children)))
    lines.append("};")
    lines.append("")
    lines.append("} // namespace")
    lines.append("")
    lines.append("std::span<const TSchemaParentDef> SchemaParentDefs()")
    lines.append("{")
    lines.append("    return caParents;")
    lines.append("}")
    lines.append("")
    lines.append("std::span<const TSchemaChildDef> SchemaChildDefs()")
    lines.append("{")
    lines.append("    return caChildren;")
    lines.append("}")
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--shared", default=os.path.join(os.path.dirname(REPO), "shared"))
    parser.add_argument("--output", default=OUTPUT)
    parser.add_argument("--check", action="store_true",
                        help="compare with the existing file instead of writing it")
    args = parser.parse_args()

    try:
        schema = Schema(os.path.join(args.shared, "isybau", "xsd-2013-02"), ENTRY)
        text = render(walk(schema))
    except (SchemaError, ValueError, OSError, ET.ParseError) as error:
        print("gen_schema_order: %s" % error, file=sys.stderr)
        return 2
    return write_or_check(args.output, text, args.check, SCRIPT)


if __name__ == "__main__":
    sys.exit(main())
