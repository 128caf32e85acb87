#pragma once
// The status details of the acquisition window's status row, in the least
// form the window needs: one panel per kind (0 radar, 1 positioning,
// 2 battery) showing its status button's tool tip and last message, kept
// fresh by a 500 ms timer while shown. addPanel shows a kind's panel,
// removePanel hides it and closes the dialog when no kind is left;
// closed() follows every close. The buttons stay the caller's. GUI thread
// only.

#include <QDialog>

#include <map>

class QGroupBox;
class QLabel;
class QTimer;

namespace CoreRT {
class StatusButtonWidget;
}

namespace Scandor {

class StatusDetailsDialog : public QDialog {
    Q_OBJECT
public:
    enum Kind { Radar = 0, Positioning = 1, Battery = 2 };

    explicit StatusDetailsDialog(QWidget* parent);

    void addPanel(int kind, CoreRT::StatusButtonWidget* button);
    void removePanel(int kind);
    bool hasPanel(int kind) const { return _buttons.count(kind) != 0; }
    // Refreshes the panels, starts the refresh timer and shows the dialog.
    void showDetails();
    void updateStatus();

signals:
    void closed();

protected:
    void done(int result) override;

private:
    struct Panel {
        QGroupBox* box;
        QLabel* text;
    };
    std::map<int, Panel> _panels;
    std::map<int, CoreRT::StatusButtonWidget*> _buttons;
    QTimer* _timer;
};

}  // namespace Scandor
