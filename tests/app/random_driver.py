#!/usr/bin/python3
"""Random whole-program driver for kelvarix.

Each case builds a fresh directory with a random conf.dat and catalogue
(often hostile), runs the program once with random arguments and a random
dialogue on standard input, and checks what any run must satisfy:

  * it ends by itself within the time limit, never by a signal;
  * status 0 with nothing on stderr, or status 1 or 2 with exactly one
    line on stderr (one clean line: no control characters, valid UTF-8);
  * no sanitizer report;
  * nothing is created, changed or removed apart from output/ and the
    obs_*.lst reports in it, kelvarix.png, and the files the case named
    with -o or --png (with the directory -o may create for its file);
    a leftover temporary file (".kelvarix-XXXXXX" and the like) is reported
    as such.

Usage:
  random_driver.py [--binary PATH] [--cases N] [--seed S] [--seconds T]
                   [--jobs J] [--timeout SECS] [--findings DIR] [--keep]
  random_driver.py --seed S --case I      rerun case I of seed S alone
  random_driver.py --replay DIR           rerun a saved failing case

Defaults: the binary build/app/kelvarix of this checkout, 300 cases, a seed
taken from the clock (printed, so a run can be repeated), no time budget,
half the processors as parallel jobs, 20 seconds per run, failing cases
saved under ./random-driver-findings. Every case is derived from the seed
and its index alone, so "--seed S --case I" rebuilds it exactly. With
--seconds T no case is started after T seconds; the runs under way finish.
--verbose prints one line for every case, passed or not.

A failing case is saved as DIR/case-S-I/ with tree/ (the directory as it
was before the run: tree/work is the working directory), stdin, case.json
(arguments and environment) and result.txt
(status, stderr, the reasons). One line per failure is printed; the exit
status is 1 when any case failed, 0 otherwise.

The environment is the caller's without DISPLAY, WAYLAND_DISPLAY and
QT_QPA_PLATFORM (the chart is then drawn off-screen), with the sanitizer
options of scripts/test.sh unless the caller set them, and HOME pointing
at a scratch directory so that Qt's caches stay out of the way.

Cases that are known to hang or fail for reasons being fixed elsewhere are
never generated: no endless input line, no FIFO or device as a file, no
full disk; stdout is always a pipe the driver reads.
"""

import argparse
import concurrent.futures
import hashlib
import json
import os
import random
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import threading
import time

ROOT_MARK = b"@ROOT@"  # stands for the case's root directory in argv and files
HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))

# ---------------------------------------------------------------- generation


class Case:
    """One run: the directory tree, the arguments, the input and the
    environment. Paths in `files` are relative to the case root; a value of
    None is a directory."""

    def __init__(self, seed, index):
        self.seed = seed
        self.index = index
        self.files = {"work": None, "elsewhere": None}
        self.argv = []  # bytes, without the program name
        self.stdin = b""
        self.env = {}
        self.note = ""

    @property
    def name(self):
        return f"case-{self.seed}-{self.index}"


def pick(rng, *weighted):
    """pick(rng, (weight, value), ...) -> value"""
    total = sum(w for w, _ in weighted)
    x = rng.random() * total
    for w, v in weighted:
        x -= w
        if x < 0:
            return v
    return weighted[-1][1]


NORMAL_NAMES = ["RZ Cas", "β Per", "U Cep", "AI Dra", "TX UMa", "Algol", "WW Aur", "δ Lib",
                "V505 Per", "AR Lac", "TW Dra", "Y Cam", "Z Vul", "EE Peg", "CV Boo", "SW Lyn",
                "GSC_4560-02157", "TYC3642", "NSVS 01286630", "V1143 Cyg"]

HOSTILE_NAMES = [
    "a/b", "../../escape", "..\\up", "/etc/passwd", "%s%n%x", "{}", "{0:>99999}", "$(id)", "`id`",
    "\"q\"", "'x'", "\x1b[31mred", "\x01\x02", "bell\x07", "é", "名前 星", "🌟star", "e\u0301",
    "\u200bzw", "\u202eevil", "\ufeffbom", "line\u2028sep", "nel\u0085x", ".", "..", ".hidden",
    ".kelvarix-ABCDEF", "tmpstar", "kelvarix-fake", "*", "-dash", "output", "obs_", "con",
    "x" * 300, "y" * 5000, "z" * 250, "N\x00L", "a\\b/c", "\x7fdel",
]


def star_name(rng, hostile):
    if hostile and rng.random() < 0.5:
        return rng.choice(HOSTILE_NAMES)
    name = rng.choice(NORMAL_NAMES)
    if rng.random() < 0.3:
        name = name.split(" ")[0] + str(rng.randint(0, 999))
    return name


def number_text(rng, low, high, digits):
    return f"{rng.uniform(low, high):.{digits}f}"


# Odd numbers the reader takes, and text it refuses as a number.
ODD_NUMBERS = ["-0", "+5", "5.", ".5", "1e-400", "0e0", "99999999999999999999999999999", "1E2", "00012"]
NOT_NUMBERS = ["nan", "NaN", "inf", "-inf", "1e", "0x1A", "1,5", "1e400", "-1e400", "١٢", "1_000",
               "1e99999999999", "1.5.2", "- 1", "½", "NULL"]


def field(rng, style, normal, odd):
    """A number field: normal; with style "hostile" sometimes an odd but
    readable value; with style "fatal" sometimes one the reader refuses."""
    r = rng.random()
    if style in ("hostile", "fatal") and r < 0.3:
        return rng.choice(odd + ODD_NUMBERS)
    if style == "fatal" and r < 0.4:
        return rng.choice(NOT_NUMBERS)
    return normal()


