#pragma once
// What changes from one skin model file version to the next, 1.0 to 1.5.

struct OldVersion
{
  explicit OldVersion(int m)
      : minor(m), loopReference(m >= 1), wireTable(m >= 2), faults(m >= 3), wholeMaterial(m >= 3), fileOrder(m >= 4),
        commaNeighbours(m >= 4), endPasses(m >= 4), keepsLonelyCommons(m >= 4), meshTolerance(m >= 5),
        numbersFromFile(m >= 5), nodeRecordsIncidences(m < 5), canonicalObjects(m >= 5), doubleFaceLists(m >= 5)
  {
  }
  int minor;
  bool loopReference;        // " (B%d)" after a loop word
  bool wireTable;            // the segment count line and file-wide wire numbers
  bool faults;               // faults counted and reported, "File corrupted!!"
  bool wholeMaterial;        // the rest of the group line is the material
  bool fileOrder;            // wires and elements appended, not put in front
  bool commaNeighbours;      // ",,T%d" neighbour lists
  bool endPasses;            // patches without surface leave the skin
  bool keepsLonelyCommons;   // a common vertex with no near vertex stays
  bool meshTolerance;        // a mesh tolerance line
  bool numbersFromFile;      // geometry numbers kept as the objects' numbers
  bool nodeRecordsIncidences;
  bool canonicalObjects;     // "O" records after the clean-up
  bool doubleFaceLists;      // "D" lists at the end
};
