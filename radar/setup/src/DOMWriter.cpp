/*
 * Writes an XML DOM tree to a file as indented text. write() opens the stream and hands the top
 * node to writeNode(), which picks a method by node type; containers pass their first child to
 * next(), which returns to writeNode() for each sibling, so the tree is walked depth first. The
 * nesting level is shared by the whole walk: each element raises it on entry and lowers it on
 * exit.
 */
#include <RadarSetup/DOMWriter.h>

#include "ConfigurationText.h"

#include <Poco/AutoPtr.h>
#include <Poco/DOM/Element.h>
#include <Poco/DOM/NamedNodeMap.h>
#include <Poco/DOM/Node.h>

namespace RadarSetup {

namespace {

// Works character by character, so the ampersand of an inserted reference is not escaped again:
// a<b&c becomes a&lt;b&amp;c. A plain > is legal in an attribute value and stays.
std::string escaped(const std::string& value)
{
    std::string out;
    out.reserve(value.size());
    for (char c : value) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '"': out += "&quot;"; break;
        // A reader normalises raw white space in a value to spaces: only
        // references carry these through.
        case '\n': out += "&#xA;"; break;
        case '\r': out += "&#xD;"; break;
        case '\t': out += "&#x9;"; break;
        default: out += c;
        }
    }
    return out;
}

const char* const kLineEnd = "\r\n";

}  // namespace

DOMWriter::DOMWriter() = default;

bool DOMWriter::write(const std::wstring& path, const Poco::XML::Node* node)
{
    open(Text::toUtf8(path), std::ios::out | std::ios::trunc);
    if (!is_open())
        return false;
    // Resets the level for each file. As writeElement() indents before it writes, the root element
    // gets one tab and its children two.
    _level = 0;
    if (node)
        writeNode(node);
    // Flushing before the test brings out errors of buffered output, such as a full disk; fail()
    // after close() catches those of closing. A null node gives an empty file and true.
    flush();
    const bool ok = good();
    close();
    return ok && !fail();
}

void DOMWriter::writeNode(const Poco::XML::Node* node)
{
    switch (node->nodeType()) {
    case Poco::XML::Node::ELEMENT_NODE:
        writeElement(static_cast<const Poco::XML::Element*>(node));
        break;
    case Poco::XML::Node::DOCUMENT_NODE:
        writeDocument(node);
        break;
    case Poco::XML::Node::DOCUMENT_TYPE_NODE:
        writeDocumentType(node);
        break;
    case Poco::XML::Node::DOCUMENT_FRAGMENT_NODE:
        writeFragment(node);
        break;
    case Poco::XML::Node::NOTATION_NODE:
        writeNotation(node);
        break;
    case Poco::XML::Node::TEXT_NODE:
        writeCharacterData(node);
        break;
    case Poco::XML::Node::ENTITY_NODE:
        writeEntity(node);
        break;
    case Poco::XML::Node::CDATA_SECTION_NODE:
        writeCDATASection(node);
        break;
    case Poco::XML::Node::PROCESSING_INSTRUCTION_NODE:
        writePI(node);
        break;
    case Poco::XML::Node::COMMENT_NODE:
        writeComment(node);
        break;
    default:
        break;
    }
}

void DOMWriter::writeElement(const Poco::XML::Element* element)
{
    indent(1);
    // Taken once, so that the closing tag lines up with the opening one after the children have
    // moved the level.
    const std::string tabs(static_cast<std::size_t>(_level), '\t');
    *this << tabs << '<' << element->nodeName();
    // attributes() returns a map the caller must release; the AutoPtr does so.
    Poco::AutoPtr<Poco::XML::NamedNodeMap> attributes = element->attributes();
    for (unsigned long i = 0; i < attributes->length(); ++i) {
        const Poco::XML::Node* attribute = attributes->item(i);
        *this << ' ' << attribute->nodeName() << "=\"" << escaped(attribute->nodeValue()) << '"';
    }
    // Any child node, whatever its type, selects the long form with a closing tag.
    if (element->hasChildNodes()) {
        *this << '>' << kLineEnd;
        next(element->firstChild());
        *this << tabs << "</" << element->nodeName() << '>' << kLineEnd;
    } else {
        *this << "/>" << kLineEnd;
    }
    unindent();
}

void DOMWriter::writeDocument(const Poco::XML::Node* node) { next(node->firstChild()); }
void DOMWriter::writeDocumentType(const Poco::XML::Node* node) { next(node->firstChild()); }
void DOMWriter::writeFragment(const Poco::XML::Node* node) { next(node->firstChild()); }
void DOMWriter::writeNotation(const Poco::XML::Node* node) { next(node->firstChild()); }

void DOMWriter::next(const Poco::XML::Node* node)
{
    // Covers the given node and the siblings after it; null, from a parent without children,
    // writes nothing.
    for (; node; node = node->nextSibling())
        writeNode(node);
}

void DOMWriter::indent(int change) { _level += change; }
void DOMWriter::unindent() { --_level; }

}  // namespace RadarSetup
