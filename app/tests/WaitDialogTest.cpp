// The please-wait window offscreen: frameless, on top and application
// modal; a long message widens it while the spinner keeps its size.
#include "WaitDialog.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <gtest/gtest.h>

TEST(WaitDialog, FramelessModalAndOnTop)
{
    Scandor::WaitDialog dialog(nullptr);
    EXPECT_EQ(dialog.windowType(), Qt::SplashScreen);
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(dialog.windowModality(), Qt::ApplicationModal);
    EXPECT_TRUE(dialog.findChildren<QPushButton*>().isEmpty());
    // No message: the spinner alone in its box.
    EXPECT_TRUE(dialog.findChild<QLabel*>(QStringLiteral("labelMessage"))->text().isEmpty());
}

// The message label grows with its text; the spinner keeps its size.
TEST(WaitDialog, LongMessageWidensTheWindow)
{
    Scandor::WaitDialog dialog(nullptr);
    dialog.show();
    QCoreApplication::processEvents();
    const int emptyWidth = dialog.sizeHint().width();
    EXPECT_GE(dialog.width(), 169);
    dialog.setMessage(QString(80, QLatin1Char('W')));
    dialog.adjustSize();
    EXPECT_GT(dialog.width(), emptyWidth);
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("labelProgress"))->size(), QSize(31, 31));
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("labelMessage"))->text(), QString(80, QLatin1Char('W')));
}
