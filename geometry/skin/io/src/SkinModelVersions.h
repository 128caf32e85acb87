#pragma once
// What each skin model file version carries: the readers of versions 1.6
// to 1.9 share one path and take or leave its steps by these traits.

struct SkinModelVersion
{
  int minor;
  bool solids;                 // a solid count and solid records
  bool numbered;               // elements and wires numbered by table position
  bool progress;               // log and progress reports
  bool attributes;             // attribute lines after records; mesh settings from them
  bool links;                  // parent/child ids, canonical patches, "LEFT"/"RIGHT", "VERTEX"
  bool forceBorder;            // every patch's border rebuilt from its loops
  bool bulk;                   // patch volumes from "BULK"
  bool suppressedNodes;        // nodes whose "suppressed" is "1"
  bool edgeVertList;           // "EdgeVertList" and the repair list, else every list rebuilt
  bool meshRefs;               // "M" records
  bool guardedMapping;         // a mapping failure empties ports and loads instead of failing
  bool namedSections;          // "A" records
  bool modelRecords;           // "L" records
  bool fullModelRecords;       // "\tN" lines, connected flags, external loads, "PP" positions
  bool volumeTable;            // "V" record
  bool refusedToleranceLoads;  // a refused tolerance ends the load as a success

  static const SkinModelVersion& of(int minor);
};
