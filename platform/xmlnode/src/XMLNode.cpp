/*
 * Wraps a Poco DOM tree in light handles for reading, editing and writing XML. parseString and
 * createDocument build the tree and return a handle to the document node, with the top element as
 * its child; other non-empty handles are reached from there. Each handle shares ownership of the
 * whole document and points at one node, so copies see the same edits. Child look-ups count
 * elements only and ignore case in names. An empty handle gives neutral answers instead of
 * failing.
 */
#include <XMLNode/XMLNode.h>

#include <Poco/AutoPtr.h>
#include <Poco/DOM/Attr.h>
#include <Poco/DOM/DOMParser.h>
#include <Poco/DOM/DOMWriter.h>
#include <Poco/DOM/Document.h>
#include <Poco/DOM/Element.h>
#include <Poco/DOM/NamedNodeMap.h>
#include <Poco/DOM/Text.h>
#include <Poco/Exception.h>
#include <Poco/SAX/SAXException.h>
#include <Poco/XML/XMLWriter.h>

#include <sstream>
#include <strings.h>

using Poco::XML::Node;

// Keeps the tree alive while one handle remains, since the bare m_node pointer holds no reference
// of its own.
struct XMLNode::Document {
    Poco::AutoPtr<Poco::XML::Document> doc;
};

namespace {

Node* asNode(void* node)
{
    return static_cast<Node*>(node);
}

bool sameNameIgnoringCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && ::strcasecmp(a.c_str(), b.c_str()) == 0;
}

// The element children of node, by index (-1 counts them).
Node* elementChildAt(Node* node, int index, const std::string* name, int* count)
{
    // An index of -1 never equals seen, so the walk reaches the end and count gets the total; a
    // hit returns early and leaves count untouched. With children Item, item, Other and the name
    // ITEM, index 1 gives item and the count is 2.
    int seen = 0;
    for (Node* child = node ? node->firstChild() : nullptr; child; child = child->nextSibling()) {
        if (child->nodeType() != Node::ELEMENT_NODE)
            continue;
        if (name && !sameNameIgnoringCase(child->nodeName(), *name))
            continue;
        if (seen == index)
            return child;
        ++seen;
    }
    if (count)
        *count = seen;
    return nullptr;
}

Poco::XML::Attr* findAttribute(Node* node, const std::string& name)
{
    if (!node || node->nodeType() != Node::ELEMENT_NODE)
        return nullptr;
    // The caller of attributes() owns the map, hence the AutoPtr. The attribute found belongs to
    // the element, so it outlives the map and callers must not release it.
    Poco::AutoPtr<Poco::XML::NamedNodeMap> attributes = node->attributes();
    for (unsigned long i = 0; i < attributes->length(); ++i) {
        Node* attribute = attributes->item(i);
        if (sameNameIgnoringCase(attribute->nodeName(), name))
            return static_cast<Poco::XML::Attr*>(attribute);
    }
    return nullptr;
}

}  // namespace

XMLNode::XMLNode() = default;

// A non-null node must belong to the given document: addChild and addText use m_document after
// testing m_node alone.
XMLNode::XMLNode(std::shared_ptr<Document> document, void* node) : m_document(std::move(document)), m_node(node) {}

XMLNode XMLNode::parseString(const std::string& text)
{
    auto document = std::make_shared<Document>();
    try {
        Poco::XML::DOMParser parser;
        // Without this filter, line breaks and indents between elements would become text nodes,
        // and getText on a parent would return them.
        parser.setFeature(Poco::XML::DOMParser::FEATURE_FILTER_WHITESPACE, true);
        document->doc = parser.parseString(text);
    } catch (const Poco::Exception& e) {
        throw XMLNodeError("XML parse error: " + e.displayText());
    }
    if (!document->doc || !document->doc->documentElement())
        throw XMLNodeError("XML parse error: no element");
    return XMLNode(document, document->doc.get());
}

XMLNode XMLNode::createDocument()
{
    auto document = std::make_shared<Document>();
    document->doc = new Poco::XML::Document;
    return XMLNode(document, document->doc.get());
}

XMLNode XMLNode::emptyNode()
{
    return XMLNode();
}

bool XMLNode::isEmpty() const
{
    return m_node == nullptr;
}

std::string XMLNode::getName() const
{
    Node* node = asNode(m_node);
    return node && node->nodeType() == Node::ELEMENT_NODE ? node->nodeName() : std::string();
}

int XMLNode::nChildNode() const
{
    int count = 0;
    elementChildAt(asNode(m_node), -1, nullptr, &count);
    return count;
}

int XMLNode::nChildNode(const std::string& name) const
{
    int count = 0;
    elementChildAt(asNode(m_node), -1, &name, &count);
    return count;
}

