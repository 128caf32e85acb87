#pragma once
// The user's graphics choices: the channel palette, kept in the per-user
// settings under "Settings/Graphics/ChannelPalette" as the palette's number
// (0..6; absent or not a number reads as 0, the grey scale).
//
// The application object owns one (Application::graphicsSettings()) and
// loads and saves it with the rest of the settings. Whoever holds it reads
// or replaces `channelPalette` directly. A value class; GUI thread only.

#include <CoreRT/ColorMap.h>
#include <CoreRT/CoreExport.h>

namespace CoreRT {

class CORE_EXPORT GraphicsSettings {
public:
    // The grey-scale palette.
    GraphicsSettings();

    // Writes the palette's number; true.
    bool save();
    // Rebuilds the palette from the stored number; true.
    bool load();

    ColorMap channelPalette;
};

}  // namespace CoreRT
