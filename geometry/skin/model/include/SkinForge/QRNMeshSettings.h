#pragma once
// How an edge (QRNMesh1DSettings) or a patch (QRNMesh2DSettings) is to be
// meshed: a kind and the fields that kind uses. Plain values. The skin
// model file keeps them as text attributes of the edge, patch or group:
// "MeshAlgorithm" names the kind and "MeshLength", "MeshApprox",
// "MeshSteps", "MeshStepsU", "MeshStepsV" and "MeshQuads" hold the fields
// the kind uses (numbers with six significant digits, the flag as 1 or 0).
// Reading leaves the settings alone without "MeshAlgorithm"; a text without
// a number reads as 0, a flag is false only for "false" or "0" (any case).

#include <SkinForge/SkinForgeExport.h>

#include <cstdint>

class QRNMesh2DSettings;
class QRNObject;

class SKINFORGE_EXPORT QRNMesh1DSettings
{
public:
  enum Kind : std::int32_t
  {
    WIRE_LENGTH = 0,
    WIRE_NUMBER = 1,
    MINIMAL = 2,
    ISOPARAM = 3,
    UNMESHED = 4,
  };

  QRNMesh1DSettings() = default;
  // The settings of the boundary edges of a patch meshed with `patch`:
  // Paver -> wire length, adaptive -> minimal, isoparametric -> wire number
  // ((stepsU + stepsV) / 2), anything else -> unmeshed.
  explicit QRNMesh1DSettings(const QRNMesh2DSettings& patch);

  QRNMesh1DSettings& wireLength(double value);
  QRNMesh1DSettings& wireNumber(int count);
  QRNMesh1DSettings& minimal(double length, double approximation);
  QRNMesh1DSettings& isoparam(int count);

  void copy_settings_to_attributes(QRNObject& object) const;
  void copy_attributes_to_settings(const QRNObject& object);

  std::int32_t kind = UNMESHED;
  double length = 0.0;
  double approximation = 0.0;
  std::int32_t steps = 0;
};

class SKINFORGE_EXPORT QRNMesh2DSettings
{
public:
  enum Kind : std::int32_t
  {
    PAVER = 0,
    ADAPTIVE = 1,
    ISOPARAM = 2,
    CANONICAL = 3,
    UNMESHED = 4,
  };

  QRNMesh2DSettings() = default;

  QRNMesh2DSettings& paver(double value);
  QRNMesh2DSettings& adaptive(double first, double second);
  QRNMesh2DSettings& isoparam(int u, int v);
  // Quadrilaterals for the solver letters 'G', 'P' and 'S', triangles otherwise.
  QRNMesh2DSettings& quads(char letter);
  // The letter of a solver name ("MoM", "MoM_SMW", "PO", "GTD", "IR", "SBR",
  // exact case); 0 for any other name or none.
  static char solverLetter(const char* solver);
  // A client's meshing request for the solver letter: type 0 Paver (first
  // length), 1 adaptive (both lengths), 2 canonical. 0, or the refusal: -4/-5
  // Paver length not positive/below the mesh tolerance, -6/-7 the same for
  // the adaptive lengths, -8 another type.
  static int fromRequest(char letter, int type, double first, double second, double meshTolerance,
                         QRNMesh2DSettings& settings);

  void copy_settings_to_attributes(QRNObject& object) const;
  void copy_attributes_to_settings(const QRNObject& object);

  std::int32_t kind = UNMESHED;
  double length = 0.0;
  double approximation = 0.0;
  bool quadrilaterals = false;
  std::int32_t stepsU = 0;
  std::int32_t stepsV = 0;
};
