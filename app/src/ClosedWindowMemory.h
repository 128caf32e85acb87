#pragma once

class QObject;

namespace Scandor {

// What a closed survey, review, report or export window held and nobody
// needs any more goes back to the system: the pixmaps that Qt's styles and
// icons cached while it was painted (the start screen paints its own again)
// and the heap pages its objects freed, which the allocator keeps otherwise.
void releaseClosedWindowMemory();

// The same, once `window` is destroyed: after its deferred deletion has run,
// so that its views, scenes and project are gone first.
void releaseMemoryWhenDestroyed(QObject* window);

}  // namespace Scandor
