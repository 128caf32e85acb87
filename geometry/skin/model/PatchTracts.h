#pragma once
// Walking every tract of a patch's loops, ring by ring.

#include <SkinForge/QRNLoop.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNTract.h>

namespace SkinTracts {

// f(tract) for each tract of each loop, from the loop's head round its ring.
template <typename F>
void eachTract(const QRNPatch* patch, F f)
{
  patch->loops.forEach([&](QRNLoop* loop) {
    if (!loop || !loop->head)
      return;
    QRNTract* t = loop->head;
    do {
      f(t);
      t = t->next;
    } while (t && t != loop->head);
  });
}

}  // namespace SkinTracts
