#!/usr/bin/env python3
"""Makes the resources of every face from the catalogue: the names
(catalogue/all.names and the files it includes), the faces
(catalogue/faces.list) and each face's texts file and dialog folder.
Writes into OUT:
  face_list.h      the faces for the code (FACE_LIST)
  face_strings.rc  one string table a face
  face_dialogs.rc  one LANGUAGE block a face with its dialog templates
  NAME/            the templates of a face made at build time
and fails, naming each problem, when a face's texts lack a name, hold one
the names do not, or take other printf conversions than the English text.
Usage: make-catalogue.py SOURCE_ROOT OUT"""
import pathlib
import re
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import pseudo_face  # noqa: E402

root = pathlib.Path(sys.argv[1]).resolve()
out = pathlib.Path(sys.argv[2]).resolve()
problems = []


def problem(where, what):
    problems.append(f"{where}: {what}")


def read_names():
    """The names in the files' order: [(name, number, code)]."""
    names = []
    entry = re.compile(r'^CATALOGUE_TEXT\((\w+), (\d+), "([a-z0-9-]*)"\)$')
    include = re.compile(r'^#include "(catalogue/\w+\.names)"$')
    for line in (root / "catalogue/all.names").read_text(encoding="utf-8").splitlines():
        match = include.match(line)
        if not match:
            continue
        path = root / match.group(1)
        for number, text in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            if text.startswith("CATALOGUE_TEXT"):
                found = entry.match(text)
                if not found:
                    problem(f"{match.group(1)}:{number}", "not a line CATALOGUE_TEXT(NAME, NUMBER, \"code\")")
                    continue
                names.append((found.group(1), int(found.group(2)), found.group(3)))
    return names


def read_texts(relative):
    """A texts file as {name: text}, escapes decoded."""
    texts = {}
    path = root / relative
    name = None
    piece = re.compile(r'^\s*"((?:[^"\\]|\\.)*)"\s*$')
    head = re.compile(r'^(\w+)\s*=\s*(.*)$')
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        where = f"{relative}:{number}"
        if not line.strip() or line.lstrip().startswith("#"):
            name = None if not line.strip() else name
            continue
        match = head.match(line)
        if match:
            name = match.group(1)
            if name in texts:
                problem(where, f"{name} given twice")
            texts[name] = ""
            rest = match.group(2).strip()
            if not rest:
                continue
            line = rest
        found = piece.match(line)
        if not found or name is None:
            problem(where, "neither NAME = \"text\" nor a quoted piece after one")
            continue
        texts[name] += pseudo_face.decode(found.group(1))
    return texts


def conversions(text):
    return [m.group(0) for m in pseudo_face.CONVERSION.finditer(text) if m.group(0) != "%%"]


def rc_literals(text):
    """`text` as the resource compiler's string literals, a piece a line."""
    pieces = re.findall(r"[^\n]*\n|[^\n]+", text)
    return "\n    ".join('"' + pseudo_face.encode(p) + '"' for p in pieces)


def write(path, content):
    path.parent.mkdir(parents=True, exist_ok=True)
    if not path.exists() or path.read_text(encoding="utf-8") != content:
        path.write_text(content, encoding="utf-8")


def main():
    faces = []
    for number, line in enumerate((root / "catalogue/faces.list").read_text(encoding="utf-8").splitlines(), 1):
        if not line.strip() or line.startswith("#"):
            continue
        fields = line.split()
        if len(fields) != 7 or fields[3] not in ("menu", "other", "hidden"):
            problem(f"catalogue/faces.list:{number}", "not FACE NAME LANGUAGE menu|other|hidden TEXTS DIALOGS CALLED")
            continue
        faces.append(dict(zip(("face", "name", "language", "offered", "texts", "dialogs", "called"), fields)))
    names = read_names()
    known = {name for name, _, _ in names}
    for face in faces:
        if face["called"] not in known:
            problem("catalogue/faces.list", f"{face['called']}, the name of {face['name']}, is no name of the catalogue")
    texts = {}
    for face in faces:
        if not face["texts"].startswith("pseudo:"):
            texts[face["name"]] = read_texts(face["texts"])
    for face in faces:
        if face["texts"].startswith("pseudo:"):
            source = texts.get(face["texts"][len("pseudo:"):], {})
            texts[face["name"]] = {name: pseudo_face.pseudo_text(text) for name, text in source.items()}
    english = texts.get("en", {})
    for face in faces:
        mine = texts[face["name"]]
        where = face["texts"] if not face["texts"].startswith("pseudo:") else face["name"]
        for name in known - set(mine):
            problem(where, f"no text for {name}")
        for name in sorted(set(mine) - known):
            problem(where, f"{name} is no name of catalogue/all.names")
        for name in sorted(known & set(mine)):
            if not mine[name]:
                problem(where, f"{name} is empty")
            if name in english and conversions(mine[name]) != conversions(english[name]):
                problem(where, f"{name} takes {conversions(mine[name])}, the English text "
                               f"{conversions(english[name])}")
    if problems:
        for line in problems:
            print(line, file=sys.stderr)
        sys.exit(1)

    head = "// Made by scripts/make-catalogue.py from the catalogue: edit the catalogue, not this.\n"
    language = lambda face: int(face["language"], 16)  # noqa: E731
    block = lambda face: f"LANGUAGE 0x{language(face) & 0x3FF:02X}, 0x{language(face) >> 10:02X}\n"  # noqa: E731

    header = head + ("// FACE(face, name, LANGID, offered in the menu, the face of other display languages,\n"
                     "//      the text that names its language)\n")
    header += "#define FACE_LIST(FACE) \\\n"
    header += " \\\n".join(
        f'    FACE({f["face"]}, L"{f["name"]}", {f["language"]}, {int(f["offered"] != "hidden")}, '
        f'{int(f["offered"] == "other")}, {f["called"]})' for f in faces) + "\n"
    write(out / "face_list.h", header)

    strings = "#pragma code_page(65001)\n" + head
    for face in faces:
        strings += f"\n// {face['name']}\n{block(face)}STRINGTABLE\nBEGIN\n"
        for name, number, _ in names:
            strings += f"    {number}, {rc_literals(texts[face['name']][name])}\n"
        strings += "END\n"
    write(out / "face_strings.rc", strings)

    dialogs = "#pragma code_page(65001)\n" + head
    for face in faces:
        folder = face["dialogs"]
        if folder.startswith("pseudo:"):
            source = next(f["dialogs"] for f in faces if f["name"] == folder[len("pseudo:"):])
            files = sorted((root / source).glob("*_dialog.rc"))
            made = []
            for path in files:
                target = out / face["name"] / path.name
                write(target, pseudo_face.pseudo_template(path.read_text(encoding="utf-8")))
                made.append(str(target))
            includes = made
        else:
            files = sorted((root / folder).glob("*_dialog.rc")) + sorted((root / folder).glob("version.rc"))
            includes = [str(path.relative_to(root)) for path in files]
        dialogs += f"\n// {face['name']}\n{block(face)}"
        dialogs += "".join(f'#include "{path}"\n' for path in includes)
    write(out / "face_dialogs.rc", dialogs)


main()
