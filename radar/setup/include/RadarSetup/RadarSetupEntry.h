#ifndef RADARSETUP_RADARSETUPENTRY_H
#define RADARSETUP_RADARSETUPENTRY_H
/* Plain entry points of RadarSetup for callers that load the library at run
 * time (dlopen/dlsym) and do not use its classes. C linkage, the platform's
 * default calling convention; usable from C and C++.
 *
 * Both entries share the configuration reader's process-wide state: calls are
 * serialised, and lastError() tells about the latest readConfiguration() of
 * any thread. No exception leaves them. */

#include <RadarSetup/RadarSetupExport.h>

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Reads the configuration file at `path` (NUL-terminated UTF-8) and returns a
 * strong handle to its managed copy (a RadarSetupNET GPR_System_Configuration,
 * see Managed/GCHandle.h); the caller owns the handle and releases it with
 * Managed::GCHandle::Free. A file that cannot be read (also a null, empty or
 * malformed UTF-8 path) gives the copy of an empty configuration, with the
 * reason left for lastError(). 0 only when not even that copy could be made. */
RADARSETUP_EXPORT intptr_t readConfiguration(const char* path);

/* Copies the reader's last-error text (UTF-8) into `buffer` of `size` bytes:
 * at most size - 1 bytes, never a partial character, always NUL-terminated
 * when size > 0. Returns the length of the whole text without its NUL, so a
 * result >= size means the text was cut; call with a null buffer and size 0
 * to learn the length. */
RADARSETUP_EXPORT size_t lastError(char* buffer, size_t size);

#ifdef __cplusplus
}
#endif

#endif
