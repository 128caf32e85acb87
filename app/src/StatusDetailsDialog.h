#pragma once
// The non-modal window that enlarges the acquisition window's status
// buttons: one section per button (0 radar, 1 positioning, 2 battery), in
// the form's fixed order, each showing the button's current picture in a
// 64 x 64 field beside its message in a large font, copied every 500 ms. It
// computes no status itself. The host adds a section when a button is
// checked and shows the dialog, removes it when the button is unchecked (the
// last removal closes the dialog); every close empties the dialog, stops the
// refresh and emits closed(), on which the host unchecks its buttons.
// The buttons stay the host's and are only read. GUI thread only.

#include <QDialog>

#include <map>

class QCloseEvent;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QSplitter;
class QTimer;

namespace CoreRT {
class StatusButtonWidget;
}

namespace Scandor {

class StatusDetailsDialog : public QDialog {
    Q_OBJECT
public:
    enum Section { Radar = 0, Positioning = 1, Battery = 2 };

    explicit StatusDetailsDialog(QWidget* parent);

    // Replaces a button stored earlier under that section.
    void addStatusButton(int section, CoreRT::StatusButtonWidget* button);
    void removeStatusButton(int section);
    // Refreshes, restarts the refresh and shows the dialog.
    void showDetails();

    // Escape ends the dialog the way "Ok" does.
    void reject() override;

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    void updateStatus();
    void on_pushButtonClose_clicked();

private:
    void buildForm();
    QGroupBox* groupBoxOf(int section) const;
    void hideSections();

    QSplitter* splitter3Ways = nullptr;
    QGroupBox* groupBoxRadar = nullptr;
    QLabel* labelRadarIcon = nullptr;
    QLabel* labelRadarText = nullptr;
    QGroupBox* groupBoxPositioning = nullptr;
    QLabel* labelPositioningIcon = nullptr;
    QLabel* labelPositioningText = nullptr;
    QGroupBox* groupBoxBattery = nullptr;
    QLabel* labelBatteryIcon = nullptr;
    QLabel* labelBatteryText = nullptr;
    QFrame* frameButtons = nullptr;
    QPushButton* pushButtonClose = nullptr;

    std::map<int, CoreRT::StatusButtonWidget*> sections;
    QTimer* refreshTimer = nullptr;
};

}  // namespace Scandor
