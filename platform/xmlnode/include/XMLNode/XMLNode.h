#pragma once
// XMLNode: a shared handle to a node of a parsed XML document. Every handle
// keeps the whole document alive; copies share it, so an edit through one
// handle is seen through all. The empty node (emptyNode(), a default
// handle) stands for "none": its queries answer empty results and its
// edits do nothing.
//
// The document node (parseString, createDocument) holds the top elements as
// its children. Children are counted and indexed over elements only; text is
// read with getText. Attribute and child lookups by name ignore letter case,
// as the maker's kit does.
//
// Errors: parseString throws XMLNodeError for text that is not well-formed
// XML; nothing else throws. One document and its handles are used by one
// thread at a time.

#include <XMLNode/XMLNodeExport.h>

#include <memory>
#include <stdexcept>
#include <string>

class XMLNODE_EXPORT XMLNodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class XMLNODE_EXPORT XMLNode {
public:
    XMLNode();

    static XMLNode parseString(const std::string& text);
    static XMLNode createDocument();
    static XMLNode emptyNode();

    bool isEmpty() const;
    // The element's name; "" for the document and the empty node.
    std::string getName() const;

    int nChildNode() const;
    // Element children of that name (letter case ignored).
    int nChildNode(const std::string& name) const;
    XMLNode getChildNode(int index) const;
    // The index-th element child of that name (letter case ignored).
    XMLNode getChildNode(const std::string& name, int index = 0) const;
    // Index of child among this node's element children; -1 when it is none of them.
    int positionOfChildNode(const XMLNode& child) const;
    XMLNode getParentNode() const;
    // The first text below this node; "" when none.
    std::string getText() const;

    bool isAttributeSet(const std::string& name) const;
    // The attribute's value; "" when missing.
    std::string getAttribute(const std::string& name) const;
    // Null when missing; otherwise value receives it.
    bool getAttribute(const std::string& name, std::string& value) const;

    // A new element at the end of this node's children; empty when this is empty.
    XMLNode addChild(const std::string& name);
    bool addAttribute(const std::string& name, const std::string& value);
    // Sets the value of the attribute of that name (letter case ignored), adding it when missing.
    bool updateAttribute(const std::string& value, const std::string& name);
    bool addText(const std::string& text);

    // The document (or this element) as XML text, indented when formatted.
    std::string createXMLString(bool formatted = true) const;

    bool operator==(const XMLNode& other) const;
    bool operator!=(const XMLNode& other) const { return !(*this == other); }

    struct Document;

private:
    XMLNode(std::shared_ptr<Document> document, void* node);

    std::shared_ptr<Document> m_document;
    void* m_node = nullptr;  // a Poco::XML::Node of m_document
};
