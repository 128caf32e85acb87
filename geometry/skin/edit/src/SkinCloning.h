#pragma once
// A new skin with the settings and topology of the one held, sharing nothing
// with it. What it answers is told at the skin's member of the same name.

#include <SkinForge/QRNSkin.h>

class SkinCloning
{
public:
  explicit SkinCloning(const QRNSkin& skin);

  QRNSkin* clone(bool withMesh) const;

private:
  const QRNSkin& skin;
};
