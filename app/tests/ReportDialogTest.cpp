// The report request dialogs offscreen, inside the core application object:
// settings, type toggles, logo and figures, the preview's target limit and
// its restricted tool bar, the edition texts, and the pictures handed to
// Core. Modal dialogs (file dialogs, message boxes, the add-figure dialog)
// are answered from a timer while they run.
#include "CreateReportDialog.h"
#include "NextModalAnswer.h"
#include "CustomGUIFlag.h"
#include "Disclaimer.h"
#include "Edition.h"
#include "ReportAddFigureDialog.h"
#include "ReportPicture.h"

#include <CoreRT/Application.h>
#include <CoreRT/ProjectReview.h>
#include <CoreRT/Report/ImageElement.h>
#include <CoreRT/TargetManager.h>
#include <CoreRT/TargetPipe.h>

#include <Framework/OpenGL/Image.h>

#include <TestSupport/FileDialogAnswer.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <functional>
#include <memory>
#include <string>

using Scandor::CreateReportDialog;
using Scandor::ReportAddFigureDialog;

namespace {

// A bare project that always reports acquisition as stopped. The cases use it wherever the dialog
// needs a project but not a review one.
class ReportDialogProject : public CoreRT::Project {
public:
    bool isAcquisitionRunning() const override { return false; }
};

using AppTest::onNextModal;

// Answers the next file dialog with `path` (empty: cancels it) and tells
// where it opened and what it offered.
struct FileAnswer {
    // Absolute path, so it is compared with QDir::absolutePath() of the expected folder and not
    // with the raw string.
    QString openedIn;
    QStringList filters;
    // Set only when the modal really was a file dialog. It is never set back here, so a caller
    // that reuses one FileAnswer for several clicks clears it itself.
    bool seen = false;
};
// Call it before the click that opens the dialog: the click does not return until the modal is
// answered. `seen` is held by reference and must outlive that click, while `path` is copied.
void answerFileDialog(FileAnswer& seen, const QString& path)
{
    onNextModal([&seen, path](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            // Some other modal came up. Closing it lets the blocked click return, and `seen` stays
            // false so that the case can tell.
            if (!dialog) {
                modal->close();
                return;
            }
            seen.seen = true;
            // Folder and filters are read before the answer, because accepting or rejecting ends
            // the dialog's run.
            seen.openedIn = dialog->directory().absolutePath();
            seen.filters = dialog->nameFilters();
            // A null QString counts as empty too, so QString() in the cases means "cancel".
            if (path.isEmpty()) {
                dialog->reject();
                return;
            }
            TestSupport::chooseInFileDialog(dialog, path);
            static_cast<QDialog*>(dialog)->accept(); // protected in QFileDialog, public in QDialog
    });
}

// Closes the next message box with `button` and keeps its title and text.
struct BoxAnswer {
    QString title;
    QString text;
};
// Like answerFileDialog, this is armed before the click that raises the box, and `seen` must live
// until the click returns.
void answerMessageBox(BoxAnswer& seen, QMessageBox::StandardButton button)
{
    onNextModal([&seen, button](QWidget* modal) {
        // The title is kept before the type is checked, so a modal that is not a message box still
        // leaves its title behind, with `text` unchanged.
        seen.title = modal->windowTitle();
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box) {
            modal->close();
            return;
        }
        seen.text = box->text();
        // button() gives null when the box does not offer that button; the box is then closed, so
        // that the test does not hang in its modal loop.
        if (QAbstractButton* b = box->button(button))
            b->click();
        else
            box->close();
    });
}

// Finds a widget by type and object name at any depth below `parent`. Google Test's ASSERT macros
// need a void function, so a missing widget is recorded by name with EXPECT and null is returned.
template <typename T>
T* child(QWidget* parent, const char* name)
{
    T* found = parent->findChild<T*>(name);
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Writes a one-colour picture and returns its full path. QImage::save takes the file format from
// the suffix of `name`, so the name needs one that Qt can write.
QString writePicture(const QTemporaryDir& folder, const QString& name, int width, int height, QColor color)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    const QString path = folder.filePath(name);
    image.save(path);
    return path;
}

