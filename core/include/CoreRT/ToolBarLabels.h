#pragma once
// Icon-only tool bars whose pictures may be missing: an action whose icon
// does not load is shown by its text, so the tool bar never holds a blank
// square.

#include <CoreRT/CoreExport.h>

class QToolBar;

namespace CoreRT {

// Shows the text of every action of the bar whose icon gives no picture at
// the bar's icon size; call once the bar has its actions.
CORE_EXPORT void showTextWhereIconIsMissing(QToolBar* bar);

}  // namespace CoreRT