XMLNode XMLNode::getChildNode(int index) const
{
    if (index < 0)
        return XMLNode();
    Node* child = elementChildAt(asNode(m_node), index, nullptr, nullptr);
    return child ? XMLNode(m_document, child) : XMLNode();
}

XMLNode XMLNode::getChildNode(const std::string& name, int index) const
{
    if (index < 0)
        return XMLNode();
    Node* child = elementChildAt(asNode(m_node), index, &name, nullptr);
    return child ? XMLNode(m_document, child) : XMLNode();
}

// Counts elements of every name, so the result fits getChildNode(int), not the look-up by name. An
// empty child gives -1.
int XMLNode::positionOfChildNode(const XMLNode& child) const
{
    int index = 0;
    for (Node* node = m_node ? asNode(m_node)->firstChild() : nullptr; node; node = node->nextSibling()) {
        if (node->nodeType() != Node::ELEMENT_NODE)
            continue;
        if (node == child.m_node)
            return index;
        ++index;
    }
    return -1;
}

XMLNode XMLNode::getParentNode() const
{
    Node* node = asNode(m_node);
    Node* parent = node ? node->parentNode() : nullptr;
    return parent ? XMLNode(m_document, parent) : XMLNode();
}

// Gives only the first direct text or CDATA child: with text x, an element b and text y as
// children, the result is x.
std::string XMLNode::getText() const
{
    for (Node* node = m_node ? asNode(m_node)->firstChild() : nullptr; node; node = node->nextSibling()) {
        if (node->nodeType() == Node::TEXT_NODE || node->nodeType() == Node::CDATA_SECTION_NODE)
            return node->nodeValue();
    }
    return std::string();
}

bool XMLNode::isAttributeSet(const std::string& name) const
{
    return findAttribute(asNode(m_node), name) != nullptr;
}

std::string XMLNode::getAttribute(const std::string& name) const
{
    Poco::XML::Attr* attribute = findAttribute(asNode(m_node), name);
    return attribute ? attribute->value() : std::string();
}

// Tells a missing attribute from an empty one; value stays as it was when the attribute is
// missing.
bool XMLNode::getAttribute(const std::string& name, std::string& value) const
{
    Poco::XML::Attr* attribute = findAttribute(asNode(m_node), name);
    if (!attribute)
        return false;
    value = attribute->value();
    return true;
}

XMLNode XMLNode::addChild(const std::string& name)
{
    Node* node = asNode(m_node);
    if (!node)
        return XMLNode();
    try {
        // The AutoPtr drops the reference createElement handed over; the parent took its own in
        // appendChild, so the node lives on in the tree.
        Poco::AutoPtr<Poco::XML::Element> element = m_document->doc->createElement(name);
        node->appendChild(element);
        return XMLNode(m_document, element.get());
    } catch (const Poco::Exception&) {
        return XMLNode();
    }
}

bool XMLNode::addAttribute(const std::string& name, const std::string& value)
{
    Node* node = asNode(m_node);
    if (!node || node->nodeType() != Node::ELEMENT_NODE)
        return false;
    static_cast<Poco::XML::Element*>(node)->setAttribute(name, value);
    return true;
}

// Takes the value first and the name second, the reverse of addAttribute; both are strings, so a
// swap still compiles. The look-up comes first so that updating key on an element with Key changes
// Key rather than adding a second attribute.
bool XMLNode::updateAttribute(const std::string& value, const std::string& name)
{
    if (Poco::XML::Attr* attribute = findAttribute(asNode(m_node), name)) {
        attribute->setValue(value);
        return true;
    }
    return addAttribute(name, value);
}

bool XMLNode::addText(const std::string& text)
{
    Node* node = asNode(m_node);
    if (!node || node->nodeType() != Node::ELEMENT_NODE)
        return false;
    Poco::AutoPtr<Poco::XML::Text> child = m_document->doc->createTextNode(text);
    // Goes after the present children, so getText still returns any older text.
    node->appendChild(child);
    return true;
}

std::string XMLNode::createXMLString(bool formatted) const
{
    Node* node = asNode(m_node);
    if (!node)
        return std::string();
    Poco::XML::DOMWriter writer;
    writer.setNewLine("\n");
    if (formatted) {
        writer.setOptions(Poco::XML::XMLWriter::PRETTY_PRINT);
        writer.setIndent("  ");
    }
    std::ostringstream out;
    writer.writeNode(out, node);
    return out.str();
}

// Compares node identity, not content: two parses of the same text differ, while two empty handles
// are equal.
bool XMLNode::operator==(const XMLNode& other) const
{
    return m_node == other.m_node;
}
