/* portsy: single-byte reads and writes on the x86 I/O ports for the
 * process that loads this DLL. Stateless: no globals, no handle kept open. */
#include <windows.h>

/* Without NO_OLDNAMES, conio.h also declares the C run-time's old cdecl
 * inp and outp, whose names this DLL's own stdcall exports take. */
#define NO_OLDNAMES
#include <conio.h>

/* Opening the GIVEIO driver's device grants this process port access on
 * Windows NT; the grant outlasts the handle. */
static const char giveio_device[] = "\\\\.\\giveio";

/* Returns 0 when the ports are usable, 1 when the driver's device cannot be
 * opened. Non-NT Windows needs no grant. */
int WINAPI init(void)
{
    OSVERSIONINFOA version = {0};
    version.dwOSVersionInfoSize = sizeof version;
    /* Skip the driver only when the query succeeds and says non-NT. A failed
     * query leaves the record unreliable (zeroed, it would read as Win32s);
     * assuming NT then means a missing driver is reported, not hidden. */
    if (GetVersionExA(&version) && version.dwPlatformId != VER_PLATFORM_WIN32_NT)
        return 0;

    HANDLE device = CreateFileA(giveio_device, GENERIC_READ, 0, NULL, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, NULL);
    if (device == INVALID_HANDLE_VALUE)
        return 1;
    if (device != NULL)
        CloseHandle(device);
    return 0;
}

/* Only the low 16 bits of port name the port. */
int WINAPI inp(unsigned int port)
{
    return _inp((unsigned short)port);
}

/* _outp writes the low 8 bits of value and returns what it wrote. */
int WINAPI outp(unsigned int port, int value)
{
    return _outp((unsigned short)port, value);
}

/* Loading and unloading need nothing of the library's own and never fail. */
BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    (void)instance;
    (void)reason;
    (void)reserved;
    return TRUE;
}
