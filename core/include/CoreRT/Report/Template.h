#pragma once
// What the report dialog chose for one build: texts, the print-date flag,
// the scale wanted for the per-target maps, the paper size and the pictures
// to put in. The template only lends its pictures: a build moves them into
// the document, which destroys them; the template destroys none.
//
// Scale is the denominator of 1:scale (the dialog offers 50 to 1000). The
// page size is in metres (the printer's millimetres x 0.001). A build
// refuses a template whose scale or page size is not above zero; all three
// start at 0, so the caller must set them.

#include <CoreRT/CoreExport.h>

#include <list>
#include <string>
#include <utility>

namespace CoreRT {
namespace Report {

class ImageElement;

class CORE_EXPORT Template {
public:
    using Figure = std::pair<ImageElement*, std::wstring>;

    Template() = default;
    virtual ~Template();
    Template(const Template&) = delete;
    Template& operator=(const Template&) = delete;

    std::wstring companyName() const { return _companyName; }
    void setCompanyName(const std::wstring& text) { _companyName = text; }
    std::wstring customerName() const { return _customerName; }
    void setCustomerName(const std::wstring& text) { _customerName = text; }
    std::wstring operatorName() const { return _operatorName; }
    void setOperatorName(const std::wstring& text) { _operatorName = text; }
    std::wstring date() const { return _date; }
    void setDate(const std::wstring& text) { _date = text; }
    std::wstring surveyNote() const { return _surveyNote; }
    void setSurveyNote(const std::wstring& text) { _surveyNote = text; }
    std::wstring surveySynopsis() const { return _surveySynopsis; }
    void setSurveySynopsis(const std::wstring& text) { _surveySynopsis = text; }
    std::wstring title() const { return _title; }
    void setTitle(const std::wstring& text) { _title = text; }
    std::wstring projectName() const { return _projectName; }
    void setProjectName(const std::wstring& text) { _projectName = text; }
    std::wstring location() const { return _location; }
    void setLocation(const std::wstring& text) { _location = text; }
    std::wstring disclaimer() const { return _disclaimer; }
    void setDisclaimer(const std::wstring& text) { _disclaimer = text; }
    std::wstring systemName() const { return _systemName; }
    void setSystemName(const std::wstring& text) { _systemName = text; }

    ImageElement* logoImage() const { return _logoImage; }
    void setLogoImage(ImageElement* const& image) { _logoImage = image; }
    ImageElement* systemImage() const { return _systemImage; }
    void setSystemImage(ImageElement* const& image) { _systemImage = image; }

    std::list<Figure> figures() const { return _figures; }
    // Appends, in call order.
    void addFigure(ImageElement* image, const std::wstring& caption);

    bool enabledPrintDateTime() const { return _enablePrintDateTime; }
    void setEnablePrintDateTime(const bool& enable) { _enablePrintDateTime = enable; }
    int scale() const { return _scale; }
    void setScale(const int& scale) { _scale = scale; }
    double pageWidth() const { return _pageWidth; }
    void setPageWidth(const double& metres) { _pageWidth = metres; }
    double pageHeight() const { return _pageHeight; }
    void setPageHeight(const double& metres) { _pageHeight = metres; }

private:
    std::wstring _companyName;
    std::wstring _customerName;
    std::wstring _operatorName;
    std::wstring _date;
    std::wstring _surveyNote;
    std::wstring _surveySynopsis;
    std::wstring _title;
    std::wstring _projectName;
    std::wstring _location;
    std::wstring _disclaimer;
    std::wstring _systemName;
    ImageElement* _logoImage = nullptr;
    ImageElement* _systemImage = nullptr;
    std::list<Figure> _figures;
    bool _enablePrintDateTime = true;
    int _scale = 0;
    double _pageWidth = 0.0;
    double _pageHeight = 0.0;
};

}  // namespace Report
}  // namespace CoreRT
