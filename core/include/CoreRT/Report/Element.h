#pragma once
// The report document: a layout-free tree of plain objects that a report
// builder makes from a survey project and a template, and that a report
// writer lays out as a rich-text document.
//
//   Document ── Header (texts, logo)
//            └─ Survey (facts, system picture, figures)
//                 ├─ Area (a map figure: pictures + the targets it shows)
//                 └─ Map  (a data-analysis figure: pictures)
//
// Ownership runs down the tree: every node destroys what it holds, a
// picture element destroys its outside image. Nodes live on the heap, are
// handled by pointer and are never copied. A Template only lends: the
// builder moves its pictures into the document, so each picture handed to a
// template belongs to exactly one document.
//
// Texts a user sees are wide strings; the projection name and the element
// tag are narrow. Coordinates are the project's map coordinates (metres).
// GUI thread only; nothing is locked.

#include <CoreRT/CoreExport.h>

#include <cstdint>
#include <string>

namespace CoreRT {
namespace Report {

// The base of report items. Its identifier and tag are kept for the kinds
// that may want them; nothing sets or reads them yet.
class CORE_EXPORT Element {
public:
    Element() = default;
    virtual ~Element();

protected:
    // Items are never copied: these exist for the kinds and copy nothing.
    Element(const Element&) {}
    Element& operator=(const Element&) { return *this; }

    uint32_t id() const { return _id; }
    void setId(const uint32_t& id) { _id = id; }
    std::string type() const { return _type; }
    void setType(const std::string& type) { _type = type; }

private:
    uint32_t _id = 0;
    std::string _type;
};

}  // namespace Report
}  // namespace CoreRT
