/*
 * Fills the about dialog once, in its constructor, and keeps no state beyond the form. Texts come
 * from the running application object and the operating system, while contacts and pictures come
 * from a table chosen by edition. The size is settled last, after every label has its content.
 */
#include "AboutDialog.h"

#include "ui_AboutDialog.h"

#include "Edition.h"

#include <CoreRT/Application.h>
#include <CoreRT/Win32.h>

#include <QPixmap>

namespace Scandor {

namespace {

// Whose customer care the dialog names, by edition.
struct AboutContacts {
    QString phone;
    QString mail;
    QString website;
    QString productLogo;  // empty: the form's picture
    QString companyLogo;  // empty: none
};

// An empty logo path is a signal to the constructor, which then leaves that label as the form made
// it.
AboutContacts contactsOfEdition(Edition edition)
{
    switch (edition) {
    case Edition::Pellmar:
        return {QStringLiteral("+1 555 0100 7310"), QStringLiteral("support@pellmar.example"),
                QStringLiteral("https://www.pellmar.example"), QStringLiteral(":/Pellmar/7210FX Render.png"),
                QStringLiteral(":/Pellmar/PELLMAR ELECTRONICS, 2015.png")};
    case Edition::Corvane:
        return {QStringLiteral("+44 5550 100 900"), QStringLiteral("service@corvane.example"),
                QStringLiteral("https://www.corvane.example"), QString(), QStringLiteral(":/Corvane/Corvane.png")};
    case Edition::Maker:
    case Edition::Unknown:
        break;
    }
    // Reached by both Maker and Unknown, so an edition that cannot be told still gets usable
    // contacts.
    return {QStringLiteral("+39 555 0100 310"), QStringLiteral("customercare@qrn.example"),
            QStringLiteral("https://www.qrn.example"), QString(), QString()};
}

}  // namespace

AboutDialog::AboutDialog(QWidget* parent)
    : QDialog(parent, Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint), _ui(std::make_unique<Ui::AboutDialog>())
{
    _ui->setupUi(this);

    // Without an application object the three texts stay empty and the dialog still opens.
    const CoreRT::Application* application = CoreRT::Application::_sharedThis;
    const QString name = application ? QString::fromStdString(application->name()) : QString();
    const QString version = application ? QString::fromStdString(application->version()) : QString();
    const QString details = application ? QString::fromStdString(application->versionDetails()) : QString();
    const QString system = QString::fromStdString(Win32::systemName());

    _ui->labelName->setText(name);
    _ui->labelVersion->setText(version);
    _ui->labelCopyrightNote->setText(tr("Copyright \u00A9 QRN. All rights reserved."));

    // Name "App", version "2.1" and details "b7" give "App 2.1 b7"; with empty details the line
    // ends after "2.1", without a trailing blank.
    QString versionLine = name + QLatin1Char(' ') + version;
    if (!details.isEmpty())
        versionLine += QLatin1Char(' ') + details;
    _ui->labelVersionDetailValue->setText(versionLine);
    _ui->labelSystemValue->setText(system);

    const AboutContacts contacts = contactsOfEdition(currentEdition());
    _ui->labelMailValue->setText(contacts.mail);
    _ui->labelPhoneValue->setText(contacts.phone);
    _ui->labelWebsiteValue->setTextFormat(Qt::RichText);
    // arg() replaces both %1 marks, so the address is link target and visible text at once. It is
    // escaped because the label reads it as HTML.
    _ui->labelWebsiteValue->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(contacts.website.toHtmlEscaped()));
    _ui->labelWebsiteValue->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse |
                                                    Qt::LinksAccessibleByKeyboard);
    _ui->labelWebsiteValue->setOpenExternalLinks(true);
    if (!contacts.productLogo.isEmpty())
        _ui->labelProductLogo->setPixmap(QPixmap(contacts.productLogo));
    if (!contacts.companyLogo.isEmpty()) {
        const QPixmap logo(contacts.companyLogo);
        // The label's size keeps the logo's proportions within 204 by 60: a 408 x 60 picture gives
        // 204 x 30, a 100 x 100 one 60 x 60.
        _ui->labelCustomCompanyLogo->setPixmap(logo);
        // Scaled into the column under the product's picture, in proportion.
        _ui->labelCustomCompanyLogo->setFixedSize(logo.size().scaled(204, 60, Qt::KeepAspectRatio));
    }

    adjustSize();
}

// Defined here because the unique_ptr needs the complete form class to delete it, and the header
// only declares that class.
AboutDialog::~AboutDialog() = default;

}  // namespace Scandor
