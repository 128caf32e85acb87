#include <CoreRT/Report/Template.h>

namespace CoreRT {
namespace Report {

// The pictures are only lent: they go with the document built from them.
Template::~Template() = default;

void Template::addFigure(ImageElement* image, const std::wstring& caption) { _figures.emplace_back(image, caption); }

}  // namespace Report
}  // namespace CoreRT
