#pragma once
// A report picture made of a toolkit image: ARGB32 (4 channels) when the
// image has alpha, else RGB888 (3 channels), handed to Core in packed rows
// of width x channels bytes (Qt pads its rows to 4 bytes; Core's element
// takes them packed and copies them). The box is the empty box. A null
// image gives an element without a picture. The caller owns the element
// until a report build takes it.

class QImage;

namespace CoreRT {
namespace Report {
class ImageElement;
}
}  // namespace CoreRT

namespace Scandor {

CoreRT::Report::ImageElement* reportPicture(const QImage& source);

}  // namespace Scandor
