#pragma once
// Chaining of short pieces in space into polylines that meet only at their ends.

#include <SurfKit/QRNReal3D.h>

#include <list>
#include <vector>

// Pieces whose ends coincide within `tolerance` are joined, bridged chains
// merged, chains closed and split where a piece ends inside one.
std::list<std::list<QRNReal3D>> chainSegments(int n, const QRNReal3D* segments, double tolerance);
// Consecutive pairs of `points` are the pieces; list i gets chain i. Returns the chain count.
int chainSegmentsToLists(std::vector<QRNReal3D> points, std::vector<std::vector<QRNReal3D>>& lists,
                         double tolerance);