def star_line(rng, style, tiny_left):
    """A star line and whether its period is tiny (many minima per day)."""
    name = star_name(rng, style != "normal")
    if style != "fatal":
        name = name.replace("\x00", "0")
    ra = field(rng, style, lambda: number_text(rng, 0, 24, 5), ["-5", "25", "1e300", "360", "-0", "23.99999"])
    if style != "fatal" and not ra[:1].isdigit():
        # A second word not starting with a digit belongs to the name.
        ra = "0" + ra.lstrip("+-")
    de = field(rng, style, lambda: number_text(rng, -90, 90, 4), ["91", "-90", "90", "1e300", "-1000", "89.9999"])
    ep = field(rng, style, lambda: number_text(rng, 40000, 60000, 4),
               ["-1e10", "1e10", "0", "-2400000", "1e300", "1e17", "2459000.5", "-99999999"])
    tiny_periods = ["1e-9", "1e-300", "0.0001", "0.003", "5e-7"]
    odd = ["0", "-1.5", "-0", "1e15", "1e300", "1e6", "36500", "0.05", "1e-12"]
    if tiny_left:
        odd += tiny_periods
    per = field(rng, style, lambda: number_text(rng, 0.2, 15, 7), odd)
    tiny = per in tiny_periods or per == "1e-12"
    fields = [name, ra, de, ep, per]
    r = rng.random()
    if r < 0.6:
        fields.append(field(rng, style, lambda: number_text(rng, 0.02, 0.3, 3),
                            ["0", "-0.5", "1", "2", "1e300", "1e-300", "0.999"]))
        if rng.random() < 0.5:
            fields.append(remark(rng, style != "normal"))
    elif r < 0.75:
        # A remark without a duration is one word starting with '-'.
        fields.append("-" + rng.choice(["partial", "total", "EW", "δ", "%n", "x" * 300]))
    sep = rng.choice([" ", "  ", "\t", " \t ", "      "])
    line = sep.join(fields)
    if style == "fatal" and rng.random() < 0.1:
        line = line[: rng.randint(0, len(line))]  # a cut line: too few fields
    if rng.random() < 0.1:
        line = rng.choice(["  ", "\t", ""]) + line + rng.choice(["  ", "\t", ""])
    return line, tiny


def remark(rng, hostile):
    words = ["Algol", "deep total primary", "RS CVn", "pulsating", "partial", "ecc. orbit",
             "P changes", "see BAV", "O-C +0.01"]
    if hostile:
        words += ["%n%n%n", "\x1b]0;title\x07", "日本語", "\u202e", "a\tb\tc", "{}{}{}",
                  "r" * rng.randint(100, 3000), "\x00nul", "\\", "\u2028"]
    return " ".join(rng.choice(words) for _ in range(rng.randint(1, 3)))


def gen_catalogue(rng, style, big):
    """Catalogue bytes, the star names in it and whether a tiny period is in
    it. At most one tiny period: each costs up to ten million candidate
    minima in a search, and more would only make the run slow."""
    lines = []
    names = []
    tiny_seen = False
    if big:
        # Over the 1 MiB piece size of the parallel reader, with CR LF line
        # ends, so that pieces are cut near line ends of both kinds.
        count = rng.randint(22000, 30000)
        for i in range(count):
            lines.append(f"V{i} Big {i % 24}.5 {i % 170 - 80} 58000.{i % 1000} 0.2{i % 97 + 1} 0.1")
            if i % 997 == 0:
                lines.append(rng.choice(["#EW", "## note", "", "   "]))
        names = [f"V{i} Big" for i in range(0, count, 1000)]
    else:
        for _ in range(rng.randint(0, 25)):
            kind = pick(rng, (70, "star"), (8, "heading"), (8, "comment"), (6, "blank"), (4, "epochs"),
                        (4 if style == "fatal" else 0, "garbage"))
            if kind == "star":
                line_style = style if rng.random() < 0.4 else "normal"
                line, tiny = star_line(rng, line_style, not tiny_seen)
                tiny_seen = tiny_seen or tiny
                lines.append(line)
                words = line.split()
                names.append(" ".join(words[:2]) if len(words) > 1 else line.strip())
                names.append(words[0] if words else "")
            elif kind == "heading":
                lines.append(rng.choice(["#EA", "#EB", "#EW", "#", "# ", "#ΕΑ", "#" + "H" * 2000, "#\x1b[2J"]))
            elif kind == "comment":
                lines.append(rng.choice(["## comment", "##", "## name RA Dec epoch period", "##\x00",
                                         "## epochs:" if style == "fatal" else "## epochs: JD",
                                         "##epochs:HJD"]))
            elif kind == "epochs":
                values = ["HJD", "BJD_TDB", "JD", " HJD "]
                if style == "fatal":
                    values += ["hjd", "XYZ", ""]
                lines.append("## epochs: " + rng.choice(values))
            elif kind == "blank":
                lines.append(rng.choice(["", " ", "\t", "  \t  "]))
            else:
                lines.append(rng.choice(["garbage", "A 1 2", "1 2 3 4 5 6 7 8 9", "\x00\x00\x00",
                                         "=" * 500, "A 1 2 3 4 5 6 7 8 9 10 11"]))
    ending = pick(rng, (80, "\n"), (12, "\r\n"), (4, "\r"), (4, "mixed"))
    if big:
        ending = "\r\n"
    if ending == "mixed":
        text = "".join(line + rng.choice(["\n", "\r\n", "\r"]) for line in lines)
    else:
        text = ending.join(lines) + (ending if rng.random() < 0.9 else "")
    data = text.encode("utf-8")
    if style == "fatal" and rng.random() < 0.1:
        # An invalid UTF-8 sequence somewhere: the catalogue is refused.
        at = rng.randint(0, len(data))
        data = data[:at] + rng.choice([b"\xff", b"\xc3\x28", b"\xed\xa0\x80", b"\xf8\x88\x80\x80\x80"]) + data[at:]
    if style != "normal" and rng.random() < 0.05:
        data = b"\xef\xbb\xbf" + data  # a byte order mark
    names = [n for n in names if n]
    return data, names, tiny_seen


