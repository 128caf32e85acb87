#pragma once
// Prints an XML document tree the way configuration files are stored: only
// elements produce text, one per line, indented by tabs (the root element at
// one tab), attributes in the order they were set with &, < and " escaped,
// lines ending in CR LF, no XML declaration.

#include <RadarSetup/RadarSetupExport.h>

#include <fstream>
#include <string>

namespace Poco {
namespace XML {
class Node;
class Element;
}  // namespace XML
}  // namespace Poco

namespace RadarSetup {

class RADARSETUP_EXPORT DOMWriter : public std::ofstream {
public:
    DOMWriter();

    // Creates or truncates the file and prints the node. False when the file
    // cannot be opened or written.
    bool write(const std::wstring& path, const Poco::XML::Node* node);

private:
    void writeNode(const Poco::XML::Node* node);
    void writeElement(const Poco::XML::Element* element);
    void writeDocument(const Poco::XML::Node* node);
    void writeDocumentType(const Poco::XML::Node* node);
    void writeFragment(const Poco::XML::Node* node);
    void writeNotation(const Poco::XML::Node* node);
    // The node and all its following siblings.
    void next(const Poco::XML::Node* node);
    void indent(int change);
    void unindent();
    void writeCharacterData(const Poco::XML::Node*) {}
    void writeEntity(const Poco::XML::Node*) {}
    void writeCDATASection(const Poco::XML::Node*) {}
    void writePI(const Poco::XML::Node*) {}
    void writeComment(const Poco::XML::Node*) {}

    int _level = 0;
};

}  // namespace RadarSetup
