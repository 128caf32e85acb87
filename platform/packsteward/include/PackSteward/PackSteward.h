#pragma once
// The frequency-selective material library's three entry points, as
// SkinForge looks them up by name (dlsym); each returns 1 on success, 0
// otherwise. The archive is a ZIP file holding "info.txt" ("width height",
// C locale) and "pattern.png", each stored or deflated.

extern "C" {

// Selects the archive for the following calls; 0 when it cannot be read or
// lacks a member (the previous selection is dropped then).
int SetFilePath(const char* path);
// Writes the information text (cut to length - 1 bytes, zero-terminated)
// and the pattern size; the three integers are written as 0.
int GetFSSInfo(char* text, int length, int* first, int* second, int* third, float* width, float* height);
// Writes the pattern picture to the path, byte for byte.
int GetFSSBitmap(const char* path);
}
