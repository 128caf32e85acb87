#pragma once
// The root of a built report: header and survey (owned; the header is
// destroyed first) and the paper size in metres, copied from the template.
// Made by a builder, owned by the caller from then on, only read by the
// writers.

#include <CoreRT/CoreExport.h>

namespace CoreRT {
namespace Report {

class Header;
class Survey;

class CORE_EXPORT Document {
public:
    Document() = default;
    virtual ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    Header* header() const { return _header; }
    // Takes the header over; one held before is destroyed.
    void setHeader(Header* const& header);
    Survey* survey() const { return _survey; }
    // Takes the survey over; one held before is destroyed.
    void setSurvey(Survey* const& survey);

    double pageWidth() const { return _pageWidth; }
    void setPageWidth(const double& metres) { _pageWidth = metres; }
    double pageHeight() const { return _pageHeight; }
    void setPageHeight(const double& metres) { _pageHeight = metres; }

private:
    Header* _header = nullptr;
    Survey* _survey = nullptr;
    double _pageWidth = 0.0;
    double _pageHeight = 0.0;
};

}  // namespace Report
}  // namespace CoreRT
