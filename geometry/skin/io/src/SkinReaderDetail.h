#pragma once
// Line helpers of the skin model readers.

#include "SkinModelText.h"

#include <SkinForge/QRNMesh.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWire.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

class QRNEdge;
class QRNObject;
class QRNPatch;
class QRNSkin;
class SkinScan;

namespace SkinReaderDetail {

// A file's incidence lists need not agree with its edges' ends and its
// patches' loops (an edge record twice, an "inc" list of its own): each
// list keeps what the ends and loops back and gains what they name, so
// that taking an entity out leaves nothing pointing at it.
void reconcileIncidences(QRNSkin& skin);
// The load's end: an edge without a curve gets a segment between its ends;
// one without both ends goes with the patches it bounds; with the flag,
// every patch without a surface goes with its boundary. Linear in the
// skin; the number of edges dropped.
int dropUnbuilt(QRNSkin& skin, bool patchesWithoutSurface);

// At the end of the mesh's vertex list; `tail` is its last vertex.
void appendVertex(QRNMesh* mesh, QRNMeshVert* v, QRNMeshVert*& tail);
// The letters and numbers of an "inc" list, the rest of the line.
std::vector<std::pair<char, int>> readIncidenceOrder(SkinScan& file);
// "BULK" (one or two integers) into the volume numbers, then removed.
void readBulk(QRNObject& object, int* first, int* second);

// Entry n (1-based) of a load table; null for a number outside it.
template <typename T>
T* entry(std::vector<T*>& table, int n)
{
  return n >= 1 && n <= static_cast<int>(table.size()) ? table[n - 1] : nullptr;
}

// The item at the end of a list linked through `next` and `previous`.
template <typename T>
void linkAtEnd(T*& head, T*& tail, T* item)
{
  item->next = nullptr;
  item->previous = tail;
  if (tail)
    tail->next = item;
  else
    head = item;
  tail = item;
}

// The item out of a list linked through `next` and `previous`.
template <typename T>
void unlinkFrom(T*& head, T* item)
{
  if (item->previous)
    item->previous->next = item->next;
  else if (head == item)
    head = item->next;
  if (item->next)
    item->next->previous = item->previous;
  item->next = item->previous = nullptr;
}

inline QRNMeshVert* lastVertex(QRNMesh* m)
{
  QRNMeshVert* v = m ? m->firstVertex : nullptr;
  while (v && v->next)
    v = v->next;
  return v;
}
inline QRNMeshWire* lastWire(QRNMesh1D* m)
{
  QRNMeshWire* w = m ? m->firstWire : nullptr;
  while (w && w->next)
    w = w->next;
  return w;
}
inline QRNMeshElem* lastElement(QRNMesh2D* m)
{
  QRNMeshElem* e = m ? m->firstElement : nullptr;
  while (e && e->next)
    e = e->next;
  return e;
}

}  // namespace SkinReaderDetail