def gen_conf(rng, style, catalogue_line):
    lat = field(rng, style, lambda: number_text(rng, -89, 89, 4), ["90", "-90", "91", "1e300", "0", "-1000"])
    lon = field(rng, style, lambda: number_text(rng, -180, 180, 4), ["360", "-720", "1e6", "180", "1e300"])
    elev = field(rng, style, lambda: str(rng.randint(-400, 5000)), ["1e9", "-1e9", "1e300"])
    night = field(rng, style, lambda: rng.choice(["12", "10", "8", "14.5", "24"]),
                  ["0", "-5", "8760", "0.001", "48", "1000", "-1e300", "1e-300"] +
                  (["8761", "1e300"] if style == "fatal" else []))
    colour = rng.choice(["0", "1", "x", "", " ", "0dark", "\x1b"])
    lines = [lat, lon, elev, night, colour]
    if rng.random() < 0.6:
        # Descriptions behind the numbers, past the 20 characters that hold a
        # number, as the sample conf.dat has them.
        comments = ["latitude", "longitude", "elevation", "night length", "colours"]
        width = rng.choice([20, 21, 30])
        lines = [v.ljust(width) + c for v, c in zip(lines, comments)]
    if catalogue_line is not None:
        lines.append(catalogue_line)
    if style != "normal" and len(lines) == 5 and rng.random() < 0.35:
        lines.append("katalog.dat")  # what is read when no line 6 is given, so that more lines may follow
    if style != "normal" and len(lines) == 6:
        r = rng.random()
        if r < 0.15:
            lines.append("L" * rng.randint(1000, 200000))  # a long line after the ones read
        elif r < 0.25:
            lines.append("extra line " + "§" * 1000 + "\x00")
        elif r < 0.35:
            lines[0] = lines[0][:20].ljust(20) + "\x00" * 5 + "garbage"
    if style == "fatal":
        r = rng.random()
        if r < 0.2:
            lines = lines[: rng.randint(0, 4)]
        elif r < 0.3:
            lines.insert(rng.randint(0, len(lines)), "L" * rng.randint(1000, 200000))
        elif r < 0.4:
            lines[rng.randrange(len(lines))] = "\x00garbage\x00"
        elif r < 0.45:
            lines = ["\x00" * rng.randint(1, 100)]
        elif r < 0.5:
            lines[0] = "9" * rng.randint(20, 400)
    ending = pick(rng, (80, "\n"), (14, "\r\n"), (6, "\r"))
    data = (ending.join(lines) + (ending if rng.random() < 0.9 else "")).encode("utf-8")
    if style == "fatal" and rng.random() < 0.1:
        at = rng.randint(0, len(data))
        data = data[:at] + b"\xfe" + data[at:]
    if style == "fatal" and rng.random() < 0.05:
        data = b""
    return data


VALID_TYPED_DATES = ["1.6.2020", "31.12.1999", "29.2.2024", "1.1.2000", "15.7.2031", "21.12.2012",
                     "1.1.1", "31.12.9999", "29.2.2000", "5.11.1605", "1.3.1900", "1.3.1", "2.3.1",
                     "31.10.9999", "30.10.9999", "1.11.9999", "28.2.1", "4.10.1582", "15.10.1582"]
BAD_TYPED_DATES = ["29.2.2023", "0.1.2020", "1.13.2020", "a.b.c", "1.1", "1..1", "..", "",
                   "1.1.99999999999999999999", "-1.1.2020", " 1 . 6 . 2020", "1.6.2020 ", "+1.+6.+2020",
                   "1.6.2020.5", "1.6.0", "32.1.2020", "1.6.10000", "١.٦.٢٠٢٠"]


def typed_date(rng):
    r = rng.random()
    if r < 0.6:
        return rng.choice(VALID_TYPED_DATES[:6])
    if r < 0.75:
        return f"{rng.randint(1, 28)}.{rng.randint(1, 12)}.{rng.randint(1900, 2100)}"
    if r < 0.85:
        return rng.choice(VALID_TYPED_DATES)
    return rng.choice(BAD_TYPED_DATES)


def argument_date(rng):
    r = rng.random()
    if r < 0.35:
        return rng.choice(["today", "tomorrow", "2020-06-01", "1999-12-31", "2024-02-29"])
    if r < 0.7:
        return typed_date(rng)
    return rng.choice(["2020-02-30", "0000-01-01", "9999-12-31", "0001-01-01", "yesterday", "", " today ",
                       "2020-6-1", "20200601", "2020-06-01T00:00", "TODAY", "-1", "2020-1a-01"])


def number_answer(rng, hostile):
    r = rng.random()
    if hostile and r < 0.15:
        return rng.choice(["1e300", "-1e300", "1e-400", " 5 ", "+5", "5.", ".5", "-0", "1E1", "\t-90\t"])
    if hostile and r < 0.18:
        return rng.choice(["nan", "inf", "-inf", "abc", "1e309", "-1e400", "1e", "1,5", "\x00", "0x10"])
    return rng.choice(["", "", "20", "-90", "90", "0", "10", "30", "-10", "-18", "45", "89.9", "-0.5"])


