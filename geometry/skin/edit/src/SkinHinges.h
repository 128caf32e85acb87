#pragma once
// Axial hinges of groups: the records a group keeps in "HINGE_DATI_AX" and
// the model's "HINGE" section that lists the hinged groups.

#include <vector>

class QRNSkin;

class SkinHinges
{
public:
  explicit SkinHinges(QRNSkin& skin);

  // Removes axial hinge record `hingeIndex` from each listed group and keeps
  // the "HINGE" section in step; an index outside a group's records leaves
  // that group alone. Always false.
  bool remove(const std::vector<int>& groups, int hingeIndex);

private:
  QRNSkin& skin;
};