// Stored settings and the target list outlive a single case, so both are put into a known state
// around each one. The project is a fresh member for every case.
class ReportDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Removing the group key drops all keys below it. The dialog then starts from its defaults
        // unless a case stores values first.
        QSettings().remove("Settings/Report");
        CoreRT::TargetManager::reset();
        // This name is expected again in the dialog's survey name field.
        project.setName(L"Harbour");
    }
    void TearDown() override { CoreRT::TargetManager::reset(); }

    ReportDialogProject project;
};

// Follows the Ok button's rule: it is off until a file has been chosen, and the caption plays no
// part in it. Each file dialog answer is armed just before its click on Browse.
TEST_F(ReportDialogTest, AddFigureDialog)
{
    QTemporaryDir folder;
    const QString picture = writePicture(folder, "wall.png", 8, 8, Qt::red);
    const QString other = writePicture(folder, "gate.png", 8, 8, Qt::blue);

    ReportAddFigureDialog dialog;
    dialog.setStartFolder(folder.path());
    dialog.show();
    auto* ok = child<QPushButton>(&dialog, "pushButtonOk");
    auto* browse = child<QToolButton>(&dialog, "toolButtonBrowse");
    auto* path = child<QLineEdit>(&dialog, "lineEditPath");
    EXPECT_FALSE(ok->isEnabled());
    // Read-only, so a path can get in only through the file dialog.
    EXPECT_TRUE(path->isReadOnly());

    // Cancelled file dialog: still nothing chosen. It opened in the start
    // folder with the one filter.
    FileAnswer seen;
    answerFileDialog(seen, QString());
    browse->click();
    EXPECT_TRUE(seen.seen);
    EXPECT_EQ(seen.openedIn, QDir(folder.path()).absolutePath());
    EXPECT_EQ(seen.filters, QStringList("Image Files (*.jpg *.jpeg *.png *.tiff *.gif *bmp)"));
    EXPECT_FALSE(ok->isEnabled());

    answerFileDialog(seen, picture);
    browse->click();
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_EQ(path->text(), picture);
    // A second browse replaces the path; a cancelled one keeps it.
    answerFileDialog(seen, other);
    browse->click();
    answerFileDialog(seen, QString());
    browse->click();
    // Holds after two more rounds: the second choice replaced the first, and the cancelled third
    // changed nothing.
    EXPECT_EQ(dialog.filePath(), other);
    EXPECT_TRUE(ok->isEnabled());

    // Ok with an empty caption.
    ok->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.filePath(), other);
    EXPECT_TRUE(dialog.caption().isEmpty());

    // Cancel empties both.
    ReportAddFigureDialog cancelled;
    cancelled.show();
    // A path and a caption are filled in first; otherwise the empty results after Cancel would
    // prove nothing.
    answerFileDialog(seen, picture);
    child<QToolButton>(&cancelled, "toolButtonBrowse")->click();
    child<QLineEdit>(&cancelled, "lineEditCaption")->setText("Wall");
    child<QPushButton>(&cancelled, "pushButtonCancel")->click();
    EXPECT_EQ(cancelled.result(), QDialog::Rejected);
    EXPECT_TRUE(cancelled.filePath().isEmpty());
    EXPECT_TRUE(cancelled.caption().isEmpty());
}

