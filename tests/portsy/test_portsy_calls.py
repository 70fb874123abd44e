"""Runs the built portsy.dll's exports and entry point in an emulated x86 CPU
against fake KERNEL32 and msvcrt functions.

Usage: test_portsy_calls.py <portsy.dll>
"""

import sys
import unittest

from dll_sandbox import IMAGE_BASE, DllSandbox, Fake

INVALID_HANDLE_VALUE = 0xFFFFFFFF
DRIVER_HANDLE = 0x0000_0C4C
OSVERSIONINFOA_SIZE = 148
PLATFORM_ID_OFFSET = 16

EXPORTS = {"init": 1, "inp": 2, "outp": 3}
STACK_BYTES_REMOVED = {"init": 0, "inp": 4, "outp": 8}

# What GetVersionExA and CreateFileA are expected to receive.
VERSION_QUERY = ("GetVersionExA", OSVERSIONINFOA_SIZE)
OPEN_DEVICE = ("CreateFileA", r"\\.\giveio",
               0x80000000,  # GENERIC_READ
               0,           # no sharing
               0,           # no security attributes
               3,           # OPEN_EXISTING
               0x80,        # FILE_ATTRIBUTE_NORMAL
               0)           # no template file


class FakeWindows:
    """KERNEL32 and msvcrt as portsy sees them, recording every call.

    platform_id: what GetVersionExA reports; device: what CreateFileA returns;
    port_bytes: what _inp reads from each port (0xFF where unset).
    version_fails: GetVersionExA returns FALSE; it then fills nothing, unless
    failed_platform_id is given, which it leaves in the record anyway (what a
    failed call leaves behind is not to be trusted)."""

    def __init__(self, platform_id=2, device=INVALID_HANDLE_VALUE, port_bytes=None,
                 version_fails=False, failed_platform_id=None):
        self.platform_id = platform_id
        self.device = device
        self.port_bytes = port_bytes or {}
        self.version_fails = version_fails
        self.failed_platform_id = failed_platform_id
        self.calls = []

    def fakes(self):
        return {
            ("kernel32.dll", "GetVersionExA"): Fake(self.get_version, 1, callee_pops=True),
            ("kernel32.dll", "CreateFileA"): Fake(self.create_file, 7, callee_pops=True),
            ("kernel32.dll", "CloseHandle"): Fake(self.close_handle, 1, callee_pops=True),
            ("msvcrt.dll", "_inp"): Fake(self.inp, 1, callee_pops=False),
            ("msvcrt.dll", "_outp"): Fake(self.outp, 2, callee_pops=False),
        }

    def get_version(self, sandbox, args):
        info = args[0]
        size = sandbox.read_u32(info)
        self.calls.append(("GetVersionExA", size))
        if size != OSVERSIONINFOA_SIZE:
            return 0  # the real function refuses a record of another size
        if self.version_fails:
            if self.failed_platform_id is not None:
                sandbox.write_u32(info + PLATFORM_ID_OFFSET, self.failed_platform_id)
            return 0
        for offset, value in ((4, 5), (8, 1), (12, 2600), (PLATFORM_ID_OFFSET, self.platform_id)):
            sandbox.write_u32(info + offset, value)
        sandbox.uc.mem_write(info + 20, b"Service Pack 3".ljust(128, b"\0"))
        return 1

    def create_file(self, sandbox, args):
        self.calls.append(("CreateFileA", sandbox.read_c_string(args[0]), *args[1:]))
        return self.device

    def close_handle(self, sandbox, args):
        self.calls.append(("CloseHandle", args[0]))
        return 1

    def inp(self, sandbox, args):
        self.calls.append(("_inp", args[0]))
        return self.port_bytes.get(args[0] & 0xFFFF, 0xFF)

    def outp(self, sandbox, args):
        port, value = args
        self.calls.append(("_outp", port, value))
        return value & 0xFF  # the byte written


def load(windows):
    return DllSandbox(DLL_PATH, windows.fakes())


