// The please-wait window offscreen: a long message widens it.
#include "WaitDialog.h"

#include <QLabel>
#include <QtTest>

#include <gtest/gtest.h>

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
