/*
 * Measures text height as the number of lines times the size.
 */
#include "Framework/OpenGL/Font.h"

namespace OpenGL {

Font::~Font() = default;

int Font::lineCount(const std::string& text)
{
    int lines = 1;
    // A final line break adds no line, and empty text counts as one.
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n' && i + 1 < text.size())
            ++lines;
    return lines;
}

double Font::height(const std::string& text, double size) const
{
    return lineCount(text) * size;
}

}  // namespace OpenGL
