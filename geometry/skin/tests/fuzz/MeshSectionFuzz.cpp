// Reads untrusted bytes as an edge-mesh or patch-mesh section (the first
// byte chooses: bit 0 patch mesh, bit 1 version 20) into eight fresh
// vertices and eight fresh wires or elements: whatever it accepts or
// refuses, the list holds distinct records of the tables whose count
// matches, and every vertex and neighbour they name is one of the tables'.
#include "ReadTables.h"

#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNSkin.h>
#include <SurfKit/QRNBinaryStream.h>
#include <SurfKit/QRNIOException.h>
#include <TestSupport/FuzzCheck.h>
#include <TestSupport/FuzzInputFile.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kTable = 8;

template <typename T>
bool inTable(const T* item, const ReadTable<T>& table)
{
  for (const T* record : table.records) {
    if (record == item)
      return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  if (size < 1)
    return 0;
  const bool patch = data[0] & 1;
  const int version = data[0] & 2 ? 20 : 21;
  const TestSupport::FuzzInputFile input(data + 1, size - 1, "skinforge-fuzz", ".msh");
  if (input) {
    QRNSkin skin;
    ReadTable<QRNMeshVert> verts(&skin, kTable);
    ReadTable<QRNMeshWire> wires(&skin, kTable);
    ReadTable<QRNMeshElem> elems(&skin, kTable);
    const std::vector<QRNMeshVert*>& v = verts.records;
    const std::vector<QRNMeshWire*>& w = wires.records;
    const std::vector<QRNMeshElem*>& e = elems.records;
    QRNMesh1D edgeMesh(nullptr, &skin);
    QRNMesh2D patchMesh(nullptr, &skin);
    QRNBinaryStream in(input.base().c_str(), "msh", true, false);
    try {
      if (patch)
        patchMesh.read_2DMesh_AsBin(in, version, v, e);
      else
        edgeMesh.read_1DMesh_AsBin(in, version, v, w);
    } catch (const QRNIOException& x) {
      GPR_FUZZ_CHECK(x.code >= 1 && x.code <= 3);
    }
    std::set<const void*> seen;
    int count = 0;
    for (QRNMeshWire* x = edgeMesh.firstWire; x && count <= kTable; x = x->next, ++count) {
      GPR_FUZZ_CHECK(seen.insert(x).second);
      GPR_FUZZ_CHECK(inTable(x, wires));
      GPR_FUZZ_CHECK(inTable(x->verts[0], verts) && inTable(x->verts[1], verts));
    }
    for (QRNMeshElem* x = patchMesh.firstElement; x && count <= kTable; x = x->next, ++count) {
      GPR_FUZZ_CHECK(seen.insert(x).second);
      GPR_FUZZ_CHECK(inTable(x, elems));
      GPR_FUZZ_CHECK(x->numVerts == 3 || x->numVerts == 4);
      for (int i = 0; i < x->numVerts; ++i) {
        GPR_FUZZ_CHECK(inTable(x->verts[i], verts));
        for (const QRNMeshAdjElem* r = x->adjacent[i]; r; r = r->next)
          GPR_FUZZ_CHECK(inTable(r->elem, elems));
      }
    }
    GPR_FUZZ_CHECK(count == edgeMesh.numWires + patchMesh.getNumElements());
    // The records belong to this test, not to the meshes.
    handBack(edgeMesh, verts, wires);
    handBack(patchMesh, verts, elems);
  }
  return 0;
}
