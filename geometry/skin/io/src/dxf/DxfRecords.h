#pragma once
// What the DXF import's files share: the fields of a record, number
// parsing and the constants.

#include "DxfReader.h"

#include <string>
#include <vector>

inline constexpr double kDxfPi = 3.141592653589793;
inline constexpr double kDxfTurn = 6.283185307179586;

// The text without its leading and trailing blanks and tabs.
std::string dxfTrimmed(const std::string& text);
// The whole value as a finite number, or as a 64-bit integer.
bool dxfNumber(const std::string& text, double& value);
bool dxfInteger(const std::string& text, long long& value);

// Every kind's fields; each reader sets its defaults first.
struct DXFReader::Fields
{
  QRNReal3D p[4];
  QRNReal3D extrusion{0, 0, 1};
  double thickness = 0.0;
  double radius = 1.0;
  double start = 0.0;
  double end = kDxfTurn;
  double ratio = 1.0;
  double elevation = 0.0;
  long long flags = 0;
  bool haveFourth = false;
  std::vector<QRNReal3D> points;
  std::vector<double> knots;
  std::vector<double> weights;
  long long degree = -1;  // SPLINE group 71
  std::vector<std::vector<long long>> faces;
  // INSERT
  std::string block;
  QRNReal3D scale{1, 1, 1};
  long long rows = 1, columns = 1;
  double rowSpacing = 0.0, columnSpacing = 0.0;
  bool bad = false;
  std::string why;  // of a record that is not usable, for the host
};
