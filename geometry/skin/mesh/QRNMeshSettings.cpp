#include <SkinForge/QRNMeshSettings.h>

QRNMesh1DSettings& QRNMesh1DSettings::wireLength(double value)
{
  kind = WIRE_LENGTH;
  length = value;
  return *this;
}

QRNMesh1DSettings& QRNMesh1DSettings::wireNumber(int count)
{
  kind = WIRE_NUMBER;
  steps = count;
  return *this;
}

QRNMesh1DSettings& QRNMesh1DSettings::minimal(double value, double approx)
{
  kind = MINIMAL;
  length = value;
  approximation = approx;
  return *this;
}

QRNMesh1DSettings& QRNMesh1DSettings::isoparam(int count)
{
  kind = ISOPARAM;
  steps = count;
  return *this;
}

QRNMesh2DSettings& QRNMesh2DSettings::paver(double value)
{
  kind = PAVER;
  length = value;
  return *this;
}

QRNMesh2DSettings& QRNMesh2DSettings::adaptive(double first, double second)
{
  kind = ADAPTIVE;
  length = first;
  approximation = second;
  return *this;
}

QRNMesh2DSettings& QRNMesh2DSettings::isoparam(int u, int v)
{
  kind = ISOPARAM;
  stepsU = u;
  stepsV = v;
  return *this;
}

QRNMesh2DSettings& QRNMesh2DSettings::quads(char letter)
{
  quadrilaterals = letter == 'G' || letter == 'P' || letter == 'S';
  return *this;
}
