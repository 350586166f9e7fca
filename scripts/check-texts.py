#!/usr/bin/env python3
"""Finds text literals that a user would read but the catalogue does not hold:
any string or character literal with a non-ASCII character in the programs'
code (app, ui, features, core, cli). Every such text belongs in the
catalogue: a name in catalogue/*.names, its wording in each language's
texts file. Comments may say
anything. Exits 1 and names each place when one is found."""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")
token = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)
found = 0
for folder in ("app", "ui", "features", "core", "cli"):
    for path in sorted((root / folder).rglob("*")):
        if path.suffix not in (".cpp", ".h"):
            continue
        text = path.read_text(encoding="utf-8")
        for match in token.finditer(text):
            literal = match.group(0)
            if literal.startswith("/"):
                continue
            if any(ord(c) > 0x7F for c in literal):
                line = text.count("\n", 0, match.start()) + 1
                print(f"{path.relative_to(root)}:{line}: text outside the catalogue: {literal}")
                found += 1
sys.exit(1 if found else 0)
