#pragma once
// The host's drawing hooks. The kit declares and calls them; the host
// implements them and sets the class-wide `painter` pointers (null: nothing is
// drawn). Each class draws through its own class's painter only.

#include <SurfKit/SurfKitExport.h>

class QRNGeometricalObject;

class SURFKIT_EXPORT QRNPainter
{
public:
  virtual ~QRNPainter() = default;
  virtual void draw(QRNGeometricalObject* object) = 0;
  virtual void basicDraw(QRNGeometricalObject* object) = 0;
};
