#!/usr/bin/env python3
"""Checks a release archive as a Windows user receives it.

check_archive.py ZIP VERSION win32|win64 CONSOLE(yes|no) LICENSE

The archive must hold exactly the tool at the top, the user's guides in
Chinese and in English, the licence and the demo folder (the tool beside
the simulated board and its board file), with the console companion beside
each tool when the build has one; every name plain ASCII; exes and DLL for
the archive's processor; each guide a UTF-8 text with a byte order mark and
CR LF line ends that names what the archive holds, the English one in
English (nothing but ASCII, save the system menu's item 中文); the licence
the source's LICENSE with CR LF line ends; the board file keeping its
memories in a folder of its own beside it.
"""
import configparser
import os
import struct
import sys
import zipfile

PE_MACHINE = {"win32": 0x014C, "win64": 0x8664}
PE_GUI, PE_CONSOLE = 2, 3


def fail(problems):
    for problem in problems:
        print("check_archive: " + problem)
    sys.exit(1)


def pe_header(data):
    """(machine, subsystem) of a PE file, or None."""
    if data[:2] != b"MZ":
        return None
    offset = struct.unpack_from("<I", data, 0x3C)[0]
    if data[offset:offset + 4] != b"PE\0\0":
        return None
    machine = struct.unpack_from("<H", data, offset + 4)[0]
    subsystem = struct.unpack_from("<H", data, offset + 24 + 68)[0]
    return machine, subsystem


def without_stamp(data):
    """A PE file with its link time stamp and checksum blanked: strip
    writes the time it ran into both copies of a program."""
    offset = struct.unpack_from("<I", data, 0x3C)[0]
    data = bytearray(data)
    data[offset + 8:offset + 12] = bytes(4)
    data[offset + 24 + 64:offset + 24 + 68] = bytes(4)
    return bytes(data)


def check_guide(files, name, problems, mentions):
    """The text of a guide (UTF-8 with a byte order mark, CR LF line ends,
    every variable configured, naming each of `mentions`), "" when it is
    not UTF-8; its problems are added to `problems`."""
    guide = files[name]
    if not guide.startswith(b"\xef\xbb\xbf"):
        problems.append("%s: no UTF-8 byte order mark" % name)
    if guide.replace(b"\r\n", b"").count(b"\n") or guide.replace(b"\r\n", b"").count(b"\r"):
        problems.append("%s: a line end other than CR LF" % name)
    if not guide.endswith(b"\r\n"):
        problems.append("%s: the last line has no line end" % name)
    try:
        text = guide.decode("utf-8-sig")
    except UnicodeDecodeError as error:
        problems.append("%s: not UTF-8 (%s)" % (name, error))
        return ""
    if "@" in text:
        problems.append("%s: a variable left unconfigured" % name)
    for word in mentions:
        if word not in text:
            problems.append("%s does not mention %s" % (name, word))
    return text


def main():
    path, version, system, console, licence_path = sys.argv[1:6]
    problems = []
    expected_name = "PROBE573-%s-%s.zip" % (version, system)
    if os.path.basename(path) != expected_name:
        problems.append("archive named %s, not %s" % (os.path.basename(path), expected_name))

    expected = {"PROBE573.EXE", "USERGUIDE.TXT", "USERGUIDE-EN.TXT", "LICENSE.TXT",
                "demo/PROBE573.EXE", "demo/QZ573DLL.DLL", "demo/QZ573SIM.INI"}
    if console == "yes":
        expected |= {"qz573.exe", "demo/qz573.exe"}
    with zipfile.ZipFile(path) as archive:
        names = [info.filename for info in archive.infolist() if not info.is_dir()]
        files = {name: archive.read(name) for name in names}
    if sorted(names) != sorted(expected):
        problems.append("holds %s, expected %s" % (sorted(names), sorted(expected)))
        fail(problems)
    for name in names:
        if not name.isascii():
            problems.append("%r: a name old unzippers would garble" % name)

    executables = {"PROBE573.EXE": PE_GUI, "qz573.exe": PE_CONSOLE}
    for name, data in files.items():
        base = name.split("/")[-1]
        if base in executables or base.endswith(".DLL"):
            header = pe_header(data)
            if header is None or header[0] != PE_MACHINE[system]:
                problems.append("%s is not a %s program" % (name, system))
            elif base in executables and header[1] != executables[base]:
                problems.append("%s has subsystem %d" % (name, header[1]))
            if b".debug_info" in data:
                problems.append("%s still carries its debug information" % name)
    for base in executables:
        if base in files and without_stamp(files[base]) != without_stamp(files["demo/" + base]):
            problems.append("demo/%s differs from the one at the top" % base)
    if b"QZ573SimRaiseInterrupts" not in files["demo/QZ573DLL.DLL"]:
        problems.append("demo/QZ573DLL.DLL is not the simulated board")

    ini = files["demo/QZ573SIM.INI"]
    if not ini.isascii() or ini.replace(b"\r\n", b"").count(b"\n"):
        problems.append("QZ573SIM.INI: not ASCII with CR LF line ends")
    board = configparser.ConfigParser(comment_prefixes=(";", "#"))
    board.read_string(ini.decode("ascii", "replace"))
    state = board.get("board", "state_dir", fallback="")
    if not state or os.path.isabs(state) or ":" in state or "\\" in state or "/" in state:
        problems.append("QZ573SIM.INI: state_dir %r is not a folder beside the file" % state)
    if board.has_option("board", "trace"):
        problems.append("QZ573SIM.INI: the demo writes no trace")

    licence = files["LICENSE.TXT"]
    with open(licence_path, "rb") as source:
        source_licence = source.read()
    if licence.replace(b"\r\n", b"\n") != source_licence or licence.replace(b"\r\n", b"").count(b"\n"):
        problems.append("LICENSE.TXT: not the source's LICENSE with CR LF line ends")

    bits = "32" if system == "win32" else "64"
    common = [version, "demo\\" + state] + sorted({n.split("/")[-1] for n in names})
    common += ["INT#", "A15", "chip0-eeprom.bin", "chip0-flash.bin",
               "HKEY_CURRENT_USER\\Software\\PROBE573", "Language", "--lang", "中文", "English"]
    check_guide(files, "USERGUIDE.TXT", problems, common + [bits + "位", "在线烧写", "SPI测试", "HELP"])
    english = check_guide(files, "USERGUIDE-EN.TXT", problems,
                          common + [bits + "-bit", "Identity...", "Program identity", "SPI test...",
                                    "Help", "Image files (*.TXT)", "(n+1)th"])
    if english and not english.replace("中文", "").isascii():
        problems.append("USERGUIDE-EN.TXT: characters other than ASCII beside the menu's 中文")

    if problems:
        fail(problems)
    print("check_archive: %s holds %d files as a %s release" % (expected_name, len(names), system))


if __name__ == "__main__":
    main()
