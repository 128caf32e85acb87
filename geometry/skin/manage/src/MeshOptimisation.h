#pragma once
// The fixed optimisation run after a patch is meshed, over an abstract set
// of passes so that the sequence can be followed without a real mesh.

#include <SkinForge/SkinForgeExport.h>

class QRNComputation;

namespace SkinMeshOptimisation {

struct Passes
{
  virtual ~Passes() = default;
  virtual void splitNonConvexNonPlanar() = 0;
  virtual void splitAllQuadrilaterals() = 0;
  virtual void eliminate3valent(bool allowQuad) = 0;
  virtual void flipDegenerateEdges() = 0;
  virtual void eliminate2valent() = 0;
  virtual void laplacian(double limit) = 0;
  virtual void eliminateShorter(double length, int mergeOption, QRNComputation& progress) = 0;
  virtual int splitLonger(double length, QRNComputation& progress) = 0;
  virtual void delaunay() = 0;
  virtual void bestQuality() = 0;
  virtual void cornerTriangles() = 0;
  virtual void eliminateUnnecessary(double limit) = 0;
};

struct Inputs
{
  char letter = 'M';
  bool autoSmoothing = false;
  bool paver = false;     // the mesh was made by the Paver
  bool atLimit = false;   // the mesh holds the most elements a patch may have
  bool cadSkin = false;
  double step = 0.0;      // the mesh step
  double shortFactor = 0.2;
  double longFactor = 1.08;
  double cleanUpFactor = 1.1;
};

SKINFORGE_EXPORT void run(Passes& passes, const Inputs& in, QRNComputation& computation);

}  // namespace SkinMeshOptimisation
