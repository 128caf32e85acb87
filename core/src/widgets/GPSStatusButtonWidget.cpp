#include <CoreRT/GPSStatusButtonWidget.h>

#include <QPainter>
#include <QToolButton>

#include <algorithm>

namespace CoreRT {

namespace {

enum Satellite { SatelliteNone = 0, SatelliteError = 1, SatelliteWarn = 2, SatelliteOk = 3 };

}  // namespace

GPSStatusButtonWidget::GPSStatusButtonWidget(QWidget* parent, Qt::WindowFlags f)
    : StatusButtonWidget(parent, f), _denied(QStringLiteral(":/Icons/denied.png"))
{
    for (int i = 0; i < 5; ++i)
        _bars.append(QPixmap(QStringLiteral(":/Icons/bars%1.png").arg(i)));
    _satellites.append(QPixmap(QStringLiteral(":/Icons/satellite_none.png")));
    _satellites.append(QPixmap(QStringLiteral(":/Icons/satellite_error.png")));
    _satellites.append(QPixmap(QStringLiteral(":/Icons/satellite_warn.png")));
    _satellites.append(QPixmap(QStringLiteral(":/Icons/satellite_ok.png")));
    setIcon(createPixmap(true, 2, SatelliteNone));
}

void GPSStatusButtonWidget::updateStatus(Status s, int bars, bool connected, const QString& text)
{
    setStatusValue(s);
    bool denied = false;
    int satellite = SatelliteNone;
    switch (s) {
    case Ok:
        alarmNone();
        satellite = SatelliteOk;
        break;
    case Warning:
        alarmWarning();
        satellite = SatelliteWarn;
        break;
    case Failure:
        alarmFailure();
        bars = 0;
        satellite = connected ? SatelliteError : SatelliteNone;
        denied = !connected;
        break;
    default:
        alarmNone();
        bars = 0;
        denied = true;
        break;
    }
    setIcon(createPixmap(denied, bars, satellite));
    setText(text);
}

QPixmap GPSStatusButtonWidget::createPixmap(bool denied, int bars, int satellite)
{
    const QSize size = toolButton()->iconSize();
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    const int w = size.width();
    const int h = size.height();

    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(QRect(0, 0, w, h), _bars.at(std::clamp(bars, 0, int(_bars.size()) - 1)));
    painter.drawPixmap(QRect(0, 0, 2 * w / 3, 2 * h / 3),
                       _satellites.at(std::clamp(satellite, 0, int(_satellites.size()) - 1)));
    if (denied) {
        const int corner = int(0.2 * h);
        painter.drawPixmap(QRect(corner, corner, int(0.7 * w), int(0.7 * h)), _denied);
    }
    painter.end();
    return pixmap;
}

}  // namespace CoreRT
