#pragma once
// Pieces shared by the text and binary mesh sections of edge and patch meshes.

#include <SurfKit/QRNReal3D.h>

#include <cstdio>
#include <ostream>
#include <string>

class QRNGroup;
class QRNMesh;
class QRNMeshObject;
class QRNSkin;
class QRNSkinParameters;

namespace SkinMeshSections {

// The host's question on a bad reference; true when it answers yes.
bool reportBadPointer();
// One line per vertex of the mesh: "\tV%d: (x,y,z) n: V.. V..", the
// neighbours outside 1..maxNumber left out (and dropped on a yes).
void writeVertexLines(std::FILE* file, QRNMesh& mesh, int maxNumber);
// The number as a "BULK" attribute text, or the attribute removed for "".
void setBulk(QRNMeshObject& object, const std::string& text);
// Throws QRNIOException code 3 "Bad index in the mesh section." unless 1 <= n <= size.
void checkIndex(int n, std::size_t size);
// A point of an HTML description: its three coordinates between blanks.
void writePoint(std::ostream& out, const QRNReal3D& p);
// The skin of a group's free mesh: `skin`, else the group's.
QRNSkinParameters* groupSkin(QRNGroup* group, QRNSkin* skin);

}  // namespace SkinMeshSections
