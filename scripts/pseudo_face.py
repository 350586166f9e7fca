"""The pseudo face: the English texts and dialog templates with every letter
an accented look-alike (most of them letters code page 936 lacks), every
line a third longer and every text in brackets, so that a text that lost a
character, was cut off or did not come from the catalogue shows at once.
printf conversions, escapes and access keys pass through unchanged."""
import re

LOOK_ALIKES = dict(zip(
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ",
    "åƀçđéƒĝĥîĵķļɱñöþǫŕšţûṽŵẋýžÅƁÇĐÉƑĜĤÎĴĶĻṀÑÖÞǪŔŠŢÛṼŴẊÝŽ"))
# What lengthens a line: letters of average width, so that room made for
# the pseudo face is room for a real translation a third longer.
FILLER = "ŵøłðîñĝ"
CONVERSION = re.compile(r"%[-+ #0]*(?:\*|\d+)?(?:\.(?:\*|\d+))?(?:hh|h|ll|l|L)?[diouxXeEfFgGaAcsp%]")


def _line(line):
    out = []
    at = 0
    shown = 0
    while at < len(line):
        match = CONVERSION.match(line, at)
        if match:
            out.append(match.group(0))
            at = match.end()
            shown += 1
            continue
        c = line[at]
        out.append(LOOK_ALIKES.get(c, c))
        shown += c != "&"
        at += 1
    body = "".join(out)
    if not body.strip():
        return body
    # the padding goes before any spaces the line ends with, which its
    # neighbour text may rely on
    stripped = body.rstrip(" \r")
    extra = (shown + 2) // 3
    return stripped + "".join(FILLER[i % len(FILLER)] for i in range(extra)) + body[len(stripped):]


def pseudo_text(text):
    """`text` (escapes decoded) in the pseudo face."""
    if not text:
        return text
    lines = [_line(line) for line in text.split("\n")]
    body = "\n".join(lines)
    start = len(body) - len(body.lstrip(" \r\n"))
    end = len(body.rstrip(" \r\n"))
    if end <= start:
        return body
    return body[:start] + "[" + body[start:end] + "]" + body[end:]


_TEMPLATE_TEXT = re.compile(
    r'^(\s*(?:CAPTION|CONTROL|LTEXT|RTEXT|CTEXT|PUSHBUTTON|DEFPUSHBUTTON|GROUPBOX|RADIOBUTTON|AUTORADIOBUTTON|'
    r'CHECKBOX|AUTOCHECKBOX|STATE3|AUTO3STATE)\s+)"((?:[^"]|"")*)"')


_ESCAPES = {"n": "\n", "r": "\r", "t": "\t", "\\": "\\", '"': '"'}


def decode(literal):
    """The body of a string literal (C escapes, a quote doubled or escaped) as its text."""
    return re.sub(r'\\(.)|""', lambda m: _ESCAPES.get(m.group(1), m.group(0)) if m.group(1) else '"', literal)


def encode(text):
    """`text` as the body of a resource script's string literal."""
    return (text.replace("\\", "\\\\").replace('"', '""').replace("\n", "\\n").replace("\r", "\\r")
            .replace("\t", "\\t"))


def pseudo_template(script):
    """A dialog template script in the pseudo face: each control's text and
    each caption; ids, classes, fonts and the rest as they are."""
    out = []
    for line in script.split("\n"):
        match = _TEMPLATE_TEXT.match(line)
        if match and match.group(2):
            text = pseudo_text(decode(match.group(2)))
            line = match.group(1) + '"' + encode(text) + '"' + line[match.end():]
        out.append(line)
    return "\n".join(out)
