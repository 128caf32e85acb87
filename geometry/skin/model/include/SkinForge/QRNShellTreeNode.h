#pragma once
// A node of the skin's shell tree: its shell (null at the root, the
// unbounded region), its parent and its children (ordered by address): the
// shells directly inside it. Owns its children, not the shells.

#include <SkinForge/SkinForgeExport.h>

#include <memory>
#include <set>

class QRNShell;

class SKINFORGE_EXPORT QRNShellTreeNode
{
public:
  explicit QRNShellTreeNode(QRNShell* owned = nullptr, QRNShellTreeNode* parentNode = nullptr)
      : shell(owned), parent(parentNode)
  {
  }
  // Deletes the subtree below it with a work list, however deep.
  ~QRNShellTreeNode();
  QRNShellTreeNode(const QRNShellTreeNode&) = delete;
  QRNShellTreeNode& operator=(const QRNShellTreeNode&) = delete;

  QRNShell* GetShell() const { return shell; }
  void SetShell(QRNShell* value) { shell = value; }
  QRNShellTreeNode* GetParent() const { return parent; }
  const std::set<QRNShellTreeNode*>& GetChildren() const { return children; }
  // Takes the child over and becomes its parent.
  void AddChild(QRNShellTreeNode* child)
  {
    child->parent = this;
    children.insert(child);
  }
  // Gives the child up without deleting it.
  void RemoveChild(QRNShellTreeNode* child) { children.erase(child); }
  // The child holding the shell, or null.
  QRNShellTreeNode* childHolding(const QRNShell* held) const;
  // Deletes every node below this one; the shells stay.
  void clear();

private:
  QRNShell* shell;
  QRNShellTreeNode* parent;
  std::set<QRNShellTreeNode*> children;
};
