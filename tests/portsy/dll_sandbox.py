"""A tiny Windows loader for one 32-bit DLL, running its code in an emulated
x86 CPU (unicorn).

The DLL is mapped at a base other than its preferred one, so its relocations
must be right. Each import is bound to a stub of our own: a Python handler
runs when the stub is entered, then the stub's `ret n` removes the arguments
the way the real function would. Exports are looked up in the mapped export
directory by name or by ordinal, as GetProcAddress does.
"""

import struct

import pefile
from unicorn import UC_ARCH_X86, UC_HOOK_CODE, UC_MODE_32, Uc, UcError
from unicorn import x86_const as reg

IMAGE_BASE = 0x20000000
STUB_BASE = 0x30000000
STUB_SIZE = 16
RETURN_ADDRESS = STUB_BASE + 0xFF0
STACK_BASE = 0x40000000
STACK_SIZE = 0x10000
PAGE = 0x1000
MAX_INSTRUCTIONS = 100_000

# Registers a stdcall or cdecl function must leave as it found them.
CALLEE_SAVED = {"ebx": reg.UC_X86_REG_EBX, "esi": reg.UC_X86_REG_ESI,
                "edi": reg.UC_X86_REG_EDI, "ebp": reg.UC_X86_REG_EBP}


def _page_up(size):
    return (size + PAGE - 1) // PAGE * PAGE


class Fake:
    """A stand-in for one imported function.

    handler(sandbox, args) returns the 32-bit result; args are the first
    `arg_count` stack slots. `callee_pops` says whether the real function
    removes its arguments (stdcall) or leaves them to the caller (cdecl).
    """

    def __init__(self, handler, arg_count, callee_pops):
        self.handler = handler
        self.arg_count = arg_count
        self.callee_pops = callee_pops

    def stub_code(self):
        if self.callee_pops and self.arg_count:
            return b"\xc2" + struct.pack("<H", 4 * self.arg_count)  # ret n
        return b"\xc3"  # ret


class CallResult:
    def __init__(self, value, bytes_removed, saved_registers_kept, image_unchanged):
        self.value = value
        self.bytes_removed = bytes_removed
        self.saved_registers_kept = saved_registers_kept
        self.image_unchanged = image_unchanged


