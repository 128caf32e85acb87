#pragma once
// Qt 5.15 marks a native child window as blocked when it appears while an
// application-modal window shows, and clears the mark only on its way down
// from a top-level window whose own state changes. A window whose OpenGL
// views (native windows, with native ancestors) were built behind a modal
// dialog (the review behind the loading dialog, an acquisition window
// behind the review it resumes) would then never see the pointer: X input
// reaches its views and Qt drops it.
//
// refreshModalBlocking() shows and hides an invisible application-modal
// window, so that Qt blocks every top-level window as a whole and then
// unblocks each that nothing else blocks, down to its last native child.
// Call it in the GUI thread as such a window is shown.

namespace Scandor {

void refreshModalBlocking();

}  // namespace Scandor
