// A font the renderer draws texts with.
//
// Units: `size` is the height of one text line in pixels (baseline to
// baseline); widths come back in pixels. A text is UTF-8 (bytes that are not
// valid UTF-8 are taken as Latin-1); '\n' starts a new line below the first.
// The box of a text is anchored at the bottom-left corner of its FIRST line:
// later lines hang below it, so a trailing '\n' moves nothing.
#pragma once

#include "Framework/FrameworkExport.h"

#include <string>

namespace OpenGL {

class FRAMEWORK_EXPORT Font {
public:
    virtual ~Font();

    virtual const std::string& name() const = 0;
    virtual bool isLoaded() const = 0;

    // Width of the widest line of `text` at line height `size`; 0 when not loaded.
    virtual double width(const std::string& text, double size) const = 0;
    // Height of the whole text: number of lines times `size`.
    double height(const std::string& text, double size) const;

    // Draws `text` with its first line's box bottom-left at (x, y) in the
    // current OpenGL coordinates, which must be pixels (a screen-space
    // projection), in the current colour. Needs a current OpenGL context.
    // Leaves the OpenGL state as it found it.
    virtual void draw(const std::string& text, double x, double y, double size) const = 0;

    // Number of lines of `text` (1 + number of '\n' that are followed by
    // something; a trailing '\n' adds no line).
    static int lineCount(const std::string& text);
};

}  // namespace OpenGL
