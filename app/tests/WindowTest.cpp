// The main window and the about dialog of each edition, built on an
// application object of the test's own.
#include "ProgramRun.h"

#include "AboutDialog.h"
#include "CustomGUIFlag.h"
#include "Edition.h"
#include "ScandorMainWindow.h"

#include <CoreRT/Application.h>
#include <CoreRT/Win32.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPixmap>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

using namespace ScandorTest;

namespace {

// The application as main builds it, with the gui flag of a chosen edition:
// no flag at all, or one with the given default option.
class EditionApplication {
public:
    // The option counts only when withGuiFlag is true. An empty option with the flag on is a case
    // of its own: the table below expects Unknown for it, and Maker when no flag is activated.
    EditionApplication(bool withGuiFlag, const std::string& option)
        : application("7310FX", "1.4.0", "QRN", "qrn.example")
    {
        // Activated here, so that the flag is in place before a test asks for the edition or
        // builds a window.
        if (withGuiFlag)
            application.activateFlag(new Scandor::CustomGUIFlag(option));
    }
    // Declared before the application, so the folders exist when it is constructed and are still
    // there while it is destroyed.
    ProgramFolders folders;
    CoreRT::Application application;
};

// An icon does not tell which file it came from, so icons are compared by their pixels. Both sides
// are brought to one format, because images of different formats may compare unequal even when
// they look the same.
QImage iconImage(const QIcon& icon) { return icon.pixmap(64, 64).toImage().convertToFormat(QImage::Format_ARGB32); }

// The expected picture takes the same way through QIcon as the one under test, so both are scaled
// alike.
QImage resourceIcon(const char* path) { return iconImage(QIcon(QString::fromLatin1(path))); }

// At the file's full size, without the 64 pixel limit of iconImage: the logo label is compared by
// its whole pixmap.
QImage resourceImage(const char* path)
{
    return QPixmap(QString::fromLatin1(path)).toImage().convertToFormat(QImage::Format_ARGB32);
}

// A label that is not found gives a text naming it, so a comparison fails with "<no label
// labelExit>", say, instead of following a null pointer.
QString labelText(const QWidget& parent, const char* name)
{
    const auto* label = parent.findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<no label %1>").arg(QLatin1String(name));
}

}  // namespace

