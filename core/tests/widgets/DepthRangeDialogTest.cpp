/*
 * Tests a modal dialog that takes and returns depths in metres but shows and edits them in the
 * unit of the settings. Its fields are reached by object name, the way a user would see them. The
 * last two tests run the dialog's own event loop and act on it through handlers set up before
 * exec().
 */
#include "WidgetTestSupport.h"

#include <CoreRT/DepthRangeDialog.h>

#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using CoreRT::DepthRangeDialog;
using CoreRT::Distance;

namespace {

class DepthRangeDialogTest : public ::testing::Test {
protected:
    template <class T>
    T* child(const char* name)
    {
        return dialog.findChild<T*>(QString::fromLatin1(name));
    }

    // Declared before the dialog, so it is built first and goes last; the dialog lives wholly
    // within it.
    test::LocaleGuard locale;
    DepthRangeDialog dialog;
};

TEST_F(DepthRangeDialogTest, TheValidRangeIsShownInTheDepthUnit)
{
    dialog.setRange(0, 5);
    EXPECT_EQ(child<QLabel>("labelValidRange")->text(), QStringLiteral("Valid range is [0.00..5.00] Meters"));

    locale.settings().setDepthUnits(Distance::feet());
    // 0.3048 m is one foot, so 0.3048..3.048 shows as 1..10, and the spin box limit is in feet as
    // well.
    dialog.setRange(0.3048, 3.048);
    EXPECT_EQ(child<QLabel>("labelValidRange")->text(), QStringLiteral("Valid range is [1.00..10.00] Feet"));
    EXPECT_DOUBLE_EQ(child<QDoubleSpinBox>("doubleSpinBoxMax")->maximum(), 10.0);
}

TEST_F(DepthRangeDialogTest, ValuesEnterAndLeaveInMetres)
{
    locale.settings().setDepthUnits(Distance::inches());
    dialog.setRange(0, 1);
    dialog.setMinValue(0.0254);
    dialog.setMaxValue(0.5);
    EXPECT_EQ(child<QDoubleSpinBox>("doubleSpinBoxMin")->text(), QStringLiteral("1.00"));
    EXPECT_NEAR(dialog.getMinValue(), 0.0254, 1e-12);
    // 0.5 m is 19.685 inches and the field keeps 19.69, so the value read back may be off by half
    // a hundredth of an inch.
    EXPECT_NEAR(dialog.getMaxValue(), 0.5, 0.0254 * 0.005);  // two decimals of an inch

    // Outside the range the fields hold their limits.
    dialog.setMaxValue(7);
    // 7 m lies beyond the range of 0..1 m, so the field stops at its maximum of 39.37 inches,
    // about 1 m.
    EXPECT_NEAR(dialog.getMaxValue(), 1.0, 0.0254 * 0.005);
}

TEST_F(DepthRangeDialogTest, TheMainLabelNamesTheTitlesAndFields)
{
    dialog.setMainLabel(QStringLiteral("Slice"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Slice range"));
    EXPECT_EQ(child<QGroupBox>("groupBoxDepthRange")->title(), QStringLiteral("Slice range"));
    EXPECT_EQ(child<QLabel>("labelDepthMin")->text(), QStringLiteral("Slice min"));
    EXPECT_EQ(child<QLabel>("labelDepthMax")->text(), QStringLiteral("Slice max"));
    EXPECT_TRUE(dialog.isModal());
}

TEST_F(DepthRangeDialogTest, AnInvertedRangeIsRefusedAndTheDialogStaysOpen)
{
    test::Watchdog watchdog(60);
    dialog.setRange(0, 5);
    dialog.setMinValue(3);
    dialog.setMaxValue(2);
    EXPECT_FALSE(dialog.validate());

    QString title;
    QString text;
    bool stillOpen = false;
    test::whenShown<DepthRangeDialog>([&](DepthRangeDialog* shown) {
        // Set up before OK is clicked, because the message box blocks that click until it is
        // closed.
        test::whenShown<QMessageBox>([&, shown](QMessageBox* box) {
            title = box->windowTitle();
            text = box->text();
            box->accept();
            // Waits for the next pass of an event loop, so that the box can close first. Only then
            // does the dialog's visibility say whether it survived the refusal.
            QTimer::singleShot(0, [&, shown]() {
                stillOpen = shown->isVisible();
                // Now a valid range: equal values are accepted.
                shown->findChild<QDoubleSpinBox*>(QStringLiteral("doubleSpinBoxMax"))->setValue(3);
                QTest::mouseClick(shown->findChild<QPushButton*>(QStringLiteral("pushButtonOk")), Qt::LeftButton);
            });
        });
        QTest::mouseClick(shown->findChild<QPushButton*>(QStringLiteral("pushButtonOk")), Qt::LeftButton);
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(title, QStringLiteral("Error"));
    EXPECT_EQ(text, QStringLiteral("Invalid range!"));
    EXPECT_TRUE(stillOpen);
    // The minimum kept its 3 through the refusal and the maximum was raised from 2 to 3.
    EXPECT_DOUBLE_EQ(dialog.getMinValue(), 3.0);
    EXPECT_DOUBLE_EQ(dialog.getMaxValue(), 3.0);
}

TEST_F(DepthRangeDialogTest, CancelRejectsWithoutAMessage)
{
    test::Watchdog watchdog(60);
    dialog.setRange(0, 5);
    // 4..1 is inverted, so OK would be refused with a message; cancelling must skip that check.
    dialog.setMinValue(4);
    dialog.setMaxValue(1);
    bool messageShown = false;
    test::whenShown<DepthRangeDialog>([&](DepthRangeDialog* shown) {
        QTest::mouseClick(shown->findChild<QPushButton*>(QStringLiteral("pushButtonCancel")), Qt::LeftButton);
        // Looks after the click has returned, when a message box opened by it without blocking
        // would still be visible.
        for (QWidget* widget : QApplication::topLevelWidgets())
            messageShown = messageShown || (qobject_cast<QMessageBox*>(widget) && widget->isVisible());
    });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_FALSE(messageShown);
}

}  // namespace
