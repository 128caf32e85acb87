/*
 * Splits a filter text at pairs of delimiters into literal stretches and identifiers, then builds
 * an SQL condition by putting quoted values where the identifiers stood. Parse has to run before
 * Bind, because it stores the text and the offsets that Bind reads. Those offsets index m_text, so
 * the two must change together.
 */
#include <FeatureBase/FilterTemplate.h>

#include "SqlCondition.h"

namespace {

const std::string kDelimiterText = CFilterTemplate::kDelimiter;

// A value as an SQL string literal.
std::string sqlLiteral(const std::string& value)
{
    std::string out = "'";
    for (char c : value) {
        // A quote inside the value is doubled: O'Brien becomes 'O''Brien', so the value cannot end
        // its own literal.
        if (c == '\'')
            out += '\'';
        out += c;
    }
    return out + "'";
}

}  // namespace

void CFilterTemplate::Reset()
{
    m_error = vgs::eNoError;
    m_message.clear();
    m_text.clear();
    m_segments.clear();
    m_tailStart = 0;
    m_tailLength = 0;
    m_bound.clear();
}

bool CFilterTemplate::IsValidIdentifier(const std::string& identifier, std::string& message)
{
    if (identifier.empty()) {
        message = "Additional filter string error: empty identifier not allowed";
        return false;
    }
    if (identifier.find_first_of(" \t\n") != std::string::npos) {
        message = "Additional filter string error: white spaces not allowed inside identifier \"" + identifier + "\"";
        return false;
    }
    return true;
}

vgs::EError CFilterTemplate::Parse(const std::string& text, std::string& message)
{
    Reset();
    message.clear();
    if (text.empty())
        return vgs::eNoError;
    // The stored text starts with a blank either way, and the offsets below count it.
    m_text = text[0] == ' ' ? text : " " + text;

    std::string error;
    std::size_t p = 0;
    for (;;) {
        const std::size_t open = m_text.find(kDelimiterText, p);
        if (open == std::string::npos) {
            m_tailStart = static_cast<int>(p);
            m_tailLength = static_cast<int>(m_text.size() - p);
            break;
        }
        const std::size_t close = m_text.find(kDelimiterText, open + kDelimiterText.size());
        if (close == std::string::npos) {
            error = "Additional filter string error: No matching token delimiter \"" + kDelimiterText + "\"";
            break;
        }
        const std::size_t idStart = open + kDelimiterText.size();
        // With a one-character delimiter written here as D, the text " a=DxD and b=1" has open at
        // 3 and close at 5. The segment gets start 0, length 3 and identifier x, and the tail
        // starts at 6 with length 8.
        STemplateSegment segment;
        segment.start = static_cast<int>(p);
        segment.length = static_cast<int>(open - p);
        segment.identifier = m_text.substr(idStart, close - idStart);
        if (!IsValidIdentifier(segment.identifier, error))
            break;
        m_segments.push_back(segment);
        p = close + kDelimiterText.size();
    }

    if (error.empty()) {
        // The literal text, each value standing as an empty literal, must be
        // one condition: the configuration may come from anywhere.
        std::string shape;
        // The example text above takes the shape " a='' and b=1". Bind later puts one quoted
        // literal at each of these places.
        for (const auto& segment : m_segments)
            shape += m_text.substr(segment.start, segment.length) + "''";
        shape += m_text.substr(m_tailStart, m_tailLength);
        std::string reason;
        if (!SqlCondition::IsSingleCondition(shape, reason))
            error = "Additional filter string error: not a single condition (" + reason + ")";
    }
    // Segments collected before the error stay behind, but m_error makes Bind return before it
    // reads them.
    if (!error.empty()) {
        m_message = error;
        message = error;
        m_error = vgs::eFilterSyntaxError;
        m_bound.clear();
        return m_error;
    }
    // Without identifiers there is nothing to fill in, so the condition is ready before Bind is
    // called.
    if (m_segments.empty())
        m_bound = m_text;
    return vgs::eNoError;
}

vgs::EError CFilterTemplate::Bind(const std::map<std::string, std::string>& values, std::string& message)
{
    // Cleared first, so a failed call leaves no condition from an earlier one.
    m_bound.clear();
    if (m_error == vgs::eFilterSyntaxError) {
        message = m_message;
        return m_error;
    }
    message.clear();
    if (m_segments.empty()) {
        m_bound = m_text;
        return vgs::eNoError;
    }
    std::string bound;
    for (const auto& segment : m_segments) {
        bound += m_text.substr(segment.start, segment.length);
        auto found = values.find(segment.identifier);
        if (found == values.end()) {
            // The first identifier without a value ends the call, and the half-built text is
            // dropped with the local variable. m_error stays untouched, so a later Bind with all
            // values can succeed.
            message = "Additional filter string warning: value for identifier \"" + segment.identifier +
                      "\" not specified";
            return vgs::eMissingParameter;
        }
        bound += sqlLiteral(found->second);
    }
    bound += m_text.substr(m_tailStart, m_tailLength);
    m_bound = bound;
    return vgs::eNoError;
}
