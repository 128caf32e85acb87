// What the survey and data-analysis builders share: the page header taken
// from the template, and the document put together from header and survey.
#pragma once

#include <CoreRT/Report/Document.h>
#include <CoreRT/Report/Header.h>
#include <CoreRT/Report/Template.h>

namespace CoreRT {
namespace Report {

inline Header* headerFromTemplate(const Template& tmpl)
{
    Header* header = new Header;
    header->setCompanyName(tmpl.companyName());
    header->setCustomerName(tmpl.customerName());
    header->setOperatorName(tmpl.operatorName());
    header->setLogoImage(tmpl.logoImage());
    header->setProjectName(tmpl.projectName());
    header->setLocation(tmpl.location());
    header->setTitle(tmpl.title());
    header->setDisclaimer(tmpl.disclaimer());
    return header;
}

// The document takes header and survey over.
inline Document* assembleDocument(const Template& tmpl, Header* header, Survey* survey)
{
    Document* document = new Document;
    document->setPageWidth(tmpl.pageWidth());
    document->setPageHeight(tmpl.pageHeight());
    document->setHeader(header);
    document->setSurvey(survey);
    return document;
}

}  // namespace Report
}  // namespace CoreRT
