#pragma once
// The tolerance record every object of the kit points to and never owns. Its
// creator (a skin, a layer library, a converter) keeps it alive longer than
// the objects; a change of a field is seen by every object at its next
// operation. Fields are public: the record has no other operations.

#include <SurfKit/SurfKitExport.h>

class SkinContext;

class SURFKIT_EXPORT QRNSkinParameters
{
public:
  QRNSkinParameters();
  QRNSkinParameters(const QRNSkinParameters& other);
  QRNSkinParameters& operator=(const QRNSkinParameters& other);
  // Virtual: the skin class of the model library derives from the record.
  virtual ~QRNSkinParameters();
  // The model library's skin context this record is part of, or null (a
  // record of no skin): that skin answers itself, in one call where a
  // cross-cast would walk its class tree.
  virtual SkinContext* skinContext();

  // Distance under which two points are one and an object is degenerate.
  double tolerance;
  // Read by the surface smoothing-point search (as 100 times it) and the mesher.
  double meshTolerance;
  // Most elements one patch or refinement may produce.
  int maxNumTriPerPatch;
  // Not read by the kit; the model library's automatic mesh smoothing.
  bool autosmoothing;
};
