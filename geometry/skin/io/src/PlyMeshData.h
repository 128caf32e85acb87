#pragma once
// One PLY import: the file's vertex positions, face corner indices and
// corner counts as assimp's PLY importer reads them.

#include <SurfKit/QRNReal3D.h>

#include <string>
#include <vector>

class QRNMesh;
class QRNMesh2D;

class PlyMeshData
{
public:
  explicit PlyMeshData(const char* path);
  // False for an unreadable file, a face of other than 3 or 4 corners, an
  // index outside the vertex list or counts the file cannot hold.
  bool read();
  // Every position as a new vertex (never merged), then the faces.
  void buildMesh(QRNMesh2D* target, QRNMesh* vertices) const;

  std::vector<QRNReal3D> positions;
  std::vector<int> indices;
  std::vector<int> counts;
  std::size_t indicesRead = 0;

private:
  std::string path;
};
