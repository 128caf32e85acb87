#pragma once
// Entry points of the Meridiax geoid library as its callers load them by name.

extern "C" {
// Where the grid files are; 0 when the folder is refused.
typedef int (*MeridiaxSetPathGri)(const char* path);
// Loads the grids; 0, -1, -2 and -3 mean failure.
typedef int (*MeridiaxLoadNoEgm)();
// Undulation at (latitude, longitude in (-180, 180], height); a result above 1
// means `result` holds it.
typedef int (*MeridiaxQslmHellG)(double latitude, double longitude, double height, int kind, int option,
                                 double* result);
}
