#pragma once
// The about dialog: the program's name and version with the build details,
// the operating system, and how to reach customer care (phone, mail and a
// web link that opens in the browser). The edition decides whose contacts
// and pictures it shows. No buttons: the title bar's close button ends
// exec() with Rejected.

#include <QDialog>

#include <memory>

namespace Ui {
class AboutDialog;
}

namespace Scandor {

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent);
    ~AboutDialog() override;

private:
    std::unique_ptr<Ui::AboutDialog> _ui;
};

}  // namespace Scandor