class DllSandbox:
    """Maps `path` and binds its imports to `fakes`, a dict from
    (dll name in lower case, function name) to Fake. An import without a fake
    is an error: the DLL would need something we do not know about."""

    def __init__(self, path, fakes):
        pe = pefile.PE(path)
        self.preferred_base = pe.OPTIONAL_HEADER.ImageBase
        self.entry_point = IMAGE_BASE + pe.OPTIONAL_HEADER.AddressOfEntryPoint
        self.image_size = _page_up(pe.OPTIONAL_HEADER.SizeOfImage)
        image = pe.get_memory_mapped_image(ImageBase=IMAGE_BASE)

        self.uc = Uc(UC_ARCH_X86, UC_MODE_32)
        self.uc.mem_map(IMAGE_BASE, self.image_size)
        self.uc.mem_write(IMAGE_BASE, bytes(image[:self.image_size]))
        self.uc.mem_map(STUB_BASE, PAGE)
        self.uc.mem_write(RETURN_ADDRESS, b"\xf4")  # hlt; never reached
        self.uc.mem_map(STACK_BASE, STACK_SIZE)

        self._stubs = {}
        self._bind_imports(pe, fakes)
        self.uc.hook_add(UC_HOOK_CODE, self._on_stub, begin=STUB_BASE,
                         end=STUB_BASE + PAGE - 1)
        self._image_after_load = bytes(self.uc.mem_read(IMAGE_BASE, self.image_size))

    def _bind_imports(self, pe, fakes):
        for entry in getattr(pe, "DIRECTORY_ENTRY_IMPORT", []):
            dll = entry.dll.decode().lower()
            for index, imported in enumerate(entry.imports):
                if imported.name is None:
                    raise LookupError(f"{dll}: import by ordinal {imported.ordinal}")
                key = (dll, imported.name.decode())
                if key not in fakes:
                    raise LookupError(f"no fake for import {key[0]}!{key[1]}")
                stub = STUB_BASE + STUB_SIZE * len(self._stubs)
                self.uc.mem_write(stub, fakes[key].stub_code())
                self._stubs[stub] = fakes[key]
                slot = IMAGE_BASE + entry.struct.FirstThunk + 4 * index
                self.write_u32(slot, stub)

    def _on_stub(self, uc, address, size, user_data):
        fake = self._stubs.get(address)
        if fake is None:
            return
        esp = uc.reg_read(reg.UC_X86_REG_ESP)
        args = [self.read_u32(esp + 4 + 4 * i) for i in range(fake.arg_count)]
        uc.reg_write(reg.UC_X86_REG_EAX, fake.handler(self, args) & 0xFFFFFFFF)

    # Memory helpers for the fakes and the tests.
    def read_u32(self, address):
        return struct.unpack("<I", self.uc.mem_read(address, 4))[0]

    def write_u32(self, address, value):
        self.uc.mem_write(address, struct.pack("<I", value & 0xFFFFFFFF))

    def read_u16(self, address):
        return struct.unpack("<H", self.uc.mem_read(address, 2))[0]

    def read_c_string(self, address, limit=1024):
        data = bytes(self.uc.mem_read(address, limit))
        end = data.find(b"\0")
        if end < 0:
            raise ValueError(f"no terminating zero within {limit} bytes at {address:#x}")
        return data[:end].decode("latin-1")

    # Export lookup over the mapped export directory.
    def _exports(self):
        directory_rva = self.read_u32(self._data_directory(0))
        if directory_rva == 0:
            raise LookupError("the DLL has no export directory")
        d = IMAGE_BASE + directory_rva
        base = self.read_u32(d + 16)
        function_count = self.read_u32(d + 20)
        name_count = self.read_u32(d + 24)
        functions = IMAGE_BASE + self.read_u32(d + 28)
        names = IMAGE_BASE + self.read_u32(d + 32)
        name_ordinals = IMAGE_BASE + self.read_u32(d + 36)
        return base, function_count, name_count, functions, names, name_ordinals

    def _data_directory(self, index):
        pe_header = IMAGE_BASE + self.read_u32(IMAGE_BASE + 0x3C)
        optional_header = pe_header + 24
        return optional_header + 96 + 8 * index

    def dll_name(self):
        d = IMAGE_BASE + self.read_u32(self._data_directory(0))
        return self.read_c_string(IMAGE_BASE + self.read_u32(d + 12))

    def export_by_ordinal(self, ordinal):
        base, function_count, _, functions, _, _ = self._exports()
        index = ordinal - base
        if not 0 <= index < function_count:
            raise LookupError(f"no export with ordinal {ordinal}")
        return IMAGE_BASE + self.read_u32(functions + 4 * index)

    def export_by_name(self, name):
        base, _, name_count, _, names, name_ordinals = self._exports()
        for i in range(name_count):
            if self.read_c_string(IMAGE_BASE + self.read_u32(names + 4 * i)) == name:
                return self.export_by_ordinal(base + self.read_u16(name_ordinals + 2 * i))
        raise LookupError(f"no export named {name!r}")

    def call(self, address, *args):
        """Calls the function at `address` with 32-bit stack arguments pushed
        right to left and reports its result and how many argument bytes it
        removed from the stack."""
        esp = STACK_BASE + STACK_SIZE - 0x100
        for value in reversed(args):
            esp -= 4
            self.write_u32(esp, value)
        esp_with_args = esp
        esp -= 4
        self.write_u32(esp, RETURN_ADDRESS)

        self.uc.reg_write(reg.UC_X86_REG_ESP, esp)
        saved = {name: 0x5A5A0000 + i for i, name in enumerate(CALLEE_SAVED)}
        for name, value in saved.items():
            self.uc.reg_write(CALLEE_SAVED[name], value)
        self.uc.reg_write(reg.UC_X86_REG_EAX, 0xDEADBEEF)

        try:
            self.uc.emu_start(address, RETURN_ADDRESS, count=MAX_INSTRUCTIONS)
        except UcError as error:
            eip = self.uc.reg_read(reg.UC_X86_REG_EIP)
            raise RuntimeError(f"emulation failed at {eip:#x}: {error}") from None
        eip = self.uc.reg_read(reg.UC_X86_REG_EIP)
        if eip != RETURN_ADDRESS:
            raise RuntimeError(f"the call did not return (stopped at {eip:#x})")

        value = self.uc.reg_read(reg.UC_X86_REG_EAX)
        if value >= 0x80000000:
            value -= 1 << 32  # the results are 32-bit signed integers
        return CallResult(
            value=value,
            bytes_removed=self.uc.reg_read(reg.UC_X86_REG_ESP) - esp_with_args,
            saved_registers_kept=all(self.uc.reg_read(CALLEE_SAVED[name]) == before
                                     for name, before in saved.items()),
            image_unchanged=bytes(self.uc.mem_read(IMAGE_BASE, self.image_size))
            == self._image_after_load)
