#pragma once
// The wait cursor over the whole application while it lives; the normal
// cursor comes back however the scope is left. GUI thread only.

#include <QApplication>

namespace Scandor {

class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace Scandor
