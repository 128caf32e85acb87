#include "StatusDetailsDialog.h"

#include <CoreRT/StatusButtonWidget.h>

#include <QGroupBox>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace Scandor {

StatusDetailsDialog::StatusDetailsDialog(QWidget* parent) : QDialog(parent), _timer(new QTimer(this))
{
    setObjectName(QStringLiteral("StatusDetailsDialog"));
    setWindowTitle(tr("Status Details"));
    auto* layout = new QVBoxLayout(this);
    const std::pair<int, const char*> kinds[] = {
        {Radar, "groupBoxRadar"}, {Positioning, "groupBoxPositioning"}, {Battery, "groupBoxBattery"}};
    const QString titles[] = {tr("Radar"), tr("GPS"), tr("Battery")};
    for (const auto& kind : kinds) {
        auto* box = new QGroupBox(titles[kind.first], this);
        box->setObjectName(QString::fromLatin1(kind.second));
        auto* inner = new QVBoxLayout(box);
        auto* text = new QLabel(box);
        text->setWordWrap(true);
        inner->addWidget(text);
        layout->addWidget(box);
        box->hide();
        _panels[kind.first] = Panel{box, text};
    }
    _timer->setInterval(500);
    connect(_timer, &QTimer::timeout, this, &StatusDetailsDialog::updateStatus);
}

void StatusDetailsDialog::addPanel(int kind, CoreRT::StatusButtonWidget* button)
{
    const auto panel = _panels.find(kind);
    if (panel == _panels.end() || !button)
        return;
    _buttons[kind] = button;
    panel->second.box->show();
    updateGeometry();
    adjustSize();
    setMaximumHeight(height());
}

void StatusDetailsDialog::removePanel(int kind)
{
    const auto panel = _panels.find(kind);
    if (panel == _panels.end())
        return;
    _buttons.erase(kind);
    panel->second.box->hide();
    setMaximumHeight(QWIDGETSIZE_MAX);
    resize(width(), minimumSizeHint().height());
    if (_buttons.empty())
        close();
}

void StatusDetailsDialog::showDetails()
{
    updateStatus();
    _timer->start();
    show();
}

void StatusDetailsDialog::updateStatus()
{
    for (const auto& entry : _buttons) {
        const QString message = entry.second->message();
        _panels[entry.first].text->setText(message.isEmpty() ? entry.second->toolTip() : message);
    }
}

// Every close (the operator's, or the last panel going) comes here through
// QDialog's close handling: the dialog starts empty next time, as the
// window unchecks every status button on closed().
void StatusDetailsDialog::done(int result)
{
    _timer->stop();
    _buttons.clear();
    for (auto& panel : _panels)
        panel.second.box->hide();
    QDialog::done(result);
    emit closed();
}

}  // namespace Scandor
