/*
 * Runs a fixed sequence of mesh passes through the Passes interface, steered by the solver letter
 * and flags in Inputs. Every letter gets the quadrilateral splitting and the low-valence clean-up;
 * only 'M' with autoSmoothing and paver goes on to the sizing stage. That stage reports to the
 * caller's computation and stops early once addProgress returns true.
 */
#include "MeshOptimisation.h"

#include <Basics/QRNComputation.h>

namespace SkinMeshOptimisation {

void run(Passes& p, const Inputs& in, QRNComputation& computation)
{
  const bool surfaceSolver = in.letter == 'G' || in.letter == 'P' || in.letter == 'S';
  if (surfaceSolver)
    p.splitNonConvexNonPlanar();
  else
    p.splitAllQuadrilaterals();
  p.eliminate3valent(false);
  p.flipDegenerateEdges();
  if (!in.atLimit) {
    p.eliminate2valent();
    p.eliminate2valent();
  }
  p.eliminate3valent(true);
  if (surfaceSolver && in.autoSmoothing && in.paver) {
    p.laplacian(-1.0);
    p.eliminate3valent(true);
    p.splitNonConvexNonPlanar();
  }
  p.eliminate3valent(false);
  if (in.letter != 'M' || !in.autoSmoothing || !in.paver)
    return;
  // The passes report into their own progress object; the caller's advances
  // by one of five per step.
  computation.setTotal(5);
  QRNComputation sub;
  const double s = in.step;
  p.eliminateShorter(in.shortFactor * s, in.cadSkin ? 1 : 2, sub);
  if (computation.addProgress(1))
    return;
  // Repeats until a round splits nothing, five rounds at most; with step 10 and the default factor
  // the length passed is 10.8.
  for (int round = 0; round < 5 && p.splitLonger(in.longFactor * s, sub) > 0; ++round) {
  }
  if (computation.addProgress(1))
    return;
  p.eliminate3valent(false);
  p.delaunay();
  p.eliminate3valent(false);
  if (computation.addProgress(1))
    return;
  for (int i = 0; i < 3; ++i)
    p.eliminateUnnecessary(in.cleanUpFactor * s);
  p.delaunay();
  p.laplacian(in.cleanUpFactor * s);
  if (computation.addProgress(1))
    return;
  p.delaunay();
  for (int i = 0; i < 3; ++i)
    p.bestQuality();
  p.cornerTriangles();
  p.splitLonger(in.cleanUpFactor * s * 1.00001, sub);
  p.eliminate3valent(false);
}

}  // namespace SkinMeshOptimisation