// Scale and paper are stored as the text shown in the combo box, not as an index or number. This
// case checks the way in (text to index), the items themselves, and the way out through Save.
TEST_F(ReportDialogTest, SettingsAsTexts)
{
    struct Case {
        const char* name;
        // A null text means the key is not written at all, which is how the first row reaches the
        // defaults.
        QString scale, paper;
        int scaleIndex, paperIndex;
    };
    // The lookup is an exact match. "1:400" is the item at index 3, but "1:1000 " with its
    // trailing blank and "a4" in lower case match nothing, and the combo box is left at -1 with no
    // selection, not at the default.
    const Case cases[] = {
        {"defaults", QString(), QString(), 2, 0},
        {"fourth scale, A3", "1:400", "A3", 3, 1},
        {"hand-edited", "1:300", "Letter", -1, -1},
        {"exact text only", "1:1000 ", "a4", -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QSettings settings;
        // Clears what the previous row stored, since a row with null texts relies on the keys
        // being absent.
        settings.remove("Settings/Report");
        if (!c.scale.isNull())
            settings.setValue("Settings/Report/Scale", c.scale);
        if (!c.paper.isNull())
            settings.setValue("Settings/Report/PaperSize", c.paper);
        settings.sync();
        // Built only after the settings are in place; the indexes are checked straight after
        // construction, without showing the dialog.
        CreateReportDialog dialog(&project);
        EXPECT_EQ(child<QComboBox>(&dialog, "comboBoxScale")->currentIndex(), c.scaleIndex);
        EXPECT_EQ(child<QComboBox>(&dialog, "comboBoxPaperSize")->currentIndex(), c.paperIndex);
    }

    // The combo boxes' items and data, the defaults of the texts.
    {
        // The last row of the table left texts that match no item, so the group is cleared again
        // before the defaults are checked.
        QSettings().remove("Settings/Report");
        CreateReportDialog dialog(&project);
        auto* scale = child<QComboBox>(&dialog, "comboBoxScale");
        // Fatal on a wrong count, because the fixed positions read below would otherwise mean
        // something else.
        ASSERT_EQ(scale->count(), 7);
        EXPECT_EQ(scale->itemText(3), QString("1:400"));
        EXPECT_EQ(scale->itemData(3).toInt(), 400);
        auto* paper = child<QComboBox>(&dialog, "comboBoxPaperSize");
        EXPECT_EQ(paper->itemData(0).toInt(), 0);
        // The item data is not the row number: row 1 carries 8. Code that uses the paper size must
        // read the data and not the index.
        EXPECT_EQ(paper->itemData(1).toInt(), 8);
        auto* output = child<QComboBox>(&dialog, "comboBoxOutputType");
        EXPECT_EQ(output->itemData(1).toString(), QString("html"));
        EXPECT_EQ(child<QLineEdit>(&dialog, "lineEditCompanyName")->text(), QString("QRN"));
        EXPECT_EQ(child<QLineEdit>(&dialog, "lineEditSurveyName")->text(), QString("Harbour"));
        // The survey name comes from the project and cannot be edited here.
        EXPECT_FALSE(child<QLineEdit>(&dialog, "lineEditSurveyName")->isEnabled());
        EXPECT_TRUE(child<QLabel>(&dialog, "labelLogoPicture")->toolTip().isEmpty());
        // The date as the United States show it: month first.
        auto* date = child<QDateTimeEdit>(&dialog, "dateTimeEdit");
        // Day and month differ and are both below 13, so a swapped order would show as 4/3/26
        // instead of passing unnoticed. The hour 15 checks the 12-hour form.
        date->setDateTime(QDateTime(QDate(2026, 3, 4), QTime(15, 7)));
        EXPECT_EQ(date->text(), QString("3/4/26 3:07 PM"));
    }

    // Close stores nothing; Save stores the six texts even when the report
    // then fails (no project: nothing can be built).
    {
        CreateReportDialog dialog(nullptr);
        child<QLineEdit>(&dialog, "lineEditCompanyName")->setText("Acme");
        child<QLineEdit>(&dialog, "lineEditOperator")->setText("Jo");
        child<QLineEdit>(&dialog, "lineEditProjectName")->setText("Quay");
        child<QComboBox>(&dialog, "comboBoxScale")->setCurrentIndex(5);
        child<QComboBox>(&dialog, "comboBoxPaperSize")->setCurrentIndex(1);
        // Cancel ends the dialog but the object lives on with its field contents, so the same
        // texts can be saved further down.
        child<QPushButton>(&dialog, "pushButtonCancel")->click();
        EXPECT_FALSE(QSettings().contains("Settings/Report/CompanyName"));

        BoxAnswer box;
        // The failing report raises an error box inside the click on Save, so its answer has to be
        // waiting already.
        answerMessageBox(box, QMessageBox::Ok);
        child<QPushButton>(&dialog, "pushButtonSave")->click();
        EXPECT_EQ(box.title, QString("Error"));
        QSettings settings;
        EXPECT_EQ(settings.value("Settings/Report/CompanyName").toString(), QString("Acme"));
        EXPECT_EQ(settings.value("Settings/Report/Operator").toString(), QString("Jo"));
        EXPECT_EQ(settings.value("Settings/Report/Project").toString(), QString("Quay"));
        // Index 5 chosen above comes back as its text, "1:800".
        EXPECT_EQ(settings.value("Settings/Report/Scale").toString(), QString("1:800"));
        EXPECT_EQ(settings.value("Settings/Report/PaperSize").toString(), QString("A3"));
        // No logo was chosen, so only the presence of the key is checked, not its value.
        EXPECT_TRUE(settings.contains("Settings/Report/CompanyLogo"));
    }
}

// Data analysis is offered only for a review project, while planimetry is preselected for both
// kinds. Switching the type then decides which fields can be edited.
TEST_F(ReportDialogTest, ReportTypeToggles)
{
    CoreRT::ProjectReview review;
    struct Case {
        const char* name;
        CoreRT::Project* project;
        bool dataAnalysis;
    };
    for (const Case& c : {Case{"acquisition", &project, false}, Case{"review", &review, true}}) {
        SCOPED_TRACE(c.name);
        CreateReportDialog dialog(c.project);
        auto* planimetry = child<QRadioButton>(&dialog, "radioButtonPlanimetryReport");
        auto* analysis = child<QRadioButton>(&dialog, "radioButtonDataAnalysisReport");
        EXPECT_TRUE(planimetry->isChecked());
        EXPECT_EQ(analysis->isEnabled(), c.dataAnalysis);
    }

    CreateReportDialog dialog(&review);
    auto* scale = child<QComboBox>(&dialog, "comboBoxScale");
    auto* figures = child<QGroupBox>(&dialog, "groupBoxFigures");
    auto* note = child<QPlainTextEdit>(&dialog, "plainTextEditSurveyNote");
    auto* printDate = child<QCheckBox>(&dialog, "checkBoxPrintDateTime");
    auto* paper = child<QComboBox>(&dialog, "comboBoxPaperSize");
    // Scale, figures and note belong to the planimetry report alone; the date option and paper
    // size apply to both types and must stay enabled.
    child<QRadioButton>(&dialog, "radioButtonDataAnalysisReport")->setChecked(true);
    EXPECT_FALSE(scale->isEnabled());
    EXPECT_FALSE(figures->isEnabled());
    EXPECT_FALSE(note->isEnabled());
    EXPECT_TRUE(printDate->isEnabled());
    EXPECT_TRUE(paper->isEnabled());
    // Switching back must restore the fields, which a one-way disable would not do.
    child<QRadioButton>(&dialog, "radioButtonPlanimetryReport")->setChecked(true);
    EXPECT_TRUE(scale->isEnabled());
    EXPECT_TRUE(figures->isEnabled());
    EXPECT_TRUE(note->isEnabled());
}

TEST_F(ReportDialogTest, LogoClicks)
{
    QTemporaryDir folder;
    const QString logo = writePicture(folder, "logo.png", 40, 20, Qt::green);
    QFile text(folder.filePath("notes.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("no picture");
    // Closed before any dialog reads it, so the text is on disk and not in the buffer.
    text.close();

    CreateReportDialog dialog(&project);
    dialog.show();
    auto* label = child<QLabel>(&dialog, "labelLogoPicture");
    // The class is checked by its meta-object name, which needs no header of the label. A plain
    // QLabel has no click signal to open the file dialog with.
    EXPECT_TRUE(label->inherits("Scandor::ClickableLabel"));
    ASSERT_NE(label->pixmap(), nullptr);
    // The maker's default logo, scaled into the 180-pixel frame.
    EXPECT_EQ(label->pixmap()->height(), 180);

    FileAnswer seen;
    struct Click {
        Qt::MouseButton button;
        QString answer;
        // The tool tip holds the path of a chosen logo and is empty while the default logo is
        // shown, so it tells the two states apart.
        QString toolTip;
    };
    // The order matters: the cancelled click can only show "unchanged" after the first has set a
    // logo, and the third needs a logo to fall back from. Each row also uses another mouse button,
    // since all three open the file dialog.
    const Click clicks[] = {
        {Qt::LeftButton, logo, logo},            // a picture: kept as the logo
        {Qt::RightButton, QString(), logo},      // cancelled: unchanged
        {Qt::MiddleButton, text.fileName(), ""}, // no picture: default logo back
    };
    for (const Click& c : clicks) {
        // Reset for every click; a value left from the previous row would hide a button that opens
        // nothing.
        seen.seen = false;
        answerFileDialog(seen, c.answer);
        QTest::mouseClick(label, c.button);
        EXPECT_TRUE(seen.seen) << int(c.button);
        EXPECT_EQ(label->toolTip(), c.toolTip) << int(c.button);
    }
    // One pixel near the corner of the scaled picture is compared with the corner pixel of the
    // default logo, to show that the picture itself went back and not just the tool tip.
    EXPECT_EQ(label->pixmap()->toImage().pixelColor(5, 5), QImage(":/Icons/LogoQRN.bmp").pixelColor(0, 0));
}

TEST_F(ReportDialogTest, AWideLogoKeepsItsAspectAndTheDialogFitsTheScreen)
{
    QTemporaryDir folder;
    // The shape of the Pellmar edition's logo (300 x 60).
    const QString logo = writePicture(folder, "wide.png", 300, 60, Qt::green);
    // Stored before the dialog is built, so the logo comes in through the settings and not through
    // a click.
    QSettings().setValue("Settings/Report/CompanyLogo", logo);
    CreateReportDialog dialog(&project);
    dialog.show();
    // Lets the pending show and layout events run, so that the sizes measured below are the final
    // ones.
    QApplication::processEvents();
    auto* label = child<QLabel>(&dialog, "labelLogoPicture");
    // Fatal, because with the default logo in place the aspect check below would measure the wrong
    // picture.
    ASSERT_EQ(label->toolTip(), logo);
    EXPECT_LE(dialog.width(), 1280);
    EXPECT_LE(dialog.height(), 1024);
    // Guards the division that follows.
    ASSERT_GT(label->height(), 0);
    // 300 / 60 is 5.0, and the tolerance leaves room for whole-pixel rounding. A label 36 pixels
    // high may be 177 to 183 wide; 184 would give 5.11 and fail.
    EXPECT_NEAR(double(label->width()) / label->height(), 5.0, 0.1) << label->width() << " x " << label->height();
}

// Figures live in the list view's item model, so the case reads that model after each add and
// remove. The pictures lie in two folders, which shows whose folder is remembered.
TEST_F(ReportDialogTest, FiguresAddAndRemove)
{
    QTemporaryDir first;
    QTemporaryDir second;
    const QString wall = writePicture(first, "wall.png", 8, 8, Qt::red);
    const QString gate = writePicture(second, "gate.png", 8, 8, Qt::blue);

    CreateReportDialog dialog(&project);
    dialog.show();
    auto* list = child<QListView>(&dialog, "listViewFigures");
    auto* model = qobject_cast<QStandardItemModel*>(list->model());
    ASSERT_NE(model, nullptr);

    // The add-figure dialog is answered inside its own run.
    const auto addFigure = [&](const QString& path, const QString& caption, FileAnswer& seen) {
        // Two modals are nested here. This handler runs while the add-figure dialog is open, and
        // arms the answer for the file dialog before its own click on Browse opens that one.
        // Arming both at the start would not tie each answer to its dialog.
        onNextModal([&, path, caption](QWidget* modal) {
            auto* add = qobject_cast<ReportAddFigureDialog*>(modal);
            if (!add) {
                modal->close();
                return;
            }
            answerFileDialog(seen, path);
            add->findChild<QToolButton*>("toolButtonBrowse")->click();
            add->findChild<QLineEdit*>("lineEditCaption")->setText(caption);
            add->findChild<QPushButton*>("pushButtonOk")->click();
        });
        // Starts the chain: the click returns once the handler above has pressed Ok, so the model
        // can be checked right after addFigure.
        child<QToolButton>(&dialog, "toolButtonAddFigure")->click();
    };
    FileAnswer seen;
    addFigure(wall, "North wall", seen);
    // Fatal, since item(0) is null in an empty model and the lines below use it.
    ASSERT_EQ(model->rowCount(), 1);
    // The list shows only the file name; the full path is kept under Qt::UserRole and the caption
    // under the role after it.
    EXPECT_EQ(model->item(0)->text(), QString("wall.png"));
    EXPECT_EQ(model->item(0)->data(Qt::UserRole).toString(), wall);
    EXPECT_EQ(model->item(0)->data(Qt::UserRole + 1).toString(), QString("North wall"));
    // The folder is read through a static function and belongs to no single dialog, so the next
    // report dialog can start from it.
    EXPECT_EQ(CreateReportDialog::lastFigureFolder(), QDir(first.path()).absolutePath());

    // A later report dialog opens the next figure in the same folder.
    {
        CreateReportDialog later(&project);
        later.show();
        FileAnswer again;
        onNextModal([&](QWidget* modal) {
            auto* add = qobject_cast<ReportAddFigureDialog*>(modal);
            if (!add) {
                modal->close();
                return;
            }
            // The file dialog is cancelled and so is the add-figure dialog: only the folder it
            // opened in is of interest, and nothing is added.
            answerFileDialog(again, QString());
            add->findChild<QToolButton*>("toolButtonBrowse")->click();
            add->findChild<QPushButton*>("pushButtonCancel")->click();
        });
        child<QToolButton>(&later, "toolButtonAddFigure")->click();
        EXPECT_EQ(again.openedIn, QDir(first.path()).absolutePath());
    }

    // An empty caption is accepted, so this makes the second row.
    addFigure(gate, "", seen);
    ASSERT_EQ(model->rowCount(), 2);

    // "No" keeps the figures; without a selection "Yes" removes nothing.
    BoxAnswer box;
    // Row 0 is selected, so it is the answer "No" that keeps the figure and not a missing
    // selection.
    list->setCurrentIndex(model->index(0, 0));
    answerMessageBox(box, QMessageBox::No);
    child<QToolButton>(&dialog, "toolButtonRemoveFigure")->click();
    EXPECT_EQ(box.title, QString("Warning"));
    EXPECT_EQ(box.text, QString("Do you want to remove selected figures from the report?"));
    EXPECT_EQ(model->rowCount(), 2);
    // The opposite half: the answer is "Yes" but nothing is selected, so both rows stay.
    list->selectionModel()->clearSelection();
    answerMessageBox(box, QMessageBox::Yes);
    child<QToolButton>(&dialog, "toolButtonRemoveFigure")->click();
    EXPECT_EQ(model->rowCount(), 2);
    // With a selection and "Yes", only the selected row goes: of wall.png and gate.png the second
    // is left and moves up to row 0.
    list->selectionModel()->select(model->index(0, 0), QItemSelectionModel::ClearAndSelect);
    answerMessageBox(box, QMessageBox::Yes);
    child<QToolButton>(&dialog, "toolButtonRemoveFigure")->click();
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_EQ(model->item(0)->text(), QString("gate.png"));
}

// The limit sits between 99 and 100 targets and holds for the planimetry report only; a data
// analysis with the same 100 targets is let through.
TEST_F(ReportDialogTest, PreviewTargetLimit)
{
    CoreRT::ProjectReview review;
    review.setName(L"Harbour");
    struct Case {
        const char* name;
        int targets;
        bool dataAnalysis;
        bool refused;
    };
    const Case cases[] = {
        {"99 targets", 99, false, false},
        {"100 targets", 100, false, true},
        {"100 targets, data analysis", 100, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The target manager is shared by the whole program, so without the reset the second row
        // would count 99 + 100 targets.
        CoreRT::TargetManager::reset();
        for (int i = 0; i < c.targets; ++i)
            CoreRT::TargetManager::addTarget(new CoreRT::TargetPipe);
        CreateReportDialog dialog(&review);
        dialog.show();
        if (c.dataAnalysis)
            child<QRadioButton>(&dialog, "radioButtonDataAnalysisReport")->setChecked(true);
        // Past the limit the build runs; without an OpenGL drawable here it
        // fails and says so, or the preview opens.
        BoxAnswer box;
        // Whatever modal comes next is dealt with: a message box is answered with Ok, and a
        // preview window is closed with just its title kept.
        answerMessageBox(box, QMessageBox::Ok);
        child<QPushButton>(&dialog, "pushButtonPreview")->click();
        // Compared as a yes/no, so an accepted row may end in another box or in the preview, but
        // not in this refusal.
        EXPECT_EQ(box.title == "Insufficient Memory", c.refused) << box.title.toStdString();
        if (c.refused)
            EXPECT_EQ(box.text, QString("Not enough memory to show the report preview."));
    }
}

// Restricts a preview dialog made here directly, so neither a project nor a built report is
// needed.
TEST_F(ReportDialogTest, PreviewIsRestricted)
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&printer, nullptr, Qt::Window);
    CreateReportDialog::restrictPreview(&preview);
    QToolBar* toolBar = preview.findChild<QToolBar*>();
    ASSERT_NE(toolBar, nullptr);
    EXPECT_EQ(toolBar->iconSize(), QSize(48, 48));
    QStringList onBar;
    // Only what is still on the tool bar counts here; the buttons themselves are checked at the
    // end of the case.
    for (QAction* action : toolBar->actions())
        onBar << action->text();
    for (const char* refused : {"Portrait", "Landscape", "Page setup", "Print"})
        EXPECT_FALSE(onBar.contains(refused)) << refused;
    // Zoom and paging stay.
    int enabled = 0;
    // Both actions must be present and enabled to reach 2; one that is missing or disabled leaves
    // the count short.
    for (QAction* action : toolBar->actions())
        if (action->isEnabled() && (action->text() == "Zoom in" || action->text() == "Next page"))
            ++enabled;
    EXPECT_EQ(enabled, 2);
    // Looks at every tool button in the whole preview, so that no button outside the tool bar
    // still triggers printing or a page turn.
    for (QToolButton* button : preview.findChildren<QToolButton*>()) {
        QAction* action = button->defaultAction();
        // defaultAction() is null for a button without an action, hence the check before the text
        // is read.
        if (action && (action->text() == "Print" || action->text() == "Portrait"))
            EXPECT_FALSE(button->isEnabled());
    }
}

// Sends a small picture through reportPicture and reads its pixel buffer back as a QImage, once
// with three channels and once with four.
TEST_F(ReportDialogTest, PicturesArriveUnskewed)
{
    // Rows of 5 RGB pixels are 15 bytes, padded to 16 by Qt: packed rows
    // must come out with every pixel where it was.
    struct Case {
        const char* name;
        QImage::Format format;
        int channels;
    };
    for (const Case& c : {Case{"RGB", QImage::Format_RGB32, 3}, Case{"alpha", QImage::Format_ARGB32, 4}}) {
        SCOPED_TRACE(c.name);
        // Five pixels wide on purpose. With three channels a row takes 15 bytes and padding shows
        // up; with four it takes 20, already a multiple of four.
        QImage source(5, 3, c.format);
        // Gives every pixel its own colour, so a shifted pixel cannot match by chance. The largest
        // values, at x = 4 and y = 2, are 160, 160 and 10 + 80 + 60 = 150, all within a colour's
        // range of 0 to 255.
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                source.setPixelColor(x, y, QColor(40 * x, 80 * y, 10 + 20 * x + 30 * y, 255));
        // The caller owns the returned element.
        std::unique_ptr<CoreRT::Report::ImageElement> element(Scandor::reportPicture(source));
        const OpenGL::Image* image = element->image();
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->width(), 5);
        EXPECT_EQ(image->height(), 3);
        EXPECT_EQ(image->numChannels(), c.channels);
        // This QImage wraps the element's buffer without copying it, so the element must outlive
        // it. The explicit row length of 5 * channels says that the rows are packed; without it
        // QImage would assume rows padded to four bytes.
        const QImage back(image->pixels(), 5, 3, 5 * c.channels,
                          c.channels == 4 ? QImage::Format_ARGB32 : QImage::Format_RGB888);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ(back.pixelColor(x, y), source.pixelColor(x, y)) << x << "," << y;
        // The element arrives without a place on the page; its box is still empty.
        EXPECT_TRUE(element->box().isEmpty());
    }
    // A null picture still yields an element, one that holds no image.
    std::unique_ptr<CoreRT::Report::ImageElement> none(Scandor::reportPicture(QImage()));
    EXPECT_EQ(none->image(), nullptr);
}

// A gui flag that the test can switch off again.
class ReportTestGuiFlag : public Scandor::CustomGUIFlag {
public:
    ReportTestGuiFlag() : Scandor::CustomGUIFlag(std::string()) {}
    // Clears the base class's active mark directly; activate() sets the flag again for the next
    // row.
    void deactivate() { _active = false; }
};

// Runs one gui flag through its options and checks that the texts, pictures and company name
// follow it, first from the edition functions and then in a dialog built under that flag.
TEST_F(ReportDialogTest, EditionTexts)
{
    // Static and made once, so that repeating the case in the same process does not register a
    // second flag with the application.
    static ReportTestGuiFlag* flag = nullptr;
    if (!flag) {
        flag = new ReportTestGuiFlag;
        ASSERT_TRUE(CoreRT::Application::_sharedThis->activateFlag(flag));  // the application keeps it
    }
    // Shows who wins: an edition with its own company name overrides the stored one, and the other
    // rows fall back to it.
    QSettings().setValue("Settings/Report/CompanyName", "Stored Ltd");

    struct Case {
        const char* name;
        bool active;
        std::string option;
        QString titleLine2, systemName, synopsisStart, logo, systemPicture, company;
    };
    // An inactive flag gives the maker's texts, but an active flag with an option that is not
    // known gives empty ones; it does not fall back to the maker's.
    const Case cases[] = {
        {"maker (no gui flag)", false, "", "QRN ARCADA", "QRN Arcada Ground Penetrating Radar",
         "The survey reported in this document has been performed with the QRN Arcada", ":/Icons/LogoQRN.bmp",
         ":/Icons/Scandor2w.png", "Stored Ltd"},
        {"Pellmar", true, "$pellmar", "Pellmar\u00ae 7310FX", "Pellmar\u00ae 7310FX",
         "The survey reported in this document has been performed with the Pellmar\u00ae 7310FX",
         ":/Pellmar/PELLMAR ELECTRONICS, 2015.png", ":/Pellmar/7210FX Render.png", "Pellmar Electronics"},
        {"Corvane", true, "corvane", "Corvane KX900", "Corvane KX900 Ground Penetrating Radar",
         "The survey reported in this document has been performed with the Corvane KX900", ":/Corvane/Corvane.png",
         ":/Icons/Scandor2w.png", "Corvane"},
        {"another option", true, "other", "", "", "", "", "", "Stored Ltd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The flag outlives each row, so every row sets its state anew, with the options in place
        // before the flag is switched on.
        if (c.active) {
            flag->setOptions({c.option});
            flag->activate();
        } else {
            flag->deactivate();
        }
        // The title is three lines in one string. QStringList::value returns an empty string past
        // the end, so an empty title passes through the same check.
        const QStringList title = Scandor::editionTitle().split('\n');
        EXPECT_EQ(title.value(1), c.titleLine2);
        if (!c.titleLine2.isEmpty()) {
            EXPECT_EQ(title.value(0), QString("Utilities detection with the"));
            EXPECT_EQ(title.value(2), QString(" Ground Penetrating Radar"));
        }
        EXPECT_EQ(Scandor::editionSystemName(), c.systemName);
        // Every string starts with an empty one, so the row without a synopsis needs a check of
        // its own.
        if (c.synopsisStart.isEmpty())
            EXPECT_TRUE(Scandor::editionSynopsis().isEmpty());
        else
            EXPECT_TRUE(Scandor::editionSynopsis().startsWith(c.synopsisStart));
        EXPECT_EQ(Scandor::editionDefaultLogo(), c.logo);
        EXPECT_EQ(Scandor::editionSystemPicture(), c.systemPicture);
        // The function returns only a path; loading it shows that the picture really is among the
        // program's resources.
        if (!c.logo.isEmpty())
            EXPECT_FALSE(QImage(c.logo).isNull());
        if (!c.systemPicture.isEmpty())
            EXPECT_FALSE(QImage(c.systemPicture).isNull());
        // The disclaimer is the same in every edition.
        EXPECT_TRUE(Scandor::disclaimerText().startsWith("Please note that not all buried pipes"));
        EXPECT_TRUE(Scandor::disclaimerText().endsWith("100% detection rate."));

        CreateReportDialog dialog(&project);
        EXPECT_EQ(child<QLineEdit>(&dialog, "lineEditCompanyName")->text(), c.company);
        const QPixmap* logo = child<QLabel>(&dialog, "labelLogoPicture")->pixmap();
        // A label without a logo may give no pixmap at all or a null one; both count as "no logo".
        EXPECT_EQ(logo == nullptr || logo->isNull(), c.logo.isEmpty());
    }
    // The Pellmar synopsis speaks of scans and targets.
    flag->setOptions({"$pellmar"});
    EXPECT_TRUE(Scandor::editionSynopsis().contains(
        "the displayed scans and proceeds with the marking of the relevant targets."));
    EXPECT_TRUE(Scandor::editionSynopsis().contains("\n7310FX can interface with GPS"));
    // The application still holds the flag after this case, so it is left inactive for whichever
    // case runs next.
    flag->deactivate();
}

}  // namespace