TEST(MainWindow, TitleFormAndBrandingOfEachEdition)
{
    struct Case {
        const char* name;
        bool withGuiFlag;
        std::string option;
        Scandor::Edition edition;
        const char* logo;
        // The size of the label widget, checked apart from the picture it holds.
        QSize logoSize;
        const char* newProjectIcon;
        const char* newAssistedIcon;
        const char* windowIcon;
    };
    // Corvane differs from the maker's own only in the logo. The two Unknown rows expect exactly
    // the maker's look, so only the edition value tells them from the first row.
    const Case cases[] = {
        {"maker's own (no gui flag)", false, "", Scandor::Edition::Maker, ":/Icons/LogoQRN.bmp", QSize(123, 75),
         ":/Icons/Scandor acq_256.png", ":/Icons/Scandor+grigliato.png", ":/Icons/OmbrineIcon256.png"},
        {"Pellmar", true, "$pellmar", Scandor::Edition::Pellmar, ":/Pellmar/PELLMAR ELECTRONICS, 2015.png",
         QSize(150, 30), ":/Pellmar/7210FX Render.png", ":/Pellmar/Survey.png", ":/Pellmar/7210FX Icon.png"},
        {"Corvane", true, "corvane", Scandor::Edition::Corvane, ":/Corvane/Corvane.png", QSize(123, 75),
         ":/Icons/Scandor acq_256.png", ":/Icons/Scandor+grigliato.png", ":/Icons/OmbrineIcon256.png"},
        // Active without options: every edition test fails, the form stays.
        {"gui flag without option", true, "", Scandor::Edition::Unknown, ":/Icons/LogoQRN.bmp", QSize(123, 75),
         ":/Icons/Scandor acq_256.png", ":/Icons/Scandor+grigliato.png", ":/Icons/OmbrineIcon256.png"},
        {"another option", true, "kx900", Scandor::Edition::Unknown, ":/Icons/LogoQRN.bmp", QSize(123, 75),
         ":/Icons/Scandor acq_256.png", ":/Icons/Scandor+grigliato.png", ":/Icons/OmbrineIcon256.png"},
    };
    for (const Case& c : cases) {
        // Each round has its own application. The window is declared after it and so is destroyed
        // first.
        EditionApplication app(c.withGuiFlag, c.option);
        EXPECT_EQ(Scandor::currentEdition(), c.edition) << c.name;
        Scandor::ScandorMainWindow window(nullptr, Qt::WindowFlags());
        window.show();
        // The name and version given to the application, one blank between them, whatever the
        // edition.
        EXPECT_EQ(window.windowTitle().toStdString(), "7310FX 1.4.0") << c.name;

        const auto* logo = window.findChild<QLabel*>(QStringLiteral("labelLogo"));
        ASSERT_NE(logo, nullptr);
        EXPECT_EQ(logo->size(), c.logoSize) << c.name;
        // ReturnByValue picks the overload that returns the pixmap itself rather than a pointer to
        // it.
        EXPECT_EQ(logo->pixmap(Qt::ReturnByValue).toImage().convertToFormat(QImage::Format_ARGB32), resourceImage(c.logo)) << c.name;

        const auto* newProject = window.findChild<QToolButton*>(QStringLiteral("toolButtonNewProject"));
        const auto* newAssisted = window.findChild<QToolButton*>(QStringLiteral("toolButtonNewAssistedProject"));
        const auto* actionNew = window.findChild<QAction*>(QStringLiteral("actionNew_Project"));
        const auto* actionAssisted = window.findChild<QAction*>(QStringLiteral("actionNew_Assisted_Project"));
        // Checked before the icons are read. A failed assertion leaves the whole test, not just
        // this round.
        ASSERT_TRUE(newProject && newAssisted && actionNew && actionAssisted);
        // The button and the menu action for the same command each hold their own icon, so both
        // are compared.
        EXPECT_EQ(iconImage(newProject->icon()), resourceIcon(c.newProjectIcon)) << c.name;
        EXPECT_EQ(iconImage(actionNew->icon()), resourceIcon(c.newProjectIcon)) << c.name;
        EXPECT_EQ(iconImage(newAssisted->icon()), resourceIcon(c.newAssistedIcon)) << c.name;
        EXPECT_EQ(iconImage(actionAssisted->icon()), resourceIcon(c.newAssistedIcon)) << c.name;
        // This icon is static state of QApplication, not the window's own. After Pellmar's round,
        // Corvane's expects the maker's icon again, so one left over from the round before would
        // show up here.
        EXPECT_EQ(iconImage(QApplication::windowIcon()), resourceIcon(c.windowIcon)) << c.name;
    }
}

TEST(MainWindow, FormMenusAndStyleSheet)
{
    EditionApplication app(false, "");
    Scandor::ScandorMainWindow window(nullptr, Qt::WindowFlags());
    // The form's size; on screen the layout may widen it for the fonts.
    EXPECT_EQ(window.size(), QSize(459, 495));
    window.show();

    // Joined into one string, a single comparison covers the menus' number, order and texts. The
    // ampersand marks File's shortcut letter.
    QStringList menus;
    for (QAction* action : window.menuBar()->actions())
        menus << action->text();
    EXPECT_EQ(menus.join(QLatin1Char('|')).toStdString(), "&File|Options|Help");

    for (const char* label : {"labelNewProject", "labelNewAssistedProject", "labelOpenProject", "labelSettings",
                              "labelExit"})
        EXPECT_FALSE(labelText(window, label).isEmpty()) << label;
    EXPECT_EQ(labelText(window, "labelNewProject").toStdString(), "New Project");
    EXPECT_EQ(labelText(window, "labelExit").toStdString(), "Exit");

    // The style sheet is appended to what the application had.
    EXPECT_TRUE(qApp->styleSheet().contains(QStringLiteral("QMessageBox QPushButton")));
    // Two fragments are looked for rather than the whole sheet, so its other rules can change
    // without touching this test.
    EXPECT_TRUE(qApp->styleSheet().contains(QStringLiteral(":/Icons/combobox-arrow.png")));
}

TEST(MainWindow, AToolButtonsSlotRunsAfterTheClick)
{
    EditionApplication app(false, "");
    Scandor::ScandorMainWindow window(nullptr, Qt::WindowFlags());
    window.show();
    auto* exitButton = window.findChild<QToolButton*>(QStringLiteral("toolButtonExit"));
    ASSERT_NE(exitButton, nullptr);
    // click() emits its signal before it returns. A slot connected directly would already have
    // closed the window at the next check.
    exitButton->click();
    // Queued: still open when the click returns, closed by the event loop.
    EXPECT_TRUE(window.isVisible());
    // Delivers the queued slot call, which closes the window.
    QCoreApplication::processEvents();
    EXPECT_FALSE(window.isVisible());
}

