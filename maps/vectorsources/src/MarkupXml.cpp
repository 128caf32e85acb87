/*
 * Moves a cursor through an XML tree. Its position is three nodes: m_parent, m_current among the
 * children of m_parent, and m_child among the children of m_current. The Find methods step forward
 * among siblings, while IntoElem and OutOfElem shift all three by one level. An empty node means
 * "before the first", so the next search starts at the beginning.
 */
#include <FeatureBase/MarkupXml.h>

namespace {

// The first element child of node after `after` (from the first when
// `after` is empty) whose name is exactly name (any name when null).
XMLNode findChildAfter(const XMLNode& node, const XMLNode& after, const char* name)
{
    int index = after.isEmpty() ? 0 : node.positionOfChildNode(after) + 1;
    if (index < 0)
        return XMLNode();
    for (int count = node.nChildNode(); index < count; ++index) {
        XMLNode child = node.getChildNode(index);
        if (!name || child.getName() == name)
            return child;
    }
    return XMLNode();
}

}  // namespace

CMarkupXml::CMarkupXml(const std::string& text) : m_root(XMLNode::parseString(text)), m_parent(m_root) {}

CMarkupXml::CMarkupXml(const XMLNode& root) : m_root(root), m_parent(root) {}

CMarkupXml::~CMarkupXml() = default;

bool CMarkupXml::SetDoc(const std::string& text)
{
    // The position is reset after parsing has succeeded. On a parse error the old document and
    // position stay in use.
    try {
        m_root = XMLNode::parseString(text);
    } catch (const XMLNodeError&) {
        return false;
    }
    ResetPos();
    return true;
}

std::string CMarkupXml::GetDoc() const
{
    return m_root.createXMLString(true);
}

void CMarkupXml::ResetPos()
{
    m_parent = m_root;
    ResetMainPos();
}

void CMarkupXml::ResetMainPos()
{
    m_current = XMLNode();
    ResetChildPos();
}

void CMarkupXml::ResetChildPos()
{
    m_child = XMLNode();
}

bool CMarkupXml::FindElem(const char* name)
{
    // A search that finds nothing leaves the cursor where it was, so a loop over siblings ends on
    // its last match.
    XMLNode found = findChildAfter(m_parent, m_current, name);
    if (found.isEmpty())
        return false;
    m_current = found;
    m_child = XMLNode();
    return true;
}

bool CMarkupXml::FindChildElem(const char* name)
{
    // Without a current element the first child of m_parent is searched, and it becomes current
    // only if the search succeeds.
    XMLNode current = m_current.isEmpty() ? m_parent.getChildNode(0) : m_current;
    if (current.isEmpty())
        return false;
    XMLNode after = current == m_current ? m_child : XMLNode();
    XMLNode found = findChildAfter(current, after, name);
    if (found.isEmpty())
        return false;
    m_current = current;
    m_child = found;
    return true;
}

// The found child becomes current, so the next FindElem starts behind it: with the first of two
// items as m_child, IntoElem and FindElem("item") lead to the second.
bool CMarkupXml::IntoElem()
{
    if (m_current.isEmpty())
        return false;
    m_parent = m_current;
    m_current = m_child;
    m_child = XMLNode();
    return true;
}

// Undoes IntoElem, and fails at the root, which has no parent.
bool CMarkupXml::OutOfElem()
{
    XMLNode grandParent = m_parent.getParentNode();
    if (grandParent.isEmpty())
        return false;
    m_child = m_current;
    m_current = m_parent;
    m_parent = grandParent;
    return true;
}

bool CMarkupXml::AddElem(const std::string& name)
{
    if (m_parent.isEmpty())
        return false;
    XMLNode added = m_parent.addChild(name);
    if (added.isEmpty())
        return false;
    m_current = added;
    m_child = XMLNode();
    return true;
}

bool CMarkupXml::AddChildElem(const std::string& name)
{
    if (m_current.isEmpty())
        return false;
    XMLNode added = m_current.addChild(name);
    if (added.isEmpty())
        return false;
    m_child = added;
    return true;
}

bool CMarkupXml::SetAttrib(const std::string& name, const std::string& value)
{
    return !m_current.isEmpty() && m_current.addAttribute(name, value);
}

bool CMarkupXml::UpdateAttrib(const std::string& name, const std::string& value)
{
    // updateAttribute takes the value first, the reverse of addAttribute.
    return !m_current.isEmpty() && m_current.updateAttribute(value, name);
}

std::string CMarkupXml::GetAttrib(const std::string& name) const
{
    return m_current.getAttribute(name);
}

std::string CMarkupXml::GetChildAttrib(const std::string& name) const
{
    return m_child.getAttribute(name);
}

std::string CMarkupXml::GetData() const
{
    return m_current.getText();
}

std::string CMarkupXml::GetChildData() const
{
    return m_child.getText();
}
