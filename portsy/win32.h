/* The few Windows interfaces portsy uses, declared by hand from their
 * documented behaviour: KERNEL32's version query and file functions and the
 * C run-time's byte port routines. 32-bit x86 only. */
#ifndef PORTSY_WIN32_H
#define PORTSY_WIN32_H

#define WINAPI __attribute__((stdcall))
#define IMPORTED __attribute__((dllimport))

typedef int BOOL;
typedef unsigned long DWORD;
typedef void *HANDLE;

#define TRUE 1

/* The version record GetVersionExA fills; 148 bytes. */
typedef struct OSVERSIONINFOA {
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    char szCSDVersion[128];
} OSVERSIONINFOA;

_Static_assert(sizeof(OSVERSIONINFOA) == 148, "OSVERSIONINFOA must be 148 bytes");

#define VER_PLATFORM_WIN32_NT 2

#define GENERIC_READ 0x80000000UL
#define OPEN_EXISTING 3
#define FILE_ATTRIBUTE_NORMAL 0x80
#define INVALID_HANDLE_VALUE ((HANDLE)-1)

IMPORTED BOOL WINAPI GetVersionExA(OSVERSIONINFOA *info);
IMPORTED HANDLE WINAPI CreateFileA(const char *name, DWORD access, DWORD share_mode,
                                   void *security, DWORD disposition, DWORD flags,
                                   HANDLE template_file);
IMPORTED BOOL WINAPI CloseHandle(HANDLE handle);

/* msvcrt: cdecl, the caller removes the arguments. */
IMPORTED int _inp(unsigned short port);
IMPORTED int _outp(unsigned short port, int data);

#endif
