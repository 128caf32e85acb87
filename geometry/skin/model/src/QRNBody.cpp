#include <SkinForge/QRNBody.h>
#include <SkinForge/QRNShell.h>
#include <SkinForge/QRNShellTreeNode.h>

#include <vector>

QRNShellTreeNode::~QRNShellTreeNode()
{
  clear();
}

void QRNShellTreeNode::clear()
{
  std::vector<QRNShellTreeNode*> work(children.begin(), children.end());
  children.clear();
  for (std::size_t i = 0; i < work.size(); ++i) {
    QRNShellTreeNode* node = work[i];
    work.insert(work.end(), node->children.begin(), node->children.end());
    node->children.clear();
  }
  for (QRNShellTreeNode* node : work)
    delete node;
}

QRNShellTreeNode* QRNShellTreeNode::childHolding(const QRNShell* held) const
{
  for (QRNShellTreeNode* child : children)
    if (child->shell == held)
      return child;
  return nullptr;
}

QRNBody::QRNBody(QRNSkinParameters* parameters, QRNShellTreeNode* node) : QRNTopologicalObject(parameters, BODY)
{
  if (!node)
    return;
  containing = node->GetShell();
  if (containing)
    containing->SetBody(this);
  for (QRNShellTreeNode* child : node->GetChildren()) {
    if (QRNShell* shell = child->GetShell()) {
      borders.insert(shell);
      shell->SetBody(this);
    }
  }
}

QRNBody::QRNBody(const QRNBody& other)
    : QRN::CompGeom::Utility::Object(other), QRNTopologicalObject(other), index(other.index),
      containing(other.containing), borders(other.borders)
{
}

QRNBody& QRNBody::operator=(const QRNBody& other)
{
  if (this != &other) {
    QRNTopologicalObject::operator=(other);
    index = other.index;
    containing = other.containing;
    borders = other.borders;
  }
  return *this;
}

void QRNBody::print(std::FILE* file) const
{
  std::fprintf(file, "B%d :", index);
  if (containing)
    std::fprintf(file, " S%d (", containing->GetIndex());
  else
    std::fputs(" S- (", file);
  for (const QRNShell* shell : borders)
    std::fprintf(file, " S%d", shell->GetIndex());
  std::fputs(" )\n", file);
}
