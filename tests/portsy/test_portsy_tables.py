"""Checks the export and import tables of the built portsy.dll as
`i686-w64-mingw32-objdump -p` reports them.

Usage: test_portsy_tables.py <objdump> <portsy.dll>
"""

import re
import subprocess
import sys
import unittest

EXPECTED_EXPORTS = {1: "init", 2: "inp", 3: "outp"}
EXPECTED_IMPORTS = {
    "kernel32.dll": {"GetVersionExA", "CreateFileA", "CloseHandle"},
    "msvcrt.dll": {"_inp", "_outp"},
}


def section(text, title):
    """The part of objdump's report from `title` up to the next heading
    (a line at the left margin that starts "The " or "PE File ")."""
    start = text.index(title)
    end = re.compile(r"^(The |PE File )", re.M).search(text, start + len(title))
    return text[start:end.start() if end else len(text)]


def indented_lines_after(text, heading):
    """The tab-indented lines that follow the line starting with `heading`."""
    lines = text[text.index(heading):].splitlines()[1:]
    block = []
    for line in lines:
        if not line.startswith("\t"):
            break
        block.append(line.strip())
    return block


def parse_exports(text):
    """Returns (dll name, ordinal base, {ordinal: name})."""
    exports = section(text, "The Export Tables")
    dll_name = re.search(r"^Name\s+[0-9a-fA-F]+\s+(\S+)$", exports, re.M).group(1)
    base = int(re.search(r"^Ordinal Base\s+(\d+)$", exports, re.M).group(1))
    names_part = exports[exports.index("[Ordinal/Name Pointer] Table"):]
    names = {}
    # "\t[   0] init": the index into the export address table, then the name.
    for m in re.finditer(r"^\t\[\s*(\d+)\] (\S+)$", names_part, re.M):
        names[base + int(m.group(1))] = m.group(2)
    return dll_name, base, names


def parse_imports(text):
    """Returns {dll name in lower case: set of imported function names}."""
    imports = section(text, "The Import Tables")
    tables = {}
    current = None
    for line in imports.splitlines():
        dll = re.match(r"^\s+DLL Name: (\S+)$", line)
        # "\t4074\t  136  CloseHandle": address of the hint, hint, name.
        member = re.match(r"^\t[0-9a-fA-F]+\s+\d+\s+(\S+)$", line)
        if dll:
            current = tables.setdefault(dll.group(1).lower(), set())
        elif member and current is not None:
            current.add(member.group(1))
    return tables


class TablesTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.report = subprocess.run([OBJDUMP, "-p", DLL_PATH], check=True,
                                    capture_output=True, text=True).stdout

    def test_a_32_bit_x86_dll(self):
        self.assertIn("file format pei-i386", self.report)
        self.assertRegex(self.report, r"Magic\s+010b\s+\(PE32\)")
        self.assertIn("DLL", indented_lines_after(self.report, "Characteristics"))

    def test_exports(self):
        dll_name, base, names = parse_exports(self.report)
        self.assertEqual(dll_name, "portsy.dll")
        self.assertEqual(base, 1)
        self.assertEqual(names, EXPECTED_EXPORTS)
        address_table = section(self.report, "Export Address Table -- Ordinal Base")
        self.assertEqual(len(re.findall(r"\+base\[", address_table)), 3)

    def test_imports_only_kernel32_and_msvcrt(self):
        self.assertEqual(parse_imports(self.report), EXPECTED_IMPORTS)


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit("usage: test_portsy_tables.py <objdump> <portsy.dll> [unittest options]")
    OBJDUMP = sys.argv.pop(1)
    DLL_PATH = sys.argv.pop(1)
    unittest.main(verbosity=2)
