// The status details dialog offscreen over three status buttons: sections
// in the form's order whatever the order of the taps, the copies every
// 500 ms, and every way out (last section, "Ok", close button, Escape)
// emptying it and emitting closed() once.
#include "StatusDetailsDialog.h"

#include <CoreRT/StatusButtonWidget.h>

#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <gtest/gtest.h>

#include <functional>

using Scandor::StatusDetailsDialog;

namespace {

QPixmap filled(const QColor& colour)
{
    QPixmap pixmap(48, 48);
    pixmap.fill(colour);
    return pixmap;
}

struct Bench {
    Bench()
    {
        radar.setIconOk(filled(Qt::green));
        radar.updateStatus(CoreRT::StatusButtonWidget::Ok, QStringLiteral("Ok"));
        battery.setIconOk(filled(Qt::blue));
        battery.updateStatus(CoreRT::StatusButtonWidget::Ok, QStringLiteral("87 %"));
        positioning.setText(QStringLiteral("No Data:\nGPS"));
    }
    bool shown(const char* box) const
    {
        return !dialog.findChild<QGroupBox*>(QString::fromLatin1(box))->isHidden();
    }
    QString text(const char* label) const { return dialog.findChild<QLabel*>(QString::fromLatin1(label))->text(); }

    CoreRT::StatusButtonWidget radar;
    CoreRT::StatusButtonWidget positioning;
    CoreRT::StatusButtonWidget battery;
    StatusDetailsDialog dialog{nullptr};
    QSignalSpy closed{&dialog, &StatusDetailsDialog::closed};
};

}  // namespace

// Battery first, then radar: radar still sits on top. A changed message
// shows within one refresh; removing a section shrinks the dialog, removing
// the last one closes it.
TEST(StatusDetailsDialog, SectionsFollowTheTapsInTheFormsOrder)
{
    Bench b;
    b.dialog.addStatusButton(StatusDetailsDialog::Battery, &b.battery);
    b.dialog.showDetails();
    EXPECT_TRUE(b.dialog.isVisible());
    EXPECT_TRUE(b.shown("groupBoxBattery"));
    EXPECT_FALSE(b.shown("groupBoxRadar") || b.shown("groupBoxPositioning"));
    EXPECT_EQ(b.text("labelBatteryText"), QStringLiteral("87 %"));

    b.dialog.addStatusButton(StatusDetailsDialog::Radar, &b.radar);
    b.dialog.showDetails();
    QCoreApplication::processEvents();
    EXPECT_LT(b.dialog.findChild<QGroupBox*>(QStringLiteral("groupBoxRadar"))->y(),
              b.dialog.findChild<QGroupBox*>(QStringLiteral("groupBoxBattery"))->y());
    auto* icon = b.dialog.findChild<QLabel*>(QStringLiteral("labelRadarIcon"));
    ASSERT_NE(icon->pixmap(), nullptr);
    EXPECT_EQ(icon->pixmap()->toImage().pixelColor(24, 24), QColor(Qt::green));
    EXPECT_EQ(icon->size(), QSize(64, 64));

    b.radar.setText(QStringLiteral("Failure on ACU # 1"));
    EXPECT_EQ(b.text("labelRadarText"), QStringLiteral("Ok")) << "until the next refresh";
    EXPECT_TRUE(QTest::qWaitFor([&] { return b.text("labelRadarText") == QStringLiteral("Failure on ACU # 1"); }, 600));

    const int twoSections = b.dialog.height();
    b.dialog.removeStatusButton(StatusDetailsDialog::Radar);
    EXPECT_TRUE(b.dialog.isVisible());
    EXPECT_LT(b.dialog.height(), twoSections);
    EXPECT_EQ(b.closed.count(), 0);
    b.dialog.removeStatusButton(StatusDetailsDialog::Battery);
    EXPECT_FALSE(b.dialog.isVisible());
    EXPECT_EQ(b.closed.count(), 1);
}

// "Ok", the title bar's close and Escape each empty the dialog and emit
// closed() once; a later showDetails starts with no section, and its
// refresh no longer reads the old buttons.
TEST(StatusDetailsDialog, EveryWayOutEmptiesIt)
{
    const std::pair<const char*, std::function<void(StatusDetailsDialog&)>> ways[] = {
        {"Ok", [](StatusDetailsDialog& d) { d.findChild<QPushButton*>(QStringLiteral("pushButtonClose"))->click(); }},
        {"close button", [](StatusDetailsDialog& d) { d.close(); }},
        {"Escape", [](StatusDetailsDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.first);
        Bench b;
        b.dialog.addStatusButton(StatusDetailsDialog::Radar, &b.radar);
        b.dialog.addStatusButton(StatusDetailsDialog::Positioning, &b.positioning);
        b.dialog.showDetails();
        way.second(b.dialog);
        EXPECT_FALSE(b.dialog.isVisible());
        EXPECT_EQ(b.closed.count(), 1);
        b.dialog.showDetails();
        EXPECT_FALSE(b.shown("groupBoxRadar") || b.shown("groupBoxPositioning") || b.shown("groupBoxBattery"));
        b.radar.setText(QStringLiteral("changed"));
        QTest::qWait(600);
        EXPECT_EQ(b.text("labelRadarText"), QStringLiteral("Ok"));
    }
}

// The same section twice shows the button given last; a removed section
// that was never added still closes an empty dialog. Messages keep their
// own line breaks, and a long line widens the dialog.
TEST(StatusDetailsDialog, ReplacedSectionsAndLongMessages)
{
    Bench b;
    b.dialog.addStatusButton(StatusDetailsDialog::Positioning, &b.radar);
    b.dialog.addStatusButton(StatusDetailsDialog::Positioning, &b.positioning);
    b.dialog.showDetails();
    EXPECT_EQ(b.text("labelPositioningText"), QStringLiteral("No Data:\nGPS"));
    auto* text = b.dialog.findChild<QLabel*>(QStringLiteral("labelPositioningText"));
    EXPECT_FALSE(text->wordWrap());
    EXPECT_EQ(text->alignment(), Qt::AlignRight | Qt::AlignVCenter);
    QCoreApplication::processEvents();
    const int narrow = b.dialog.width();
    b.positioning.setText(QString(60, QLatin1Char('W')));
    b.dialog.showDetails();
    b.dialog.adjustSize();
    EXPECT_GT(b.dialog.width(), narrow);

    b.dialog.removeStatusButton(StatusDetailsDialog::Positioning);
    EXPECT_EQ(b.closed.count(), 1);
    b.dialog.removeStatusButton(StatusDetailsDialog::Battery);
    EXPECT_EQ(b.closed.count(), 2) << "an empty dialog closes again";
}
