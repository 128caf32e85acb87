#pragma once
// A mesh reference the tests may make themselves (the skin makes the real ones).

#include <SkinForge/QRNMeshRef.h>

struct TestMeshRef : QRNMeshRef
{
  explicit TestMeshRef(QRNSkinParameters* parameters) : QRNMeshRef(parameters, MESH_REF) {}
  TestMeshRef(QRNSkinParameters* parameters, const QRNReal3D& origin, double a, double b, double c)
      : QRNMeshRef(parameters, MESH_REF, origin, a, b, c)
  {
  }
};