def dialogue(rng, ctx):
    """Answers for a run of the menu, as a list of lines."""
    out = []
    for _ in range(rng.randint(1, 5)):
        choice = pick(rng, (22, "2"), (22, "3"), (18, "4"), (8, "1"), (5, "5"),
                      (10, "junk"))
        if choice == "junk":
            out.append(rng.choice(["", "0", "6", "x", "22", " 2", "4 ", "\t3", "٣", "\x1b[A", "end", "-1",
                                   "5x", "１"]))
            continue
        out.append(choice)
        if choice == "5":
            break
        # The day: today, or another one.
        first = pick(rng, (40, ""), (20, "y"), (35, "n"), (5, rng.choice(["Y", " y ", "yes", "\x00"])))
        out.append(first)
        if first.strip() not in ("", "y") or first == "\x00":
            second = pick(rng, (50, "y"), (15, "s"), (15, "t"), (10, "n"), (10, rng.choice(["", "q", " t "])))
            out.append(second)
            if second.strip() == "y":
                out.append(typed_date(rng))
            elif second.strip() not in ("s", "t"):
                continue
        if choice == "2":
            out.append(number_answer(rng, ctx["hostile"]))
            out.append(rng.choice(["c", "n", "t", "", "x", "T", " n"]))
            device = rng.choice(["f", "s", "", "F", "f "])
            out.append(device)
            if device != "f":
                out.append(rng.choice(["", "", "x", " "]))
        elif choice == "3":
            star_dialogue(rng, ctx, out)
        elif choice == "4":
            out.append(rng.choice(["", "", "x"]))
    if rng.random() < 0.85:
        out.append(rng.choice(["5", "5", " 5 ", "5\t"]))
        if rng.random() < 0.1:
            out.append("after the end")
    return out


def star_dialogue(rng, ctx, out):
    names = ctx["names"]
    r = rng.random()
    if r < 0.5 and names:
        name = rng.choice(names)
    elif r < 0.7 and not ctx["no_all"]:
        name = "*"  # every star: one report per star
    else:
        name = rng.choice(["NoSuchStar", "", " ", "RZ Cas ", "*x", "../x", "q" * 400])
    out.append(name)
    # Long intervals and big counts are the slow part of a search; one of
    # them at most, for one star, in a run.
    heavy = ctx["heavy_left"] > 0 and name != "*" and rng.random() < 0.3
    if heavy:
        ctx["heavy_left"] -= 1
    out.append(number_answer(rng, ctx["hostile"]))
    out.append(number_answer(rng, ctx["hostile"]))
    if heavy and rng.random() < 0.5:
        out.append(rng.choice(["1e9", "1e300", "inf", "nan", "-5", "0", "100000"]))
        out.append(rng.choice(["", "5", "1"]))
    elif heavy:
        out.append(rng.choice(["", "30", "365"]))
        out.append(rng.choice(["100000", "1000000000000", "9999999999999999999", "-5", "0", "1e3", "3.5"]))
    else:
        out.append(rng.choice(["", "", "30", "365", "0", "1", "-5", "400"]))
        out.append(rng.choice(["", "", "5", "1", "0", "-1", "100", "x"]))
    if name != "*":
        device = rng.choice(["f", "s", "", "x"])
        out.append(device)
        if device != "f":
            out.append(rng.choice(["", "", "k"]))
    else:
        out.append(rng.choice(["", "", "x"]))


def hostile_answer(rng):
    return rng.choice([
        "\x1b[2J\x1b[H", "\x00\x00", "é" * 200, "a" * rng.randint(100, 8000), "\udcff", "\r\r", "\t",
        "%s%s%s%n", "\u202e5", "\x7f", "\ufeff2"])


def encode_input(rng, answers, hostile):
    if hostile:
        answers = [hostile_answer(rng) if rng.random() < 0.04 else a for a in answers]
    ending = pick(rng, (85, "\n"), (15, "\r\n"))
    data = "".join(a + ending for a in answers).encode("utf-8", "surrogateescape")
    if rng.random() < 0.12 and data:
        data = data[: rng.randint(0, len(data) - 1)]  # cut short, maybe mid-line
    elif rng.random() < 0.05 and data.endswith(ending.encode()):
        data = data[: -len(ending)]  # the last answer has no line end
    return data


def output_target(rng, kind):
    """A file name for -o or --png, always inside the case's root."""
    ext = {"o": rng.choice([".csv", ".json", ".ics", ".txt", ""]), "png": ".png"}[kind]
    choice = pick(rng, (40, "plain"), (10, "newdir"), (8, "deep"), (8, "elsewhere"), (6, "absolute"),
                  (5, "dir"), (4, "conf"), (4, "hidden"), (4, "odd"), (3, "empty"), (3, "slash"))
    if choice == "plain":
        value = b"report" + ext.encode()
    elif choice == "newdir":
        value = b"sub/report" + ext.encode()
    elif choice == "deep":
        value = b"deep/er/report" + ext.encode()
    elif choice == "elsewhere":
        value = b"../elsewhere/report" + ext.encode()
    elif choice == "absolute":
        value = ROOT_MARK + b"/elsewhere/abs" + ext.encode()
    elif choice == "dir":
        value = rng.choice([b"output", b".", b"..", b"../elsewhere"])
    elif choice == "conf":
        value = rng.choice([b"conf.dat", b"katalog.dat"])
    elif choice == "hidden":
        value = rng.choice([b".hidden", b"tmp.out", b".kelvarix-mine"]) + ext.encode()
    elif choice == "odd":
        value = rng.choice(["rep ort ☃", "a%s", "x\ty", "-", "--"]).encode() + ext.encode()
    elif choice == "empty":
        value = b""
    else:
        value = b"trailing/"
    return value


