#pragma once
// Another skin's sewn topology (that skin may be the one held) copied into
// the held skin's new lists. What it answers is told at the skin's member of
// the same name.

#include <SkinForge/QRNSkin.h>

#include <vector>

class SkinCopyInto
{
public:
  explicit SkinCopyInto(QRNSkin& skin);

  std::vector<QRNPatch*> copySkinInThis(QRNSkin* other);

private:
  QRNSkin& skin;
};
