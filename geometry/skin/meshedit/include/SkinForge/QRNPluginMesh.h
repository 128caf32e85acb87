#pragma once
// The flat mesh record exchanged with mesh plug-ins: counts, plain arrays of
// 32-bit integers and floats, and fixed-size texts. Vertex, wire and group
// indices are 0-based. The fields keep the order of the exchange layout,
// but pointers are native: the original layout's 32-bit pointers cannot
// hold on x86-64 Linux, so a record crosses a module boundary only between
// builds of this header.
//
// The arrays of a saved record are allocated by the library and released
// with freePluginMesh; a record handed to loadPluginMesh is the caller's.

#include <SkinForge/SkinForgeExport.h>

#include <cstdint>

struct QRNPluginMeshGroup
{
  std::int32_t id;
  std::int32_t nameLength;
  std::int32_t materialLength;
  // Zero-terminated, at most 1023 characters.
  char name[1024];
  char material[1024];
};

struct QRNPluginMeshMacroGroup
{
  char name[1024];
  std::int32_t nGroupIndices;
  // Indices into the record's groups, ascending.
  std::int32_t* groupIndices;
};

struct QRNPluginMeshPort
{
  char name[1024];
  // 2: a port on a wire end, the only type written and read.
  std::int32_t type;
  // Index into the wires; -1 none.
  std::int32_t wire;
  // 0 the wire's first vertex, 1 its second.
  std::int32_t position;
};

struct QRNPluginMesh
{
  std::int32_t nVertices;
  std::int32_t nWires;
  std::int32_t nTriangles;
  std::int32_t nQuads;
  float* vertices;               // 3 per vertex
  std::int32_t* wires;           // 2 vertex indices per wire
  std::int32_t* triangles;       // 3 per triangle
  std::int32_t* quads;           // 4 per quadrilateral
  std::int32_t* wireGroups;      // one group number per wire
  std::int32_t* triangleGroups;  // per triangle
  std::int32_t* quadGroups;      // per quadrilateral
  std::int32_t unused[3];
  std::int32_t nGroups;
  std::int32_t nMacroGroups;
  QRNPluginMeshGroup* groups;
  QRNPluginMeshMacroGroup* macroGroups;
  std::int32_t nPorts;
  QRNPluginMeshPort* ports;
};

// Releases the arrays QRNSkin::savePluginMesh allocated and zeroes the
// record; null does nothing.
SKINFORGE_EXPORT void freePluginMesh(QRNPluginMesh* record);