def number_option(rng):
    return rng.choice(["20", "-90", "0", "90", "-10", "nan", "inf", "1e400", "abc", "", "-5.5", "1e-400", "+3"])


def command_args(rng, ctx):
    kind = pick(rng, (25, "info"), (30, "night"), (30, "search"), (15, "chart"))
    args = [kind]
    if kind == "info":
        args.append(argument_date(rng))
    elif kind == "night":
        args.append(argument_date(rng))
        if rng.random() < 0.5:
            args += ["--min-alt", number_option(rng)]
        if rng.random() < 0.4:
            args += ["--sort", rng.choice(["catalog", "name", "time", "TIME", "x"])]
        if rng.random() < 0.3:
            args += ["--max-sun", number_option(rng)]
        if rng.random() < 0.6:
            args += ["--format", rng.choice(["text", "csv", "json", "ics", "xml", "CSV"])]
        if rng.random() < 0.4:
            args += [rng.choice(["-o", "--output"]), output_target(rng, "o")]
    elif kind == "search":
        r = rng.random()
        if r < 0.45 and ctx["names"]:
            args.append(rng.choice([n for n in ctx["names"] if "\x00" not in n] or ["RZ Cas"]))
            single = True
        elif r < 0.8 and not ctx["no_all"]:
            args.append("--all")
            single = False
        else:
            args += rng.choice([[], ["NoSuchStar"], ["RZ Cas", "--all"], ["*"]])
            single = True
        if rng.random() < 0.6:
            args += ["--from", argument_date(rng)]
        if rng.random() < 0.4:
            args += ["--min-alt", number_option(rng)]
        if rng.random() < 0.4:
            args += ["--max-sun", number_option(rng)]
        heavy = single and ctx["heavy_left"] > 0 and rng.random() < 0.3
        if heavy:
            args += rng.choice([["--days", rng.choice(["1e9", "inf", "nan", "-5", "0", "100000"]), "--count", "3"],
                                ["--days", "365", "--count", rng.choice(["100000", "-5", "0", "99999999999999999999"])]])
        else:
            if rng.random() < 0.4:
                args += ["--days", rng.choice(["30", "365", "0", "1", "-1", "x", "1.5"])]
            if rng.random() < 0.4:
                args += ["--count", rng.choice(["1", "5", "20", "0", "-1", "x", "2.5"])]
        if rng.random() < 0.3:
            args += ["--cover", rng.choice(["full", "ingress", "egress", "minimum:2", "minimum:0", "minimum:1000",
                                            "minimum:1001", "minimum:", "minimum:nan", "minimum:-1", "partial"])]
        if rng.random() < 0.6:
            args += ["--format", rng.choice(["text", "csv", "json", "ics", "xml"])]
        if rng.random() < 0.3:
            args += ["-o", output_target(rng, "o")]
    else:
        args.append(argument_date(rng))
        if rng.random() < 0.5:
            args += ["--page", rng.choice(["1", "2", "3", "0", "-1", "100000", "x", "1.5", "99999999999999999999"])]
        if rng.random() < 0.5:
            args += ["--png", output_target(rng, "png")]
    if rng.random() < 0.05 and len(args) > 1:
        del args[rng.randrange(1, len(args))]  # a missing value or date
    return args


def global_options(rng):
    units = []
    if rng.random() < 0.3:
        units.append(["--precise"])
    if rng.random() < 0.2:
        units.append(["--epochs", pick(rng, (90, rng.choice(["jd", "hjd", "bjd", "HJD", "Bjd"])),
                                       (10, rng.choice(["tdb", ""])))])
    if rng.random() < 0.12:
        units.append(["--config", pick(rng, (70, rng.choice(["conf.dat", "../elsewhere/site.conf",
                                                             "@ROOT@/elsewhere/site.conf"])),
                                       (15, rng.choice(["missing.conf", "output", ".", "katalog.dat", ""])))])
    if rng.random() < 0.25:
        units.append([pick(rng, (70, rng.choice(["katalog.dat", "other.dat", "../elsewhere/cat.dat",
                                                 "@ROOT@/elsewhere/cat.dat"])),
                           (15, rng.choice(["missing.dat", ".", "output", "conf.dat", "", "ka talog.dat", "-"])))])
    rng.shuffle(units)  # options and the catalogue may come in any order
    return [word for unit in units for word in unit]


def odd_args(rng):
    return rng.choice([
        ["--help"], ["--version"], ["night", "--help"], ["-h"], ["--frobnicate"], ["--precise=yes"],
        ["night"], ["info", "today", "night", "today"], ["search"], ["chart", "today", "--page"],
        ["--epochs"], ["--config"], ["info", "31.2.2021"], ["night", "2021-13-01", "--format", "csv"],
        ["info", "today", "extra"], ["--", "info", "today"], ["info", "--", "today"],
        ["night", "today", "--min-alt=5", "--sort=name"], ["search", "--all", "--format", "text", "-o", "x.txt"],
        ["\x1b[31m"], ["-"], ["info", "today\rX"], ["--config=conf.dat", "info", "today"],
        ["night", "today", "--min-alt", "-5"], ["a", "b", "c"], ["info", "\x01"],
    ])