class PortsyTestCase(unittest.TestCase):
    def assertCallBehaved(self, result, export):
        self.assertEqual(result.bytes_removed, STACK_BYTES_REMOVED[export], "stack cleanup")
        self.assertTrue(result.saved_registers_kept, "ebx, esi, edi, ebp kept")
        self.assertTrue(result.image_unchanged, "the DLL keeps no state of its own")

    @staticmethod
    def lookups(sandbox, export):
        """The export's address found by name and by ordinal."""
        return [("by name", sandbox.export_by_name(export)),
                ("by ordinal", sandbox.export_by_ordinal(EXPORTS[export]))]


class LoadingTest(PortsyTestCase):
    def test_mapped_away_from_its_preferred_base(self):
        sandbox = load(FakeWindows())
        self.assertNotEqual(sandbox.preferred_base, IMAGE_BASE)
        self.assertEqual(sandbox.dll_name(), "portsy.dll")

    def test_names_and_ordinals_find_the_same_functions(self):
        sandbox = load(FakeWindows())
        for name, ordinal in EXPORTS.items():
            with self.subTest(export=name):
                self.assertEqual(sandbox.export_by_name(name), sandbox.export_by_ordinal(ordinal))
        addresses = {sandbox.export_by_ordinal(ordinal) for ordinal in EXPORTS.values()}
        self.assertEqual(len(addresses), 3)

    def test_entry_point_succeeds_and_calls_nothing(self):
        reasons = {"process detach": 0, "process attach": 1,
                   "thread attach": 2, "thread detach": 3}
        for reason_name, reason in reasons.items():
            with self.subTest(reason=reason_name):
                windows = FakeWindows()
                sandbox = load(windows)
                result = sandbox.call(sandbox.entry_point, IMAGE_BASE, reason, 0)
                self.assertEqual(result.value, 1)  # TRUE
                self.assertEqual(result.bytes_removed, 12)
                self.assertTrue(result.saved_registers_kept)
                self.assertTrue(result.image_unchanged)
                self.assertEqual(windows.calls, [])


class InitTest(PortsyTestCase):
    # (case, platform id, CreateFileA result, init result, calls made)
    CASES = [
        ("Win32s, platform 0", 0, DRIVER_HANDLE, 0, [VERSION_QUERY]),
        ("Windows 9x, platform 1", 1, DRIVER_HANDLE, 0, [VERSION_QUERY]),
        ("unknown platform 3 counts as non-NT", 3, DRIVER_HANDLE, 0, [VERSION_QUERY]),
        ("NT without the driver", 2, INVALID_HANDLE_VALUE, 1, [VERSION_QUERY, OPEN_DEVICE]),
        ("NT with the driver", 2, DRIVER_HANDLE, 0,
         [VERSION_QUERY, OPEN_DEVICE, ("CloseHandle", DRIVER_HANDLE)]),
        ("NT, null handle is not closed", 2, 0, 0, [VERSION_QUERY, OPEN_DEVICE]),
    ]

    def assertInitCalls(self, windows, expected, calls):
        """init, found by each lookup, returns `expected` after exactly `calls`."""
        sandbox = load(windows)
        for lookup, init in self.lookups(sandbox, "init"):
            with self.subTest(lookup=lookup):
                windows.calls.clear()
                result = sandbox.call(init)
                self.assertEqual(result.value, expected)
                self.assertEqual(windows.calls, calls)
                self.assertCallBehaved(result, "init")

    def test_cases(self):
        for case, platform_id, device, expected, calls in self.CASES:
            with self.subTest(case=case):
                self.assertInitCalls(FakeWindows(platform_id=platform_id, device=device), expected, calls)

    # A failed version query counts as NT: the device is tried either way.
    # (case, platform id left in the record by the failed call or None,
    #  CreateFileA result, init result, calls made)
    FAILED_QUERY_CASES = [
        ("query fails, driver missing", None, INVALID_HANDLE_VALUE, 1,
         [VERSION_QUERY, OPEN_DEVICE]),
        ("query fails, driver present", None, DRIVER_HANDLE, 0,
         [VERSION_QUERY, OPEN_DEVICE, ("CloseHandle", DRIVER_HANDLE)]),
        ("query fails, record says 9x, driver missing", 1, INVALID_HANDLE_VALUE, 1,
         [VERSION_QUERY, OPEN_DEVICE]),
        ("query fails, record says 9x, driver present", 1, DRIVER_HANDLE, 0,
         [VERSION_QUERY, OPEN_DEVICE, ("CloseHandle", DRIVER_HANDLE)]),
    ]

    def test_failed_version_query_tries_the_device(self):
        for case, left_platform, device, expected, calls in self.FAILED_QUERY_CASES:
            with self.subTest(case=case):
                windows = FakeWindows(device=device, version_fails=True,
                                      failed_platform_id=left_platform)
                self.assertInitCalls(windows, expected, calls)

    def test_two_calls_open_and_close_the_device_twice(self):
        windows = FakeWindows(platform_id=2, device=DRIVER_HANDLE)
        sandbox = load(windows)
        first = sandbox.call(sandbox.export_by_name("init"))
        second = sandbox.call(sandbox.export_by_ordinal(EXPORTS["init"]))
        self.assertEqual((first.value, second.value), (0, 0))
        once = [VERSION_QUERY, OPEN_DEVICE, ("CloseHandle", DRIVER_HANDLE)]
        self.assertEqual(windows.calls, once + once)


