#pragma once
// Entry points of the Vertcon height-shift library, as its callers use them.
// Both return 0 on success.

#include <Vertcon/VertconExport.h>

extern "C" {
// Prepares the library with the folder of its grid (`length` characters of
// `folder`, which need not be terminated). Any other result than 0 is a
// failure; a later call replaces the grid.
VERTCON_EXPORT int INITIALIZE(char* folder, int length);
// NGVD29-to-NAVD88 shift (metres, bilinear) at (*longitude in [0, 360),
// *latitude in [-90, 90]) into *shift; non-zero outside the grid or before
// INITIALIZE succeeded.
VERTCON_EXPORT int VERTCON(double* longitude, double* latitude, double* shift);
}
