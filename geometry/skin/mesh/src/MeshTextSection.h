#pragma once
// Pieces shared by the text and binary mesh sections of edge and patch meshes.

#include <SurfKit/QRNIOException.h>
#include <SurfKit/QRNReal3D.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

class QRNGroup;
class QRNMesh;
class QRNMeshObject;
class QRNSkin;
class QRNSkinParameters;

namespace SkinMeshSections {

// Text for a stream gathered in a buffer and written in blocks; numbers as
// the C library prints them with "%d" and "%.30g". Whatever is gathered is
// written before the stream is handed to another writer (flush) and when
// this goes.
class TextOut
{
public:
  explicit TextOut(std::FILE* file) : file(file) {}
  ~TextOut() { flush(); }
  TextOut(const TextOut&) = delete;
  TextOut& operator=(const TextOut&) = delete;

  TextOut& text(const char* s)
  {
    while (*s)
      character(*s++);
    return *this;
  }
  TextOut& character(char c)
  {
    if (used == sizeof buffer)
      flush();
    buffer[used++] = c;
    return *this;
  }
  TextOut& integer(long long value);
  TextOut& real(double value);
  void flush();

private:
  std::FILE* file;
  char buffer[1 << 14];
  std::size_t used = 0;
};

// The host's question on a bad reference; true when it answers yes.
bool reportBadPointer();
// The number as a "BULK" attribute text, or the attribute removed for "".
void setBulk(QRNMeshObject& object, const std::string& text);
// Throws QRNIOException code 3 "Bad index in the mesh section." unless 1 <= n <= size.
void checkIndex(int n, std::size_t size);
// The object's "ID" attribute as an integer (a text that is not one gives 0);
// false when it has none.
bool idOf(const QRNMeshObject& object, int& id);
// Entry n (from 1) of a reader's table of records made by the caller;
// QRNIOException code 3 "Bad index in the mesh section." for a number
// outside the table, an empty entry or, with `fresh`, a record already
// in a mesh (met twice, it would make the list a cycle).
template <typename T>
T* tableEntry(int n, const std::vector<T*>& table, bool fresh)
{
  checkIndex(n, table.size());
  T* entry = table[n - 1];
  if (!entry || (fresh && entry->mesh))
    throw QRNIOException(3, "Bad index in the mesh section.");
  return entry;
}
// The last record of a list linked through `next`, null for an empty one.
template <typename T>
T* lastOf(T* head)
{
  while (head && head->next)
    head = head->next;
  return head;
}
// Tells the mesh's handlers of a removed wire or element that has an "ID".
void tellRemoved(QRNMesh& mesh, const QRNMeshObject& removed);
// The mesh's paint object refreshes, then its handlers hear that its
// wires or elements were cleared.
void tellCleared(QRNMesh& mesh);
// A point of an HTML description: its three coordinates between blanks.
void writePoint(std::ostream& out, const QRNReal3D& p);
// The skin of a group's free mesh: `skin`, else the group's.
QRNSkinParameters* groupSkin(QRNGroup* group, QRNSkin* skin);

}  // namespace SkinMeshSections
