/* The entry header compiles as C and declares full-width types. Nothing here
 * is evaluated, so this file needs no definition of the entries. */
#include <RadarSetup/RadarSetupEntry.h>

_Static_assert(_Generic(&readConfiguration, intptr_t (*)(const char*): 1, default: 0),
               "readConfiguration returns a full-width handle");
_Static_assert(_Generic(&lastError, size_t (*)(char*, size_t): 1, default: 0),
               "lastError takes the buffer's size");
