/*
 * Owns a report's header and survey: each setter deletes the part it replaces, unless handed the
 * pointer already held, which must stay alive.
 */
#include <CoreRT/Report/Document.h>

#include <CoreRT/Report/Header.h>
#include <CoreRT/Report/Survey.h>

namespace CoreRT {
namespace Report {

Document::~Document()
{
    delete _header;
    delete _survey;
}

void Document::setHeader(Header* const& header)
{
    if (header == _header)
        return;
    delete _header;
    _header = header;
}

void Document::setSurvey(Survey* const& survey)
{
    if (survey == _survey)
        return;
    delete _survey;
    _survey = survey;
}

}  // namespace Report
}  // namespace CoreRT
