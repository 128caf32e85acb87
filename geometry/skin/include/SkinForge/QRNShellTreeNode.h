#pragma once
// A node of the skin's shell tree: its shell (null at the root, the
// unbounded region) and its children, the shells directly inside it.
// Owns its children, not the shells.

#include <SkinForge/SkinForgeExport.h>

#include <memory>
#include <set>

class QRNShell;

class SKINFORGE_EXPORT QRNShellTreeNode
{
public:
  explicit QRNShellTreeNode(QRNShell* owned = nullptr) : shell(owned) {}
  ~QRNShellTreeNode();
  QRNShellTreeNode(const QRNShellTreeNode&) = delete;
  QRNShellTreeNode& operator=(const QRNShellTreeNode&) = delete;

  QRNShell* GetShell() const { return shell; }
  const std::set<QRNShellTreeNode*>& GetChildren() const { return children; }
  // Takes the child over.
  void AddChild(QRNShellTreeNode* child) { children.insert(child); }

private:
  QRNShell* shell;
  std::set<QRNShellTreeNode*> children;
};
