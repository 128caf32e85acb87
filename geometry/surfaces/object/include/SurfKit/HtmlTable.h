#pragma once
// The manipulator every getHTMLInfo applies first: default float notation,
// six significant digits, points as "x y z", lists separated and closed by
// "<br />", and matrices as HTML tables.

#include <SurfKit/SurfKitExport.h>

#include <ostream>

SURFKIT_EXPORT std::ostream& htmlTable(std::ostream& out);
