#pragma once
// CFilterTemplate: the additional filter of a vector source, a condition
// text whose identifiers between "$$" delimiters are bound to values.
// Bound values enter the query as SQL string literals (single quotes, inner
// quotes doubled). The literal text must be part of one condition: ";",
// "--" or "/*" outside quotes and unbalanced quotes or parentheses are
// refused like a syntax error, so a configuration cannot append a
// statement.
//
// Grammar: literal, then any number of groups "$$" identifier "$$" literal;
// an identifier is one or more characters other than blank, tab, newline.

#include <FeatureBase/FeatureBaseExport.h>
#include <FeatureBase/VgsError.h>

#include <map>
#include <string>
#include <vector>

struct STemplateSegment {
    int start = 0;   // of the literal before the identifier, in the template text
    int length = 0;
    std::string identifier;
};

class FEATUREBASE_EXPORT CFilterTemplate {
public:
    static constexpr const char* kDelimiter = "$$";

    // 0 or 14; message receives the error text (cleared otherwise).
    vgs::EError Parse(const std::string& text, std::string& message);
    // 0, 10 (a value missing: no bound text) or 14 (the template in error).
    vgs::EError Bind(const std::map<std::string, std::string>& values, std::string& message);
    void Reset();
    static bool IsValidIdentifier(const std::string& identifier, std::string& message);

    vgs::EError GetError() const { return m_error; }
    const std::string& GetMessage() const { return m_message; }
    const std::string& GetTemplateText() const { return m_text; }
    // Begins with a blank when not empty.
    const std::string& GetBoundText() const { return m_bound; }

private:
    vgs::EError m_error = vgs::eNoError;
    std::string m_message;
    std::string m_text;
    std::vector<STemplateSegment> m_segments;
    int m_tailStart = 0;
    int m_tailLength = 0;
    std::string m_bound;
};
