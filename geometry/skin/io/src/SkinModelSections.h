#pragma once
// The skin model file's sections, one row each in the file's order. The
// writer walks the rows' write steps (it writes version 1.9, so every row);
// the loader walks their read steps, the row's 1.0 to 1.5 reader for the
// older versions, each taken when the file's version carries the section.

#include <SkinForge/QRNSkinReader.h>
#include "SkinModelVersions.h"
#include <cstdio>
#include <vector>

class QRNEdge;
class QRNNode;
class QRNPatch;
class QRNSkinSolid;

// The working state of one save: the numbered lists, taken once.
struct QRNSkinReader::SaveState
{
  std::FILE* file = nullptr;
  int vertices = 0;
  std::vector<QRNNode*> nodes;
  std::vector<QRNEdge*> edges;
  std::vector<QRNPatch*> patches;
  std::vector<QRNSkinSolid*> solids;
};

struct QRNSkinReader::ModelSection
{
  const char* name;
  // The record letter the section's records begin with; 0 for the header
  // and for steps between records.
  char key;
  // The version trait that says a file carries the section; null: every
  // version from 1.6 on.
  bool SkinModelVersion::*carried;
  // Null where the step has nothing to write or to read.
  void (QRNSkinReader::*write)(SaveState&);
  bool (QRNSkinReader::*read)(SkinScan&, LoadState&);     // versions 1.6 to 1.9
  bool (QRNSkinReader::*readOld)(SkinScan&, LoadState&);  // versions 1.0 to 1.5
};