def generate(seed, index):
    rng = random.Random(f"{seed}:{index}")
    case = Case(seed, index)
    # "normal": ordinary files; "hostile": odd but readable ones; "fatal":
    # files that may well be refused, so that the run ends at once.
    style = pick(rng, (35, "normal"), (45, "hostile"), (20, "fatal"))
    big = rng.random() < 0.03
    catalogue, names, tiny = gen_catalogue(rng, style, big)

    # Where the catalogue is and what conf.dat's line 6 says.
    where = pick(rng, (80, "default"), (10, "line6"), (4, "missing"), (6, "line6-odd"))
    catalogue_line = None
    if where == "default":
        case.files["work/katalog.dat"] = catalogue
    elif where == "line6":
        target = rng.choice(["other.dat", "../elsewhere/cat.dat", "@ROOT@/elsewhere/cat.dat"])
        catalogue_line = target + rng.choice(["", "    catalogue file", "\t# mine"])
        case.files["work/other.dat" if target == "other.dat" else "elsewhere/cat.dat"] = catalogue
    elif where == "line6-odd":
        case.files["work/katalog.dat"] = catalogue
        catalogue_line = rng.choice(["", "   ", "missing.dat", "output", ".", "conf.dat", "ka talog.dat",
                                     "katalog.dat trailing words", "\tkatalog.dat"])
    # The other files the arguments may name, mostly present.
    if rng.random() < 0.9:
        case.files.setdefault("work/other.dat", catalogue)
    if rng.random() < 0.9:
        case.files.setdefault("elsewhere/cat.dat", catalogue)
    if rng.random() < 0.9:
        case.files["elsewhere/site.conf"] = gen_conf(rng, style if style != "fatal" else "hostile", None)

    conf_style = style if style != "fatal" or rng.random() < 0.5 else "hostile"
    case.files["work/conf.dat"] = gen_conf(rng, conf_style, catalogue_line)

    # What the directory already holds.
    r = rng.random()
    if r < 0.04:
        case.files["work/output"] = b"a file where the report directory belongs\n"
    elif r < 0.2:
        case.files["work/output"] = None
        case.files["work/output/obs_old.lst"] = b"an older report\n"
    r = rng.random()
    if r < 0.03:
        case.files["work/kelvarix.png"] = None  # a directory: the chart cannot be saved
    elif r < 0.08:
        case.files["work/kelvarix.png"] = b"old image"

    ctx = {"names": names, "hostile": style != "normal", "heavy_left": 0 if (tiny or big) else 1,
           "no_all": big}
    mode = pick(rng, (70, "menu"), (22, "command"), (8, "odd"))
    if mode == "menu":
        args = global_options(rng)
        case.stdin = encode_input(rng, dialogue(rng, ctx), style != "normal")
    elif mode == "command":
        args = command_args(rng, ctx)
        extra = global_options(rng)
        # Options may stand before the command or after all of its words.
        args = extra + args if rng.random() < 0.5 else args + extra
        case.stdin = b"" if rng.random() < 0.8 else b"5\n"
    else:
        args = odd_args(rng)
        case.stdin = b"5\n"
    case.argv = [a if isinstance(a, bytes) else a.encode("utf-8", "surrogateescape") for a in args]
    if big:
        # The precise computations for tens of thousands of stars take
        # longer than a run may; that is the work asked for, not a fault.
        case.argv = [a for a in case.argv if a != b"--precise"]
    case.env["TZ"] = rng.choice(["", "", "UTC", "Europe/Prague", "Pacific/Kiritimati", "Pacific/Pago_Pago",
                                 "America/St_Johns", "Asia/Kathmandu", "Etc/GMT-14", "Etc/GMT+12",
                                 "<+1459>-14:59", "<-2359>23:59", "No/Such_Zone"])
    case.note = f"{mode}, {style}{', big catalogue' if big else ''}"
    return case


# ------------------------------------------------------------------ running


def materialize(case, root):
    rootb = root.encode()
    for rel in sorted(case.files, key=lambda p: p.count("/")):
        path = os.path.join(root, rel)
        content = case.files[rel]
        if content is None:
            os.makedirs(path, exist_ok=True)
        else:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(content.replace(ROOT_MARK, rootb))


def snapshot(root):
    """Every entry under root: its kind, and for a file its digest and mode."""
    seen = {}
    for dirpath, dirnames, filenames in os.walk(root):
        for name in dirnames + filenames:
            path = os.path.join(dirpath, name)
            rel = os.path.relpath(path, root)
            info = os.lstat(path)
            if stat.S_ISDIR(info.st_mode):
                seen[rel] = ("dir",)
            elif stat.S_ISREG(info.st_mode):
                with open(path, "rb") as f:
                    digest = hashlib.sha1(f.read()).hexdigest()
                seen[rel] = ("file", digest, stat.S_IMODE(info.st_mode))
            else:
                seen[rel] = ("other", stat.S_IFMT(info.st_mode))
    return seen


def targets_of(argv):
    """The values of -o, --output and --png in the arguments (a value may
    end up behind another option when a word is missing, so the final
    arguments decide)."""
    found = []
    for i, word in enumerate(argv):
        if word in (b"-o", b"--output", b"--png") and i + 1 < len(argv):
            found.append(argv[i + 1])
        for key in (b"--output=", b"--png="):
            if word.startswith(key):
                found.append(word[len(key):])
    return found