class InpTest(PortsyTestCase):
    # (case, port argument, port passed to _inp, byte read there)
    CASES = [
        ("printer port", 0x378, 0x378, 0x5A),
        ("port 0", 0, 0, 0x00),
        ("highest port", 0xFFFF, 0xFFFF, 0x80),
        ("65536 + n addresses port n", 0x10000 + 0x3F8, 0x3F8, 0xC3),
        ("65536 addresses port 0", 0x10000, 0, 0x11),
        ("all bits set", 0xFFFFFFFF, 0xFFFF, 0x80),
    ]

    def test_cases(self):
        for case, port, port_seen, byte in self.CASES:
            with self.subTest(case=case):
                windows = FakeWindows(port_bytes={port_seen: byte})
                sandbox = load(windows)
                for lookup, inp in self.lookups(sandbox, "inp"):
                    with self.subTest(lookup=lookup):
                        windows.calls.clear()
                        result = sandbox.call(inp, port)
                        self.assertEqual(result.value, byte)
                        # The whole slot holds the 16-bit port, zero-extended.
                        self.assertEqual(windows.calls, [("_inp", port_seen)])
                        self.assertCallBehaved(result, "inp")


class OutpTest(PortsyTestCase):
    # (case, port argument, value argument, port passed to _outp, byte written)
    # The value reaches _outp unchanged; _outp writes and returns its low byte.
    CASES = [
        ("printer port", 0x378, 0x41, 0x378, 0x41),
        ("value above 255", 0x378, 0x1A5, 0x378, 0xA5),
        ("value 256 writes 0", 0x80, 0x100, 0x80, 0x00),
        ("value -1", 0x80, 0xFFFFFFFF, 0x80, 0xFF),
        ("65536 + n addresses port n", 0x10000 + 0x2F8, 0x7E, 0x2F8, 0x7E),
    ]

    def test_cases(self):
        for case, port, value, port_seen, written in self.CASES:
            with self.subTest(case=case):
                windows = FakeWindows()
                sandbox = load(windows)
                for lookup, outp in self.lookups(sandbox, "outp"):
                    with self.subTest(lookup=lookup):
                        windows.calls.clear()
                        result = sandbox.call(outp, port, value)
                        self.assertEqual(result.value, written)
                        self.assertEqual(windows.calls, [("_outp", port_seen, value)])
                        self.assertCallBehaved(result, "outp")


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit("usage: test_portsy_calls.py <portsy.dll> [unittest options]")
    DLL_PATH = sys.argv.pop(1)
    unittest.main(verbosity=2)
