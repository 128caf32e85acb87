/*
 * Keeps the channel palette between runs as the number of its enum value in QSettings. Saving and
 * loading both report true in every case.
 */
#include <CoreRT/GraphicsSettings.h>

#include <QSettings>
#include <QString>
#include <QVariant>

namespace CoreRT {

namespace {

const QString channelPaletteKey = QStringLiteral("Settings/Graphics/ChannelPalette");

}  // namespace

GraphicsSettings::GraphicsSettings() : channelPalette(ColorMap::build(ColorMap::GrayScale)) {}

bool GraphicsSettings::save()
{
    QSettings settings;
    settings.setValue(channelPaletteKey, static_cast<int>(channelPalette.name()));
    return true;
}

bool GraphicsSettings::load()
{
    QSettings settings;
    bool ok = false;
    int number = settings.value(channelPaletteKey).toInt(&ok);
    // A missing or non-numeric entry makes toInt clear ok, and number 0 is used.
    if (!ok)
        number = 0;
    channelPalette = ColorMap::build(static_cast<ColorMap::ColorMapName>(number));
    return true;
}

}  // namespace CoreRT
