#pragma once
// The host's drawing hooks, one interface for every drawable object of the
// kit and of the skin. The libraries declare and call it; the host
// implements it and sets the class-wide `painter` pointers (null: nothing is
// drawn). Each class draws through its own class's painter only.

#include <SurfKit/SurfKitExport.h>

class QRNPaintSetting;

class SURFKIT_EXPORT QRNPainter
{
public:
  virtual ~QRNPainter() = default;
  // Drawing with decoration (selection, labels: the host's choice).
  virtual void draw(QRNPaintSetting* object) = 0;
  virtual void basicDraw(QRNPaintSetting* object) = 0;
};