def allowed_paths(case, root):
    """The paths the case may write beyond output/ and kelvarix.png: each -o
    or --png file and the one directory the writer may create for it."""
    allowed = set()
    for value in targets_of(case.argv):
        text = value.replace(ROOT_MARK, root.encode()).decode("utf-8", "surrogateescape")
        full = text if os.path.isabs(text) else os.path.join(root, "work", text)
        rel = os.path.relpath(os.path.normpath(full), root)
        allowed.add(rel)
        parent = os.path.dirname(text)  # "dir/" too: the writer takes "dir" as the directory
        if parent:
            pfull = parent if os.path.isabs(parent) else os.path.join(root, "work", parent)
            allowed.add(os.path.relpath(os.path.normpath(pfull), root))
    return allowed


def looks_temporary(rel):
    base = os.path.basename(rel)
    return base.startswith(".") or "tmp" in base or "kelvarix-" in base


SANITIZER_MARKS = ["AddressSanitizer", "LeakSanitizer", "UndefinedBehaviorSanitizer", "runtime error:",
                   "ThreadSanitizer", "MemorySanitizer", "==ERROR", "SUMMARY: "]


def check(case, root, before, after, status, timed_out, err):
    reasons = []
    if timed_out:
        reasons.append("timed out")
    elif status < 0:
        try:
            name = signal.Signals(-status).name
        except ValueError:
            name = str(-status)
        reasons.append(f"killed by signal {name}")
    text = err.decode("utf-8", "replace")
    if any(mark in text for mark in SANITIZER_MARKS):
        reasons.append("sanitizer report on stderr")
    if not timed_out and status >= 0:
        if status == 0:
            if err:
                reasons.append(f"status 0 but stderr {first_line(err)}")
        elif status in (1, 2):
            if err.count(b"\n") != 1 or not err.endswith(b"\n"):
                ends = err.count(b"\n")
                reasons.append(f"status {status} with {ends} line ends on stderr: {first_line(err)}")
            else:
                line = err[:-1]
                try:
                    line.decode("utf-8")
                except UnicodeDecodeError:
                    reasons.append(f"status {status}, stderr line is not UTF-8: {first_line(err)}")
                if any(b < 0x20 and b != 0x09 or b == 0x7F for b in line):
                    reasons.append(f"status {status}, control characters in the stderr line: {first_line(err)}")
                if not line.startswith(b"kelvarix: "):
                    reasons.append(f"status {status}, stderr line lacks the program's name: {first_line(err)}")
        else:
            reasons.append(f"status {status}: {first_line(err)}")

    allowed = allowed_paths(case, root)
    for rel in sorted(set(before) | set(after)):
        if before.get(rel) == after.get(rel):
            continue
        if rel not in after:
            if rel not in allowed:
                reasons.append(f"removed {rel!r}")
            continue
        kind = after[rel][0]
        if rel == "work/output" and kind == "dir":
            continue
        if rel.startswith("work/output/") and "/" not in rel[len("work/output/"):] and kind == "file":
            base = rel[len("work/output/"):]
            if base.startswith("obs_") and base.endswith(".lst"):
                continue
        if rel == "work/kelvarix.png" and kind == "file":
            continue
        if rel in allowed:
            continue
        what = "left a temporary file" if looks_temporary(rel) else "wrote"
        verb = "new" if rel not in before else "changed"
        reasons.append(f"{what} ({verb} {kind}) {rel!r}")
    return reasons


def first_line(data, limit=160):
    text = data.decode("utf-8", "backslashreplace")
    line = text.split("\n", 1)[0]
    shown = repr(line[:limit] + ("..." if len(line) > limit else ""))
    return shown if data else "(empty)"


def environment(case, home):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    # As scripts/test.sh sets them, unless the caller chose otherwise.
    env.setdefault("ASAN_OPTIONS", "detect_leaks=1:abort_on_error=0")
    env.setdefault("LSAN_OPTIONS", f"suppressions={REPO}/tests/sanitizers/lsan.supp:print_suppressions=0")
    env.setdefault("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1")
    env["HOME"] = home
    env.pop("XDG_RUNTIME_DIR", None)
    for key, value in case.env.items():
        if value:
            env[key] = value
        else:
            env.pop(key, None)
    return env


def run_case(case, binary, scratch, timeout):
    root = tempfile.mkdtemp(prefix="case-", dir=scratch)
    try:
        materialize(case, root)
        before = snapshot(root)
        argv = [binary.encode()] + [a.replace(ROOT_MARK, root.encode()) for a in case.argv]
        proc = subprocess.Popen(argv, cwd=os.path.join(root, "work"), stdin=subprocess.PIPE,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                env=environment(case, os.path.join(scratch, "home")),
                                start_new_session=True)
        timed_out = False
        try:
            out, err = proc.communicate(case.stdin, timeout=timeout)
        except subprocess.TimeoutExpired:
            timed_out = True
            os.killpg(proc.pid, signal.SIGKILL)  # the run's own process group
            out, err = proc.communicate()
        after = snapshot(root)
        reasons = check(case, root, before, after, proc.returncode, timed_out, err)
        return reasons, proc.returncode, err, out
    finally:
        shutil.rmtree(root, ignore_errors=True)


# ------------------------------------------------------------ saving cases


