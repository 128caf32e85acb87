#pragma once
// The host's painter of one class of drawable skin objects. Each drawable
// class has a public static `painter` (null by default) that its `draw` and
// `basicDraw` forward to; the library never creates one.

class QRNObject;

class QRNPainter
{
public:
  virtual ~QRNPainter() = default;
  // Drawing with decoration (selection, labels: the host's choice).
  virtual void draw(QRNObject* object) = 0;
  virtual void basicDraw(QRNObject* object) = 0;
};
