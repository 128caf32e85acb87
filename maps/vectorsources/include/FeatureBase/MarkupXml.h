#pragma once
// CMarkupXml: a cursor of four positions over an XML document held by
// XMLNode handles: the document root, a parent element, a current element
// among the parent's children and a current child of the current element.
// Element searches compare names exactly (case-sensitive), unlike the kit's
// own lookups; a search continues after the element found before.
//
// Failures answer false and leave the positions as they were; lookups of a
// missing attribute or text answer "". Only SetDoc catches a parse error.
// Edits go to the shared document and are seen by every cursor over it.

#include <FeatureBase/FeatureBaseExport.h>
#include <XMLNode/XMLNode.h>

#include <string>

class FEATUREBASE_EXPORT CMarkupXml {
public:
    // Throws XMLNodeError for text that does not parse.
    explicit CMarkupXml(const std::string& text);
    explicit CMarkupXml(const XMLNode& root);
    CMarkupXml(const CMarkupXml&) = default;
    CMarkupXml& operator=(const CMarkupXml&) = default;
    virtual ~CMarkupXml();

    bool SetDoc(const std::string& text);
    std::string GetDoc() const;

    void ResetPos();
    void ResetMainPos();
    void ResetChildPos();

    // Null name: any element.
    bool FindElem(const char* name = nullptr);
    bool FindChildElem(const char* name = nullptr);
    bool IntoElem();
    bool OutOfElem();

    bool AddElem(const std::string& name);
    bool AddChildElem(const std::string& name);
    bool SetAttrib(const std::string& name, const std::string& value);
    bool UpdateAttrib(const std::string& name, const std::string& value);

    std::string GetAttrib(const std::string& name) const;
    std::string GetChildAttrib(const std::string& name) const;
    std::string GetData() const;
    std::string GetChildData() const;

    XMLNode GetRoot() const { return m_root; }

private:
    XMLNode m_root;
    XMLNode m_parent;
    XMLNode m_current;
    XMLNode m_child;
};