def save_case(case, folder, binary, status, err, out, reasons):
    where = os.path.join(folder, case.name)
    shutil.rmtree(where, ignore_errors=True)
    os.makedirs(where)
    materialize_plain(case, os.path.join(where, "tree"))
    with open(os.path.join(where, "stdin"), "wb") as f:
        f.write(case.stdin)
    record = {
        "argv": [a.decode("utf-8", "surrogateescape") for a in case.argv],
        "env": case.env,
        "note": case.note,
        "seed": case.seed,
        "index": case.index,
        "root_mark": ROOT_MARK.decode(),
    }
    with open(os.path.join(where, "case.json"), "w", encoding="utf-8", errors="surrogateescape") as f:
        json.dump(record, f, indent=1, ensure_ascii=True)
    with open(os.path.join(where, "result.txt"), "wb") as f:
        f.write(f"binary: {binary}\nstatus: {status}\n".encode())
        f.write(b"reasons:\n" + b"".join(f"  {r}\n".encode("utf-8", "backslashreplace") for r in reasons))
        f.write(b"stderr (first 20000 bytes):\n" + err[:20000] + b"\n")
        f.write(b"stdout (last 4000 bytes):\n" + out[-4000:] + b"\n")
    return where


def materialize_plain(case, tree):
    """The tree as generated, with ROOT_MARK left in place (it is replaced
    when the case runs)."""
    for rel in sorted(case.files, key=lambda p: p.count("/")):
        path = os.path.join(tree, rel)
        if case.files[rel] is None:
            os.makedirs(path, exist_ok=True)
        else:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(case.files[rel])


def load_case(where):
    with open(os.path.join(where, "case.json"), encoding="utf-8") as f:
        record = json.load(f)
    case = Case(record["seed"], record["index"])
    case.files = {}
    tree = os.path.join(where, "tree")
    for dirpath, dirnames, filenames in os.walk(tree):
        for name in dirnames:
            case.files[os.path.relpath(os.path.join(dirpath, name), tree)] = None
        for name in filenames:
            with open(os.path.join(dirpath, name), "rb") as f:
                case.files[os.path.relpath(os.path.join(dirpath, name), tree)] = f.read()
    case.files.setdefault("work", None)
    case.files.setdefault("elsewhere", None)
    with open(os.path.join(where, "stdin"), "rb") as f:
        case.stdin = f.read()
    case.argv = [a.encode("utf-8", "surrogateescape") for a in record["argv"]]
    case.env = record["env"]
    case.note = record["note"]
    return case


# -------------------------------------------------------------------- main


def main():
    parser = argparse.ArgumentParser(description="Random whole-program driver for kelvarix "
                                                 "(see the module docstring).")
    parser.add_argument("--binary", default=os.path.join(REPO, "build", "app", "kelvarix"))
    parser.add_argument("--cases", type=int, default=300)
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--seconds", type=float, default=0, help="time budget; 0 for none")
    parser.add_argument("--jobs", type=int, default=max(1, (os.cpu_count() or 2) // 2))
    parser.add_argument("--timeout", type=float, default=20, help="seconds per run")
    parser.add_argument("--findings", default="random-driver-findings")
    parser.add_argument("--case", type=int, default=None, help="run this case index alone")
    parser.add_argument("--replay", default=None, help="rerun a saved case folder")
    parser.add_argument("--keep", action="store_true", help="keep the scratch directory")
    parser.add_argument("--verbose", action="store_true", help="one line per case, passed or not")
    args = parser.parse_args()

    binary = os.path.abspath(args.binary)
    if not os.access(binary, os.X_OK):
        print(f"random_driver: no program at {binary}", file=sys.stderr)
        return 2
    seed = args.seed if args.seed is not None else int(time.time()) % 1000000
    scratch = tempfile.mkdtemp(prefix="kx-random-")
    os.makedirs(os.path.join(scratch, "home"))
    started = time.monotonic()
    failures = 0
    ran = 0
    lock = threading.Lock()

    def one(case, save=True):
        nonlocal failures, ran
        reasons, status, err, out = run_case(case, binary, scratch, args.timeout)
        with lock:
            ran += 1
            if args.verbose:
                print(f"{case.name} ({case.note}): status {status}, {len(out)} bytes out, stderr {first_line(err)}",
                      flush=True)
            if not reasons:
                return
            failures += 1
            where = save_case(case, args.findings, binary, status, err, out, reasons) if save else "-"
            print(f"FAIL {case.name} ({case.note}): {'; '.join(reasons)} [saved in {where}]", flush=True)

    try:
        if args.replay:
            case = load_case(args.replay)
            reasons, status, err, out = run_case(case, binary, scratch, args.timeout)
            print(f"status {status}; stderr {first_line(err)}")
            for r in reasons:
                print("FAIL", r)
            return 1 if reasons else 0
        if args.case is not None:
            case = generate(seed, args.case)
            one(case)
            print(f"random_driver: case {case.name} ({case.note}) "
                  f"{'failed' if failures else 'passed'}; argv {[a for a in case.argv]}")
            return 1 if failures else 0

        print(f"random_driver: seed {seed}, up to {args.cases} cases, binary {binary}", flush=True)
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
            pending = set()
            for index in range(args.cases):
                if args.seconds and time.monotonic() - started > args.seconds:
                    break
                pending.add(pool.submit(one, generate(seed, index)))
                if len(pending) >= 2 * args.jobs:
                    done, pending = concurrent.futures.wait(pending, return_when=concurrent.futures.FIRST_COMPLETED)
                    for d in done:
                        d.result()
            for d in concurrent.futures.as_completed(pending):
                d.result()
    finally:
        if args.keep:
            print(f"random_driver: scratch kept in {scratch}")
        else:
            shutil.rmtree(scratch, ignore_errors=True)
    elapsed = time.monotonic() - started
    print(f"random_driver: {ran} cases in {elapsed:.0f} s, {failures} failed (seed {seed})", flush=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
