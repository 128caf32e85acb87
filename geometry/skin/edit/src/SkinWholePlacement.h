#pragma once
// The whole skin placed: moved in place, copied into itself (sewn in), and
// one patch copied with an edge table the caller keeps. What each answers is
// told at the skin's members of the same names.

#include <SkinForge/QRNSkin.h>

class SkinWholePlacement
{
public:
  explicit SkinWholePlacement(QRNSkin& skin);

  void moveSkin(const QRNReal3D& t, const QRNMatrix3D& M, const QRNReal3D& c, double s);
  void copySkin(const QRNReal3D& t, const QRNMatrix3D& M, const QRNReal3D& c, double s);
  QRNPatch* copyPatch(QRNPatch* source, const QRNReal3D& t, const QRNMatrix3D& M, const QRNReal3D& c, double s,
                      QRNSkin::EdgeCopies* table);

private:
  QRNSkin& skin;
};
