/*
 * Holds plain values for a report's cover: the texts go in and out as copies, while the logo is
 * held by pointer and ends with the header. Nothing is checked or formatted here, and a text never
 * set reads back as an empty string.
 */
#pragma once
// The cover-page data of a report: its texts and the logo (owned).

#include <CoreRT/CoreExport.h>

#include <string>

namespace CoreRT {
namespace Report {

// The declared name is enough for a pointer; code that destroys the logo must include the full
// type, or its destructor would not run.
class ImageElement;

class CORE_EXPORT Header {
public:
    Header() = default;
    virtual ~Header();
    // A member-wise copy would leave two headers owning the same logo, which would then be
    // destroyed twice.
    Header(const Header&) = delete;
    Header& operator=(const Header&) = delete;

    std::wstring companyName() const { return _companyName; }
    void setCompanyName(const std::wstring& text) { _companyName = text; }
    std::wstring customerName() const { return _customerName; }
    void setCustomerName(const std::wstring& text) { _customerName = text; }
    std::wstring operatorName() const { return _operatorName; }
    void setOperatorName(const std::wstring& text) { _operatorName = text; }
    std::wstring projectName() const { return _projectName; }
    void setProjectName(const std::wstring& text) { _projectName = text; }
    std::wstring location() const { return _location; }
    void setLocation(const std::wstring& text) { _location = text; }
    std::wstring title() const { return _title; }
    void setTitle(const std::wstring& text) { _title = text; }
    std::wstring disclaimer() const { return _disclaimer; }
    void setDisclaimer(const std::wstring& text) { _disclaimer = text; }

    // Lends the logo, null until one is set; the pointer dangles once the header is destroyed or
    // takes another logo.
    ImageElement* logoImage() const { return _logoImage; }
    // Takes the logo over; a logo held before is destroyed.
    void setLogoImage(ImageElement* const& image);

private:
    std::wstring _companyName;
    std::wstring _customerName;
    std::wstring _operatorName;
    std::wstring _projectName;
    std::wstring _location;
    std::wstring _title;
    std::wstring _disclaimer;
    ImageElement* _logoImage = nullptr;
};

}  // namespace Report
}  // namespace CoreRT
