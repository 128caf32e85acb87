#include "ModalBlocking.h"

#include <QWindow>

namespace Scandor {

void refreshModalBlocking()
{
    // A tool tip is placed by nobody but us and takes no input or focus;
    // off the screen, its one pixel is never seen.
    QWindow flash;
    flash.setFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput |
                   Qt::WindowDoesNotAcceptFocus);
    flash.setModality(Qt::ApplicationModal);
    flash.setGeometry(-16, -16, 1, 1);
    flash.setVisible(true);
    flash.setVisible(false);
}

}  // namespace Scandor
