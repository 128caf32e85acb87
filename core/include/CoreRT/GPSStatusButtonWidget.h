#pragma once
// The positioning receiver's indicator: signal bars (":/Icons/bars0.png" to
// ":/Icons/bars4.png") under a satellite symbol (":/Icons/satellite_none.png",
// "_error", "_warn", "_ok") and, when no fix can come, the overlay
// ":/Icons/denied.png".
//
//   status 0  satellite ok,    the bars given, no alarm
//   status 1  satellite warn,  the bars given, warning alarm
//   status 2  connected: satellite error; otherwise satellite none with the
//             overlay; no bars; failure alarm
//   other     satellite none with the overlay, no bars, no alarm

#include <CoreRT/StatusButtonWidget.h>

#include <QList>

namespace CoreRT {

class CORE_EXPORT GPSStatusButtonWidget : public StatusButtonWidget {
    Q_OBJECT
public:
    // Shows two bars, no satellite and the overlay.
    explicit GPSStatusButtonWidget(QWidget* parent = nullptr, Qt::WindowFlags f = Qt::WindowFlags());

    // bars 0..4 (clamped); connected: the receiver's port is open and
    // delivers data.
    void updateStatus(Status s, int bars, bool connected, const QString& text);

protected:
    // A transparent pixmap of the icon size: the bars over all of it, the
    // satellite (0 none, 1 error, 2 warn, 3 ok; clamped) over the top-left
    // two thirds, and the overlay from 0.2 x height over 0.7 x the size when
    // denied.
    QPixmap createPixmap(bool denied, int bars, int satellite);

private:
    QList<QPixmap> _bars;
    QList<QPixmap> _satellites;
    QPixmap _denied;
};

}  // namespace CoreRT
