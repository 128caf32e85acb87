// Reads untrusted bytes as a point-mesh stream into eight fresh vertices:
// whatever it accepts or refuses, the vertex list stays a list of distinct
// vertices whose count matches.
#include <SkinForge/QRNMesh.h>
#include <SkinForge/QRNMeshVert.h>
#include <SurfKit/QRNBinaryStream.h>
#include <SurfKit/QRNIOException.h>
#include <SurfKit/QRNSkinParameters.h>
#include <TestSupport/FuzzCheck.h>
#include <TestSupport/FuzzInputFile.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const TestSupport::FuzzInputFile input(data, size, "skinforge-fuzz", ".pm");
  if (input) {
    QRNSkinParameters record;
    // Before the vertices, so that it outlives them: a vertex the read gave
    // to the mesh tells it when the vertex goes.
    QRNMesh mesh(&record, QRNMeshObject::MESH, 0, nullptr);
    std::vector<std::unique_ptr<QRNMeshVert>> owned;
    std::vector<QRNMeshVert*> vertices;
    for (int i = 0; i < 8; ++i) {
      owned.push_back(std::make_unique<QRNMeshVert>(&record));
      vertices.push_back(owned.back().get());
    }
    QRNBinaryStream in(input.base().c_str(), "pm", true, false);
    try {
      mesh.read_0DMesh_AsBin(in, vertices);
    } catch (const QRNIOException& e) {
      GPR_FUZZ_CHECK(e.code >= 1 && e.code <= 3);
    }
    std::set<QRNMeshVert*> seen;
    int count = 0;
    for (QRNMeshVert* v = mesh.firstVertex; v && count <= 8; v = v->next, ++count) {
      GPR_FUZZ_CHECK(seen.insert(v).second);
      GPR_FUZZ_CHECK(v->numNearVertices <= 7);
    }
    GPR_FUZZ_CHECK(count == mesh.numVertices);
    // The vertices belong to this test, not to the mesh.
    mesh.firstVertex = nullptr;
    mesh.numVertices = 0;
  }
  return 0;
}
