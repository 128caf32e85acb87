#pragma once
// The 4 x 4 quadric error matrix of a mesh vertex, row by row (row i,
// column j at 4 i + j); zero when created.

#include <SkinForge/SkinForgeExport.h>

class SKINFORGE_EXPORT QuadricMatrix
{
public:
  QuadricMatrix() { setZero(); }

  void setZero();
  QuadricMatrix operator+(const QuadricMatrix& other) const;
  double& at(int row, int column) { return values[4 * row + column]; }
  double at(int row, int column) const { return values[4 * row + column]; }

  double values[16];
};
