#include <CoreRT/Report/Element.h>

namespace CoreRT {
namespace Report {

Element::~Element() = default;

}  // namespace Report
}  // namespace CoreRT
