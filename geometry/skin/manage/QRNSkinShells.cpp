#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNLoop.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNPatchUse.h>
#include <SkinForge/QRNShell.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNTract.h>

#include <vector>

void QRNSkin::createShell(QRNPatchUse* use)
{
  if (!use || use->GetShell())
    return;
  auto* shell = new QRNShell();
  shell->AddPatchUse(use);
  // An explicit stack: a shell of many patches must not exhaust the call stack.
  std::vector<QRNPatchUse*> work{use};
  while (!work.empty()) {
    QRNPatchUse* current = work.back();
    work.pop_back();
    current->GetPatch()->loops.forEach([&](QRNLoop* loop) {
      if (!loop || !loop->head)
        return;
      QRNTract* t = loop->head;
      do {
        QRNPatchUse* next = current->GetRadialNeighbor(t);
        if (next && !next->GetShell()) {
          shell->AddPatchUse(next);
          work.push_back(next);
        }
        t = t->next;
      } while (t && t != loop->head);
    });
  }
  shell->computeOrientation();
  shell->SetIndex(static_cast<int>(shells.size()));
  shells.insert(shell);
}

void QRNSkin::clearShells()
{
  for (QRNShell* shell : shells)
    delete shell;
  shells.clear();
}

int QRNSkin::getIncidenceRelations(QRNEdge* edge, std::vector<QRNNode*>& nodes, std::vector<QRNPatch*>& patches)
{
  nodes.clear();
  patches.clear();
  if (!edge)
    return 0;
  nodes.push_back(edge->firstNode);
  nodes.push_back(edge->lastNode);
  edge->incPatches.forEach([&](QRNPatch* p) { patches.push_back(p); });
  return static_cast<int>(patches.size());
}
