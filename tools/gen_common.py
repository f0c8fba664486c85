"""Shared by the generators of the compiled ISYBAU tables."""

import sys


def write_or_check(path, text, check, script):
    """Writes the generated text, or with `check` only compares it with the file on disk.

    Returns the exit code: 0 when written or up to date, 1 when the file is out of date.
    """
    if check:
        try:
            with open(path, encoding="utf-8", newline="") as f:
                current = f.read()
        except OSError:
            current = None
        if current != text:
            print("%s is out of date; run %s" % (path, script), file=sys.stderr)
            return 1
        return 0
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    return 0


def cpp_literal(text):
    """A u"" literal; everything outside printable ASCII is written as a \\u escape so the
    source is plain ASCII whatever the compiler assumes about the file's encoding."""
    out = []
    for ch in text:
        code = ord(ch)
        if ch in ('"', "\\"):
            out.append("\\" + ch)
        elif 0x20 <= code < 0x7F:
            out.append(ch)
        elif code <= 0xFFFF:
            out.append("\\u%04x" % code)
        else:
            raise ValueError("character outside the BMP in %r" % text)
    return 'u"' + "".join(out) + '"'
