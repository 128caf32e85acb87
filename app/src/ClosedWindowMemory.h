#pragma once

class QObject;

namespace Scandor {

// What a closed survey, review, report or export window held and nobody
// needs any more goes back to the system: the pixmaps that Qt's styles and
// icons cached while it was painted (the start screen paints its own again),
// the font engines its text loaded (each with its font file mapped), the
// views' shared OpenGL context once no view is left, the views' fonts
// once no window uses them, PROJ's database
// connection once no survey or review window is left, and the heap pages
// its objects freed, which the allocator keeps otherwise.
void releaseClosedWindowMemory();

// Called first thing in main: freed memory at the top of any thread's heap
// goes back to the system past 256 KiB, and blocks from 1 MiB up are mapped
// on their own. The allocator would otherwise raise both bounds as the survey
// frees large blocks (its trim bound up to 64 MiB), and the heaps of the
// survey's threads, which malloc_trim does not shrink, keep their freed tops
// resident after the survey.
void boundTheAllocatorsFreedTops();

// releaseClosedWindowMemory, once `window` is destroyed: after its deferred
// deletion has run, so that its views, scenes and project are gone first.
void releaseMemoryWhenDestroyed(QObject* window);

}  // namespace Scandor
