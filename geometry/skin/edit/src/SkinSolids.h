#pragma once
// Skin solids: the faces of a parametric solid built and sewn in a scratch
// skin, copied over and handed to a new skin solid that owns them. They stay
// out of this skin's patch lists.

#include <functional>

class QRNSkin;
class QRNSkinSolid;
class QRNSolid;
class QRNSolidCone;
class QRNSolidCylinder;
class QRNSolidSphere;
class QRNPrism;
class QRNPyramid;
class QRNTorus;
class QRNComplexSolid;

class SkinSolids
{
public:
  explicit SkinSolids(QRNSkin& skin);

  // As QRNSkin's members of the same names.
  QRNSkinSolid* insSolid(QRNSolid* solid, int group);
  QRNSkinSolid* insSolidCone(QRNSolidCone* solid, int group);
  QRNSkinSolid* insSolidCylinder(QRNSolidCylinder* solid, int group);
  QRNSkinSolid* insSolidSphere(QRNSolidSphere* solid, int group);
  QRNSkinSolid* insSolidPrism(QRNPrism* solid, int group);
  QRNSkinSolid* insSolidPyramid(QRNPyramid* solid, int group);
  QRNSkinSolid* insSolidTorus(QRNTorus* solid, int group);
  QRNSkinSolid* insComplexSolid(QRNComplexSolid* solid, int group);

private:
  // The common frame of the solid insertions around the face builder.
  QRNSkinSolid* insSolidFaces(QRNSolid* solid, int group, bool complexCleanUp,
                              const std::function<void(QRNSkin&)>& build);

  QRNSkin& skin;
};
