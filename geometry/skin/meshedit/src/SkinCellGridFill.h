#pragma once
// Setting up the skin's two cell grids and filing the mesh or the topology
// into their cells.

#include <set>

class QRNSkin;
class QRNComputation;
class QRNGroup;

class SkinCellGridFill
{
public:
  explicit SkinCellGridFill(QRNSkin& skin);

  // As QRNSkin's members of the same names.
  int initUSS(QRNComputation& progress, int kind, int group);
  int initUSS(QRNComputation& progress, int kind, std::set<QRNGroup*> groups);
  int fillUSSCelles(QRNComputation& progress, int kind, int group);

private:
  QRNSkin& skin;
};
