#pragma once
// The skin file's readers, in their least form: the canonical-object record.
// The file is untrusted: a record that falls short adds nothing and counts
// as a fault. The skin is borrowed; the reader holds no open file.

#include <SkinForge/SkinForgeExport.h>

#include <cstdio>

class QRNSkin;

class SKINFORGE_EXPORT QRNSkinReader
{
public:
  explicit QRNSkinReader(QRNSkin* skin);

  // One "O" record after its letter: the number, the separator and the
  // keyword ("%d%c\t%s\n"), the object's body and, with `withAttributes`,
  // its attribute line (a sphere with a non-empty "SCATTERER" becomes a
  // scatterer of that EM radius). The object goes to the skin's canonical
  // list (an equal one already there is kept instead): 0. Nothing could
  // be read: 1.
  int readCanonicalObj(std::FILE* file, bool withAttributes);

private:
  QRNSkin* skin;
};
