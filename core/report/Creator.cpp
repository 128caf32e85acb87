/*
 * Lays out a report Document as a QTextDocument and sends it to a printer or a file. print() and
 * write() first fix the page size and the font scale, because the cover frame, picture sizes and
 * fonts are derived from them, and then let build() fill the text. build() hands one cursor by
 * reference through the insert methods, which leave it behind what they inserted and share the
 * chapter, figure and table counters. Neither the text nor the chapter counter is reset between
 * builds, so a Creator serves for one report.
 */
#include <CoreRT/Report/Creator.h>

#include "ReportOutput.h"

#include <CoreRT/Application.h>
#include <CoreRT/Distance.h>
#include <CoreRT/DistanceValue.h>
#include <CoreRT/LocaleSettings.h>
#include <CoreRT/Marker.h>
#include <CoreRT/Report/Area.h>
#include <CoreRT/Report/Document.h>
#include <CoreRT/Report/Header.h>
#include <CoreRT/Report/ImageElement.h>
#include <CoreRT/Report/Survey.h>
#include <CoreRT/Report/TargetElement.h>

#include <Framework/OpenGL/Image.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QLocale>
#include <QPrinter>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextTable>
#include <QUrl>
#include <QVariant>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <memory>

namespace CoreRT {
namespace Report {

namespace {

// Printed reports shrink every font by this factor.
const double kCreatorPrintFontScale = 0.75;
// Lies in the range Qt leaves to applications (QTextDocument::UserResource and up), so the table
// entries cannot clash with pictures, which are stored as ImageResource.
const int kCreatorTableResourceType = 100;
// Ascending, because insertImage() stops at the first scale above the required one; beyond the
// last entry it falls back to kCreatorLargestScale.
const int kCreatorScales[] = {50, 100, 200, 400, 500, 800, 1000, 2000, 5000};
const int kCreatorLargestScale = 10000;

// Each kind of table numbers its resources through the process.
std::atomic<int> creatorTargetTables{0};
std::atomic<int> creatorMarkerTables{0};

QString creatorText(const char* text)
{
    return QCoreApplication::translate("CoreRT::Report::Creator", text);
}

// Without an Application instance there are no locale settings to ask, and depths stay in metres.
Distance creatorDepthUnit()
{
    return Application::_sharedThis ? Application::_sharedThis->localeSettings().depthUnits() : Distance::meters();
}

Distance creatorDistanceUnit()
{
    return Application::_sharedThis ? Application::_sharedThis->localeSettings().distanceUnits()
                                    : Distance::meters();
}

// The input is in metres whatever the unit: 1.5 shown in feet of 0.3048 m becomes "4.92".
// QString::number writes a decimal point regardless of the system's locale.
QString creatorInUnit(double metres, const Distance& unit)
{
    return QString::number(DistanceValue(metres, Distance::meters()).convertTo(unit).value(), 'f', 2);
}

QString creatorUnitLabel(const Distance& unit)
{
    return "[" + QString::fromStdString(unit.symbol()) + "]";
}

QTextBlockFormat creatorTextParagraph()
{
    QTextBlockFormat format;
    format.setLeftMargin(10);
    format.setRightMargin(10);
    format.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
    return format;
}

QTextBlockFormat creatorPageBreakParagraph()
{
    QTextBlockFormat format;
    format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    format.setBottomMargin(8);
    format.setTopMargin(14);
    return format;
}

QTextBlockFormat creatorCaptionParagraph()
{
    QTextBlockFormat format;
    format.setAlignment(Qt::AlignHCenter);
    format.setTopMargin(12);
    format.setBottomMargin(8);
    return format;
}

QTextBlockFormat creatorTableCaptionParagraph()
{
    QTextBlockFormat format;
    format.setAlignment(Qt::AlignHCenter);
    format.setNonBreakableLines(true);
    format.setTopMargin(14);
    format.setBottomMargin(8);
    return format;
}

QTextBlockFormat creatorCoverParagraph(Qt::Alignment alignment)
{
    QTextBlockFormat format = creatorTextParagraph();
    format.setAlignment(alignment);
    return format;
}

QTextTableFormat creatorTableFormat()
{
    QTextTableFormat format;
    format.setBorder(1);
    format.setCellSpacing(3);
    format.setCellPadding(3);
    format.setAlignment(Qt::AlignHCenter);
    return format;
}

// The word "Color" written in the colour on the colour: a swatch.
void creatorInsertSwatch(QTextCursor& cursor, const uint8_t* rgb, const QTextCharFormat& base)
{
    // Saved and put back at the end, so that text inserted later at this cursor does not take on
    // the swatch's colours.
    const QTextCharFormat previous = cursor.charFormat();
    QTextCharFormat swatch = base;
    const QColor color(rgb[0], rgb[1], rgb[2], 255);
    swatch.setForeground(color);
    swatch.setBackground(color);
    cursor.insertText("Color", swatch);
    cursor.setCharFormat(previous);
}

}  // namespace

// The report document is only borrowed and has to outlive the Creator; the text document is owned
// and deleted by the destructor.
Creator::Creator(Document* document) : _document(document), _textDocument(new QTextDocument) {}

Creator::~Creator()
{
    delete _textDocument;
}

// The layout covers the whole paper, because build() puts the margins into the root frame. The
// page size is taken in points, and the font scale has to be set before build(): at 0.75 the 12
// point text becomes 9 and the 16 point headings 12. Nothing is sent to the printer when build()
// fails.
bool Creator::print(QPrinter* printer)
{
    if (!printer)
        return false;
    printer->setFullPage(true);
    _textDocument->setPageSize(printer->paperRect(QPrinter::Point).size());
    _fontScale = kCreatorPrintFontScale;
    return build() && printReportDocument(*_textDocument, *printer);
}

// Lays the text out for the given page size at full font size; the suffix of the path then decides
// between the HTML route and the document writer.
bool Creator::write(const QString& path, const QSizeF& pageSize)
{
    _textDocument->setPageSize(pageSize);
    _fontScale = 1.0;
    if (!build())
        return false;
    const QFileInfo info(path);
    if (isHtmlSuffix(info.suffix()))
        return saveToHtml(info.absolutePath(), info.fileName());
    return writeReportDocument(*_textDocument, path, {});
}

// Fills the text document from the cover to the figures. It returns false without a document, or
// without a survey; in the latter case the cover and disclaimer are already in the text, and both
// callers then drop the output.
bool Creator::build()
{
    if (!_document)
        return false;
    QTextFrameFormat root = _textDocument->rootFrame()->frameFormat();
    root.setTopMargin(60);
    root.setBottomMargin(60);
    root.setLeftMargin(40);
    root.setRightMargin(40);
    _textDocument->rootFrame()->setFrameFormat(root);
    QTextCursor cursor(_textDocument);

    // Stands in for a missing header, so the cover is still laid out, with empty texts and no
    // logo.
    Header emptyHeader;
    Header& header = _document->header() ? *_document->header() : emptyHeader;
    insertHeader(cursor, header);
    insertNewChapter(cursor, creatorText("Disclaimer"), true);
    insertNormalText(cursor, QString::fromStdWString(header.disclaimer()), false);

    Survey* survey = _document->survey();
    if (!survey)
        return false;

    // Synopsis, split at its first line break around the system picture.
    insertNewChapter(cursor, creatorText("Survey synopsis"), true);
    const QString synopsis = QString::fromStdWString(survey->surveySynopsis());
    // For "Intro\nBody" the index is 5: left(5) gives "Intro" and mid(6) gives "Body". Without a
    // line break it is -1 and the whole synopsis goes in front of the picture.
    const int lineBreak = synopsis.indexOf('\n');
    insertNormalText(cursor, lineBreak < 0 ? synopsis : synopsis.left(lineBreak), false);
    const QImage system = reportImage(survey->systemImage(), true);
    if (!system.isNull()) {
        // The name ties three places together: this resource, the image format below and the list
        // in saveToHtml(). They have to change together.
        _textDocument->addResource(QTextDocument::ImageResource, QUrl("systemImage.png"), system);
        insertFigureText(cursor, QString::fromStdWString(survey->systemName()));
        cursor.insertBlock(creatorTextParagraph());
        QTextImageFormat image;
        image.setName("systemImage.png");
        const double width = _textDocument->pageSize().width() - 60;
        image.setWidth(width);
        // Keeps the proportions: an 800 by 400 picture set 500 wide becomes 250 high. The null
        // check above rules out a width of zero.
        image.setHeight(width * system.height() / system.width());
        cursor.insertImage(image);
        if (lineBreak >= 0)
            insertNormalText(cursor, synopsis.mid(lineBreak + 1), false);
    } else if (lineBreak >= 0) {
        insertNormalText(cursor, synopsis.mid(lineBreak + 1), false);
    }

    // Facts.
    for (int i = 0; i < 4; ++i)
        cursor.insertBlock(creatorTextParagraph());
    // Writes a bold label and its plain value on one line; the closing line break starts the
    // paragraph for the next fact.
    const auto fact = [&](const QString& label, const QString& value) {
        insertNormalText(cursor, label, true);
        insertNormalText(cursor, " " + value + "\n", false);
    };
    // With the time of day: a survey starts and ends on one day, mostly.
    const auto shortDate = [](int64_t seconds) {
        return QLocale::system().toString(QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toLocalTime(),
                                          QLocale::ShortFormat);
    };
    fact(creatorText("Operator:"), QString::fromStdWString(survey->operatorName()));
    fact(creatorText("Survey name:"), QString::fromStdWString(survey->name()));
    // A date of 0 or less counts as not given and its line is left out.
    if (survey->startAcquisitionDate() > 0)
        fact(creatorText("Start acquisition date:"), shortDate(survey->startAcquisitionDate()));
    if (survey->endAcquisitionDate() > 0)
        fact(creatorText("End acquisition date:"), shortDate(survey->endAcquisitionDate()));
    fact(creatorText("Location:"), QString::fromStdWString(survey->location()));
    fact(creatorText("Geographical positioning:"), QString::fromStdWString(survey->positioningSystemTypeStr()));
    // Also passed to insertMarkersTable(), where it decides the unit of the coordinates.
    const bool projected = !survey->projectionTypeStr().empty();
    if (projected)
        insertNormalText(cursor,
                         creatorText("Geographical coordinate system:") + " " +
                             QString::fromStdString(survey->projectionTypeStr()) + "\n",
                         true);
    insertNormalText(cursor, creatorText("Survey coordinates bounds:") + "\n", true);
    const glm::box3& box = survey->box();
    // Bounds are printed in metres regardless of the distance unit chosen in the settings.
    const auto bound = [&](const char* side, double value) {
        insertNormalText(cursor, "  - " + creatorText(side) + " " + QString::number(value, 'f', 2) + "m\n", false);
    };
    bound("North", box.max.y);
    bound("South", box.min.y);
    bound("East", box.max.x);
    bound("West", box.min.x);
    if (!survey->note().empty()) {
        insertNormalText(cursor, creatorText("Additional notes:") + "\n", true);
        insertNormalText(cursor, QString::fromStdWString(survey->note()) + "\n", false);
    }

    // Without areas the report is complete here, and the planimetry, target and figure chapters
    // are not written. Builder::buildSurvey() adds at least the overview, so its surveys go on.
    if (survey->areas().empty())
        return true;

    // Overview.
    insertNewChapter(cursor, creatorText("Survey planimetry"), true);
    insertNormalText(cursor,
                     creatorText("In this section the planimetry of the whole surveyed area is reported. The targets "
                                 "are also represented with the scanned path.") +
                         "\n",
                     false);
    // The first area is the overview by position alone; the loop further down starts at the second
    // one.
    Area& overview = *survey->areas().front();
    // Stored in the report's own area, because insertArea() reads the caption from there; it has
    // to be set before that call.
    overview.setDescription(
        (creatorText("Survey planimetry:") + " " + QString::fromStdWString(survey->location())).toStdWString());
    insertArea(cursor, overview);
    cursor.insertBlock(creatorPageBreakParagraph());
    insertTargetsTable(cursor, overview.targets());

    // One sub-chapter per target.
    insertNewChapter(cursor, creatorText("Detailed survey planimetries"), true);
    insertNormalText(cursor,
                     creatorText("In this section the detailed planimetries are reported. The detected targets are "
                                 "also shown with the scanned path and for each of the detected targets there is a "
                                 "reported table showing the coordinates of the marked points and depth estimates.") +
                         "\n",
                     false);
    insertNormalText(cursor, "\n", false);
    insertNormalText(cursor,
                     creatorText("Total number of detected targets:") + " " +
                         QString::number(overview.targets().size()) + "\n",
                     true);
    for (auto it = std::next(survey->areas().begin()); it != survey->areas().end(); ++it) {
        Area& area = **it;
        const QString name = QString::fromStdWString(area.name());
        insertNewSubChapter(cursor, creatorText("Target \"%1\" details").arg(name), true);
        cursor.insertBlock(creatorTextParagraph());
        area.setDescription(creatorText("Target \"%1\" detailed picture").arg(name).toStdWString());
        insertArea(cursor, area);
        cursor.insertBlock(creatorPageBreakParagraph());
        for (TargetElement* target : area.targets()) {
            if (!target)
                continue;
            insertMarkersTable(cursor, *target, projected);
            insertNormalText(cursor, "\n", false);
            insertNormalText(cursor, creatorText("Notes:") + " " + QString::fromStdWString(target->comment()), false);
            insertNormalText(cursor, "\n", false);
        }
    }

    // Figures, each from the second on a page of its own.
    const std::list<Survey::Figure> figures = survey->figures();
    if (!figures.empty()) {
        insertNewChapter(cursor, creatorText("Figures"), true);
        bool first = true;
        for (const Survey::Figure& figure : figures) {
            if (!first) {
                // Zero margins keep this paragraph, which is there only for the page break, from
                // pushing the figure down.
                QTextBlockFormat pageBreak;
                pageBreak.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
                pageBreak.setTopMargin(0);
                pageBreak.setBottomMargin(0);
                cursor.insertBlock(pageBreak);
            }
            first = false;
            insertFigureText(cursor, QString::fromStdWString(figure.second));
            // A figure without a picture still gets its number and caption.
            if (figure.first)
                insertImage(cursor, *figure.first, false, false, false);
        }
    }
    return true;
}

// Puts the cover into a bordered frame sized from the page and the root margins, which build()
// must have set before. On a page of 595 by 842 with margins of 40 and 60 the frame is 515 wide
// and 702 high, 20 less than the text area, so it stays within one page.
void Creator::insertHeader(QTextCursor& cursor, Header& header)
{
    const QSizeF page = _textDocument->pageSize();
    const QTextFrameFormat root = _textDocument->rootFrame()->frameFormat();
    QTextFrameFormat format;
    format.setBorder(2);
    format.setMargin(0);
    format.setPadding(0);
    format.setWidth(QTextLength(QTextLength::FixedLength, page.width() - root.leftMargin() - root.rightMargin()));
    format.setHeight(
        QTextLength(QTextLength::FixedLength, page.height() - root.topMargin() - root.bottomMargin() - 20));
    format.setPosition(QTextFrameFormat::InFlow);
    // insertFrame() moves the cursor into the new frame, so the logo and texts below land inside
    // it.
    QTextFrame* frame = cursor.insertFrame(format);

    const QImage logo = reportImage(header.logoImage(), true);
    if (!logo.isNull()) {
        _textDocument->addResource(QTextDocument::ImageResource, QUrl("logo.png"), logo);
        QTextImageFormat image;
        image.setName("logo.png");
        // The height is fixed and the width follows: a 300 by 150 logo becomes 160 by 80. The 80.0
        // keeps the division from being done in integers.
        image.setHeight(80);
        image.setWidth(80.0 * logo.width() / logo.height());
        cursor.insertImage(image);
    }

    const auto coverFont = [this](int size, int weight) {
        QTextCharFormat format;
        format.setFont(QFont("Arial", static_cast<int>(size * _fontScale), weight, false));
        return format;
    };
    // Text goes into the last paragraph added; the ones before it stay empty as spacing, so a
    // count of 4 leaves three blank lines.
    const auto blocks = [&](int count, Qt::Alignment alignment) {
        for (int i = 0; i < count; ++i)
            cursor.insertBlock(creatorCoverParagraph(alignment));
    };
    blocks(1, Qt::AlignRight);
    cursor.insertText(QString::fromStdWString(header.companyName()), coverFont(24, QFont::Bold));
    blocks(4, Qt::AlignHCenter);
    cursor.insertText(creatorText("SURVEY REPORT"), coverFont(24, QFont::Bold));
    blocks(4, Qt::AlignHCenter);
    cursor.insertText(creatorText("Project:") + " " + QString::fromStdWString(header.projectName()),
                      coverFont(20, QFont::Bold));
    blocks(1, Qt::AlignHCenter);
    cursor.insertText(creatorText("Location:") + " " + QString::fromStdWString(header.location()),
                      coverFont(20, QFont::Bold));
    blocks(4, Qt::AlignHCenter);
    cursor.insertText(QString::fromStdWString(header.title()), coverFont(24, QFont::Normal));

    // Leaves the frame. Otherwise the chapters that follow would be inserted into the cover.
    cursor = frame->parentFrame()->lastCursorPosition();
}

// Figures and tables are numbered within their chapter, hence the restart of both counters before
// the heading.
void Creator::insertNewChapter(QTextCursor& cursor, const QString& title, bool pageBreak)
{
    _figureNumber = 0;
    _tableNumber = 0;
    ++_chapterNumber;
    insertHeading(cursor, QString::number(_chapterNumber) + " " + title, pageBreak);
}

// Leaves the figure and table counters alone, so captions run on through a chapter: the pictures
// of two sub-chapters of chapter 4 are figures 4.1 and 4.2.
void Creator::insertNewSubChapter(QTextCursor& cursor, const QString& title, bool pageBreak)
{
    ++_subChapterNumber;
    insertHeading(cursor, QString::number(_chapterNumber) + "." + QString::number(_subChapterNumber) + " " + title,
                  pageBreak);
}

void Creator::insertHeading(QTextCursor& cursor, const QString& text, bool pageBreak)
{
    QTextBlockFormat heading;
    heading.setBottomMargin(8);
    heading.setTopMargin(14);
    if (pageBreak)
        heading.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    // A heading takes over an empty paragraph at the cursor (the one behind
    // the cover frame) instead of leaving it alone on a page of its own.
    if (cursor.block().length() <= 1)
        cursor.setBlockFormat(heading);
    else
        cursor.insertBlock(heading);
    QTextCharFormat font;
    font.setFont(QFont("Arial", static_cast<int>(16 * _fontScale), QFont::Bold, true));
    cursor.insertText(text, font);
    // Opens a plain paragraph; without it the text that follows would run on in the heading's own
    // paragraph.
    cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
}

// Continues in the cursor's current paragraph rather than opening one, so a caller that wants a
// line to end puts the line break into the text.
void Creator::insertNormalText(QTextCursor& cursor, const QString& text, bool bold)
{
    QTextCharFormat font;
    font.setFont(QFont("Arial", static_cast<int>(12 * _fontScale), bold ? QFont::Bold : QFont::Normal, false));
    // insertText turns '\n' into paragraph breaks.
    cursor.insertText(text, font);
}

// Called before the picture, so the caption stands above it.
void Creator::insertFigureText(QTextCursor& cursor, const QString& caption)
{
    ++_figureNumber;
    cursor.insertBlock(creatorCaptionParagraph());
    QTextCharFormat font;
    font.setFont(QFont("Arial", static_cast<int>(12 * _fontScale), QFont::Bold, true));
    cursor.insertText(creatorText("Figure") + " " + QString("%1.%2").arg(_chapterNumber).arg(_figureNumber) + " " +
                          caption,
                      font);
}

// Places a picture, centred, at a map scale when showScale is set and the sizes are known,
// otherwise fitted to the page. A missing, empty or undecodable picture is skipped without using
// up a name; a caption written before stays.
void Creator::insertImage(QTextCursor& cursor, ImageElement& picture, bool mirror, bool showScale, bool border)
{
    const OpenGL::Image* image = picture.image();
    if (!image || image->isEmpty())
        return;
    // Decoded once here only for its size (and to refuse bytes that are no
    // picture); the resource keeps the encoded bytes.
    QImage pixels = reportImage(&picture, true);
    if (pixels.isNull())
        return;
    // A fresh number for each picture, since a resource added under a used name would replace the
    // earlier one.
    const QString name = QString("image%1.png").arg(++_pictureCount);
    // Encoded bytes are stored as they are, so the mirror flag has no effect on them; Builder has
    // flipped its maps before compressing. QByteArray makes its own copy of the bytes.
    if (image->isCompressed()) {
        _textDocument->addResource(
            QTextDocument::ImageResource, QUrl(name),
            QByteArray(reinterpret_cast<const char*>(image->pixels()), static_cast<int>(image->byteCount())));
    } else {
        // Raw pixels are turned upside down and their red and blue exchanged, both under the one
        // flag.
        if (mirror)
            pixels = pixels.mirrored(false, true).rgbSwapped();
        _textDocument->addResource(QTextDocument::ImageResource, QUrl(name), pixels);
    }

    const QSizeF page = _textDocument->pageSize();
    const QTextFrameFormat root = _textDocument->rootFrame()->frameFormat();
    const double usableWidth = page.width() - root.leftMargin() - root.rightMargin();
    // The further 100 leaves room on the page for the caption above the picture and the scale line
    // below it.
    const double usableHeight = page.height() - root.topMargin() - root.bottomMargin() - 100;
    // The same usable share of the page, now in the unit of the map box: with a paper width of
    // 0.21 m, 515 of 595 layout units are about 0.182 m.
    const double paperWidth = _document->pageWidth() * usableWidth / page.width();
    const double paperHeight = _document->pageHeight() * usableHeight / page.height();
    const glm::dvec3 size = picture.box().size();
    // A picture without a map box or a document without a paper size cannot
    // be put at a scale: it is fitted to the page like a figure.
    const bool scaled = showScale && size.x > 0 && size.y > 0 && paperWidth > 0 && paperHeight > 0;

    int scale = picture.scale();
    double width = 0;
    double height = 0;
    if (scaled) {
        // The scale at which the map just fits both ways. A 60 by 40 m box on 0.182 by 0.219 m of
        // paper needs about 330, so 400 is taken. A positive scale, as Builder gives the detail
        // maps, is used unchanged.
        const double required = std::max(size.x / paperWidth, size.y / paperHeight);
        if (scale <= 0) {
            scale = kCreatorLargestScale;
            for (int candidate : kCreatorScales)
                if (candidate > required) {
                    scale = candidate;
                    break;
                }
        }
        // Map length divided by the scale is the length on paper, which is then turned back into
        // layout units: 30 m at 1:200 are 0.15 m, and with 515 units on 0.182 m that makes about
        // 425.
        width = size.x * usableWidth / (paperWidth * scale);
        height = size.y * usableHeight / (paperHeight * scale);
    } else {
        const double w = pixels.width();
        const double h = pixels.height();
        // The direction with the larger ratio sets the size. A 1000 by 500 picture in 515 by 622
        // has ratios of 1.94 and 0.80, so it becomes 515 wide and 257.5 high.
        if (h / usableHeight < w / usableWidth) {
            width = usableWidth;
            height = usableWidth * h / w;
        } else {
            height = usableHeight;
            width = usableHeight * w / h;
        }
    }

    QTextImageFormat format;
    format.setName(name);
    format.setWidth(width);
    format.setHeight(height);
    QTextFrameFormat frameFormat;
    frameFormat.setBorder(border ? 1 : 0);
    frameFormat.setMargin(0);
    frameFormat.setPadding(0);
    frameFormat.setWidth(QTextLength(QTextLength::FixedLength, width));
    frameFormat.setPosition(QTextFrameFormat::InFlow);
    // Centres the frame on the page; the root margin is subtracted because the frame already
    // starts behind it. A width of 425 on a page of 595 gives 85 - 40 = 45.
    frameFormat.setLeftMargin((page.width() - width) / 2 - root.leftMargin());
    QTextFrame* frame = cursor.insertFrame(frameFormat);
    cursor.insertImage(format);
    // Steps out of the picture's frame, so the scale line comes below it.
    cursor = frame->parentFrame()->lastCursorPosition();

    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    cursor.insertBlock(right);
    if (scaled) {
        QTextCharFormat font;
        font.setFont(QFont("Arial", static_cast<int>(12 * _fontScale), QFont::Bold, true));
        cursor.insertText(creatorText("Scale") + " " + QString("1:%1").arg(scale), font);
    }
    // The first block ends the right alignment, the second leaves an empty line behind the
    // picture.
    cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
}

// Expects the description to be set already, since it becomes the caption. One caption and figure
// number cover all the area's pictures.
void Creator::insertArea(QTextCursor& cursor, Area& area)
{
    insertFigureText(cursor, QString::fromStdWString(area.description()));
    for (ImageElement* picture : area.images())
        if (picture)
            insertImage(cursor, *picture, true, true, true);
}

// Writes nothing for an empty list, not even the caption, so no table number is used up.
void Creator::insertTargetsTable(QTextCursor& cursor, const std::list<TargetElement*>& targets)
{
    if (targets.empty())
        return;
    QTextCharFormat caption;
    caption.setFont(QFont("Arial", static_cast<int>(12 * _fontScale), QFont::Bold, true));
    QTextCharFormat body;
    body.setFont(QFont("Arial", static_cast<int>(12 * _fontScale), QFont::Normal, false));

    cursor.insertBlock(creatorTableCaptionParagraph());
    cursor.insertText(creatorText("Table") + " " + QString("%1.%2").arg(_chapterNumber).arg(++_tableNumber) + " " +
                          creatorText("Targets key"),
                      caption);
    _textDocument->addResource(kCreatorTableResourceType, QUrl(QString("tableTarget%1").arg(++creatorTargetTables)),
                               QVariant(0));

    const QString unit = creatorUnitLabel(creatorDepthUnit());
    const Distance depthUnit = creatorDepthUnit();
    QTextTable* table = cursor.insertTable(static_cast<int>(targets.size()) + 1, 6, creatorTableFormat());
    // Breaks the line inside the paragraph, so each header cell remains a single block.
    const QChar lineBreak = QChar::LineSeparator;
    const QString header[] = {creatorText("Name"),
                              creatorText("Color"),
                              creatorText("Min") + lineBreak + creatorText("depth") + lineBreak + unit,
                              creatorText("Max") + lineBreak + creatorText("depth") + lineBreak + unit,
                              creatorText("Medium") + lineBreak + creatorText("depth") + lineBreak + unit,
                              creatorText("Notes")};
    for (int column = 0; column < 6; ++column)
        table->cellAt(0, column).firstCursorPosition().insertText(header[column], caption);
    int row = 1;
    // Rows were counted from the list size, so a skipped null entry leaves a blank row at the end
    // rather than a gap.
    for (const TargetElement* target : targets) {
        if (!target)
            continue;
        table->cellAt(row, 0).firstCursorPosition().insertText(QString::fromStdWString(target->name()), body);
        QTextCursor swatch = table->cellAt(row, 1).firstCursorPosition();
        creatorInsertSwatch(swatch, target->color(), body);
        // A target without markers has no depths to show.
        if (target->hasDepths()) {
            table->cellAt(row, 2).firstCursorPosition().insertText(creatorInUnit(target->minDepth(), depthUnit), body);
            table->cellAt(row, 3).firstCursorPosition().insertText(creatorInUnit(target->maxDepth(), depthUnit), body);
            table->cellAt(row, 4).firstCursorPosition().insertText(creatorInUnit(target->mediumDepth(), depthUnit),
                                                                   body);
        }
        table->cellAt(row, 5).firstCursorPosition().insertText(QString::fromStdWString(target->comment()), body);
        ++row;
    }
    // Leaves the table, so that later text does not go into a cell.
    cursor = table->parentFrame()->lastCursorPosition();
}

void Creator::insertMarkersTable(QTextCursor& cursor, TargetElement& target, bool projected)
{
    const std::list<Marker*>& markers = target.markers();
    if (markers.empty())
        return;
    QTextCharFormat caption;
    caption.setFont(QFont("Arial", static_cast<int>(12 * _fontScale), QFont::Bold, true));
    QTextCharFormat body;
    body.setFont(QFont("Arial", static_cast<int>(12 * _fontScale), QFont::Normal, false));

    cursor.insertBlock(creatorTableCaptionParagraph());
    cursor.insertText(creatorText("Table") + " " + QString("%1.%2").arg(_chapterNumber).arg(++_tableNumber) + " " +
                          creatorText("Target") + " " + QString::fromStdWString(target.name()) + " ",
                      caption);
    creatorInsertSwatch(cursor, target.color(), caption);
    _textDocument->addResource(kCreatorTableResourceType,
                               QUrl(QString("tableMarkers%1").arg(++creatorMarkerTables)), QVariant(0));

    const Distance distanceUnit = creatorDistanceUnit();
    const Distance depthUnit = creatorDepthUnit();
    // Projected coordinates are shown as stored, in metres; otherwise they are converted to the
    // user's distance unit. Depths follow the depth unit in both cases.
    const QString coordinateUnit = projected ? QString("[m]") : creatorUnitLabel(distanceUnit);
    QTextTable* table = cursor.insertTable(static_cast<int>(markers.size()) + 1, 4, creatorTableFormat());
    const QString header[] = {"Marker", "X " + coordinateUnit, "Y " + coordinateUnit,
                              creatorText("Depth") + " " + creatorUnitLabel(depthUnit)};
    for (int column = 0; column < 4; ++column)
        table->cellAt(0, column).firstCursorPosition().insertText(header[column], caption);
    int row = 1;
    for (const Marker* marker : markers) {
        if (!marker)
            continue;
        const QString x = projected ? QString::number(marker->x(), 'f', 2) : creatorInUnit(marker->x(), distanceUnit);
        const QString y = projected ? QString::number(marker->y(), 'f', 2) : creatorInUnit(marker->y(), distanceUnit);
        // Markers are numbered by row from 1, not by an identifier of their own.
        table->cellAt(row, 0).firstCursorPosition().insertText(QString::number(row), body);
        table->cellAt(row, 1).firstCursorPosition().insertText(x, body);
        table->cellAt(row, 2).firstCursorPosition().insertText(y, body);
        table->cellAt(row, 3).firstCursorPosition().insertText(creatorInUnit(marker->depth(), depthUnit), body);
        ++row;
    }
    cursor = table->parentFrame()->lastCursorPosition();
}

// The names must match the resources that insertHeader() and build() register.
bool Creator::saveToHtml(const QString& folder, const QString& fileName)
{
    return saveReportHtml(*_textDocument, {"logo.png", "systemImage.png"}, folder, fileName);
}

}  // namespace Report
}  // namespace CoreRT