TEST(AboutDialog, TextsOfEachEdition)
{
    struct Case {
        const char* name;
        bool withGuiFlag;
        std::string option;
        const char* mail;
        const char* website;
    };
    const Case cases[] = {
        {"maker's own", false, "", "customercare@qrn.example", "https://www.qrn.example"},
        {"Pellmar", true, "$pellmar", "support@pellmar.example", "https://www.pellmar.example"},
        {"Corvane", true, "corvane", "service@corvane.example", "https://www.corvane.example"},
    };
    for (const Case& c : cases) {
        // The dialog is given no application, yet the name and version expected below are those
        // passed to this one, so it has to exist first.
        EditionApplication app(c.withGuiFlag, c.option);
        Scandor::AboutDialog dialog(nullptr);
        EXPECT_EQ(dialog.windowTitle().toStdString(), "About") << c.name;
        EXPECT_EQ(labelText(dialog, "labelName").toStdString(), "7310FX") << c.name;
        EXPECT_EQ(labelText(dialog, "labelVersion").toStdString(), "1.4.0") << c.name;
        // Name, version and the build details, one blank apart.
        EXPECT_EQ(labelText(dialog, "labelVersionDetailValue").toStdString(),
                  "7310FX 1.4.0 " + app.application.versionDetails())
            << c.name;
        // Asked for at run time, since the text depends on the machine the test runs on.
        EXPECT_EQ(labelText(dialog, "labelSystemValue").toStdString(), Win32::systemName()) << c.name;
        EXPECT_EQ(labelText(dialog, "labelMailValue").toStdString(), c.mail) << c.name;
        EXPECT_FALSE(labelText(dialog, "labelPhoneValue").isEmpty()) << c.name;
        EXPECT_FALSE(labelText(dialog, "labelCopyrightNote").isEmpty()) << c.name;
        EXPECT_EQ(labelText(dialog, "labelCCInfo").toStdString(), "Customer Care Department") << c.name;

        // Fetched as a label, not through labelText, because its format and link settings are
        // checked as well as its text.
        const auto* website = dialog.findChild<QLabel*>(QStringLiteral("labelWebsiteValue"));
        ASSERT_NE(website, nullptr);
        // The address appears twice, as the link's target and as the text to read, and both must
        // be the edition's own.
        EXPECT_EQ(website->text().toStdString(),
                  std::string("<a href=\"") + c.website + "\">" + c.website + "</a>")
            << c.name;
        EXPECT_EQ(website->textFormat(), Qt::RichText);
        // With this set, QLabel opens a clicked link itself instead of emitting linkActivated.
        EXPECT_TRUE(website->openExternalLinks());
        EXPECT_EQ(website->textInteractionFlags(),
                  Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);

        // Only the title bar's close button: no button inside the dialog.
        EXPECT_TRUE(dialog.findChildren<QAbstractButton*>().isEmpty()) << c.name;
        EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowMinMaxButtonsHint));
    }
}

TEST(AboutDialog, RunsFromTheMenuAndEndsRejectedWhenClosed)
{
    EditionApplication app(false, "");
    Scandor::ScandorMainWindow window(nullptr, Qt::WindowFlags());
    window.show();
    // Stays empty if no modal window turns up, and then the title check fails.
    QString shownTitle;
    // Set up before the action is triggered: trigger() is expected to return only once the dialog
    // has closed, so the closing must come from a timer that fires in the dialog's own event loop.
    QTimer::singleShot(50, [&]() {
        QWidget* modal = modalWidget();
        if (modal) {
            shownTitle = modal->windowTitle();
            // Ends the dialog's event loop and so lets trigger() return.
            modal->close();
        }
    });
    window.findChild<QAction*>(QStringLiteral("actionAbout"))->trigger();
    // Read straight after trigger() with no events processed between, so the dialog must have
    // opened and closed within that call.
    EXPECT_EQ(shownTitle.toStdString(), "About");
    // Closing the dialog must leave the main window open.
    EXPECT_TRUE(window.isVisible());
}
