#include "StatusDetailsDialog.h"

#include <CoreRT/StatusButtonWidget.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLocale>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

namespace Scandor {

namespace {

QFont pointFont(int points)
{
    QFont font;
    font.setPointSize(points);
    return font;
}

}  // namespace

StatusDetailsDialog::StatusDetailsDialog(QWidget* parent)
    : QDialog(parent, Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint)
{
    buildForm();
    hideSections();
    refreshTimer = new QTimer(this);
    refreshTimer->setInterval(500);
    connect(refreshTimer, &QTimer::timeout, this, &StatusDetailsDialog::updateStatus);
    refreshTimer->start();
}

void StatusDetailsDialog::buildForm()
{
    setObjectName(QStringLiteral("StatusDetailsDialog"));
    setWindowTitle(QCoreApplication::translate("StatusDetailsDialog", "Status details"));
    resize(209, 366);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    setLocale(QLocale(QLocale::English, QLocale::UnitedStates));

    auto* verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setContentsMargins(4, 4, 4, 4);
    splitter3Ways = new QSplitter(Qt::Vertical, this);
    splitter3Ways->setObjectName(QStringLiteral("splitter3Ways"));
    splitter3Ways->setHandleWidth(1);
    splitter3Ways->setChildrenCollapsible(false);
    splitter3Ways->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    verticalLayout->addWidget(splitter3Ways);

    struct SectionForm {
        QGroupBox** box;
        QLabel** icon;
        QLabel** text;
        const char* boxName;
        const char* layoutName;
        const char* iconName;
        const char* textName;
        const char* title;
    };
    const SectionForm forms[] = {
        {&groupBoxRadar, &labelRadarIcon, &labelRadarText, "groupBoxRadar", "horizontalLayout_2", "labelRadarIcon",
         "labelRadarText", QT_TRANSLATE_NOOP("StatusDetailsDialog", "Radar")},
        {&groupBoxPositioning, &labelPositioningIcon, &labelPositioningText, "groupBoxPositioning",
         "horizontalLayout_3", "labelPositioningIcon", "labelPositioningText",
         QT_TRANSLATE_NOOP("StatusDetailsDialog", "Positioning")},
        {&groupBoxBattery, &labelBatteryIcon, &labelBatteryText, "groupBoxBattery", "horizontalLayout_4",
         "labelBatteryIcon", "labelBatteryText", QT_TRANSLATE_NOOP("StatusDetailsDialog", "Battery")},
    };
    for (const SectionForm& form : forms) {
        auto* box = new QGroupBox(QCoreApplication::translate("StatusDetailsDialog", form.title), splitter3Ways);
        box->setObjectName(QString::fromLatin1(form.boxName));
        box->setFont(pointFont(10));
        box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
        auto* row = new QHBoxLayout(box);
        row->setObjectName(QString::fromLatin1(form.layoutName));
        if (form.box == &groupBoxRadar)
            row->setSpacing(0);
        auto* icon = new QLabel(box);
        icon->setObjectName(QString::fromLatin1(form.iconName));
        icon->setFixedSize(64, 64);
        row->addWidget(icon);
        auto* text = new QLabel(box);
        text->setObjectName(QString::fromLatin1(form.textName));
        text->setFont(pointFont(14));
        text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(text);
        splitter3Ways->addWidget(box);
        *form.box = box;
        *form.icon = icon;
        *form.text = text;
    }

    frameButtons = new QFrame(this);
    frameButtons->setObjectName(QStringLiteral("frameButtons"));
    frameButtons->setFrameShape(QFrame::StyledPanel);
    frameButtons->setFrameShadow(QFrame::Raised);
    auto* horizontalLayout = new QHBoxLayout(frameButtons);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    pushButtonClose = new QPushButton(QCoreApplication::translate("StatusDetailsDialog", "Ok"), frameButtons);
    pushButtonClose->setObjectName(QStringLiteral("pushButtonClose"));
    pushButtonClose->setMinimumHeight(48);
    pushButtonClose->setFont(pointFont(14));
    horizontalLayout->addWidget(pushButtonClose);
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout->addWidget(frameButtons);

    QMetaObject::connectSlotsByName(this);
}

QGroupBox* StatusDetailsDialog::groupBoxOf(int section) const
{
    switch (section) {
    case Radar:
        return groupBoxRadar;
    case Positioning:
        return groupBoxPositioning;
    case Battery:
        return groupBoxBattery;
    default:
        return nullptr;
    }
}

// Every section hidden; the layout's minimum height then applies.
void StatusDetailsDialog::hideSections()
{
    for (QGroupBox* box : {groupBoxRadar, groupBoxPositioning, groupBoxBattery})
        box->hide();
    resize(width(), 1);
}

void StatusDetailsDialog::addStatusButton(int section, CoreRT::StatusButtonWidget* button)
{
    sections[section] = button;
    if (QGroupBox* box = groupBoxOf(section))
        box->show();
    // The height with this section is the most the dialog may grow to.
    setMaximumHeight(QWIDGETSIZE_MAX);
    splitter3Ways->refresh();
    updateGeometry();
    adjustSize();
    setMaximumHeight(height());
}

void StatusDetailsDialog::removeStatusButton(int section)
{
    sections.erase(section);
    if (QGroupBox* box = groupBoxOf(section))
        box->hide();
    // The splitter and the layout follow the sections left only once redone.
    splitter3Ways->refresh();
    layout()->activate();
    resize(width(), minimumHeight());
    if (sections.empty())
        close();
}

void StatusDetailsDialog::showDetails()
{
    updateStatus();
    refreshTimer->start();
    show();
}

void StatusDetailsDialog::updateStatus()
{
    const std::pair<QLabel*, QLabel*> labels[] = {{labelRadarIcon, labelRadarText},
                                                  {labelPositioningIcon, labelPositioningText},
                                                  {labelBatteryIcon, labelBatteryText}};
    for (int section = Radar; section <= Battery; ++section) {
        const auto entry = sections.find(section);
        if (entry == sections.end() || !entry->second)
            continue;
        labels[section].first->setPixmap(entry->second->currentIcon());
        labels[section].second->setText(entry->second->message());
    }
}

void StatusDetailsDialog::on_pushButtonClose_clicked() { close(); }

// QDialog would only hide here, leaving the sections and the host's checked
// buttons behind.
void StatusDetailsDialog::reject() { close(); }

void StatusDetailsDialog::closeEvent(QCloseEvent* event)
{
    sections.clear();
    hideSections();
    refreshTimer->stop();
    hide();
    emit closed();
    event->accept();
}

}  // namespace Scandor
