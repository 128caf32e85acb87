#pragma once
// Lays a survey report document (made by Builder) out as a paginated
// rich-text document and prints it or saves it:
//
//   cover frame, 1 Disclaimer, 2 Survey synopsis (system picture and facts),
//   3 Survey planimetry (overview map at 1:K and the targets key),
//   4 Detailed survey planimetries (a sub-chapter per target with its map
//   and markers table), 5 Figures.
//
// Chapters count 1, 2, 3 ...; a chapter resets its figure and table numbers
// ("Figure 3.1", "Table 3.1"); sub-chapters count through the report. Every
// map or figure picture becomes the resource "image%1.png" (counting from 1
// through the report); the logo is "logo.png", the radar system's picture
// "systemImage.png". Fonts are "Arial": body 12, headings 16, cover 20 and
// 24 points when written, times 0.75 when printed (9, 12, 15, 18). Depths
// are shown in the locale's depth unit, plan coordinates in its distance
// unit (raw metres when the survey has a projection).
//
// A creator lays its report out once: every print or write appends a whole
// layout to the same text document, so use a fresh creator for each.
//
// print and write answer false when nothing (or not everything) reached the
// paper or the disk: no document, no survey, a printer that failed, a
// picture or the document that could not be written. GUI thread only.

#include <CoreRT/CoreExport.h>

#include <QSizeF>
#include <QString>

#include <list>

class QPrinter;
class QTextCursor;
class QTextDocument;

namespace CoreRT {
namespace Report {

class Area;
class Document;
class Header;
class ImageElement;
class TargetElement;

class CORE_EXPORT Creator {
public:
    // The document must outlive the creator; it is not owned. Only the
    // areas' descriptions are changed (to their figure captions).
    explicit Creator(Document* document);
    virtual ~Creator();
    Creator(const Creator&) = delete;
    Creator& operator=(const Creator&) = delete;

    // Full-page printing on the printer's paper size in points; a printer
    // in PDF mode with an output file writes that file.
    bool print(QPrinter* printer);
    // pageSize in points. A suffix "html" or "htm" (any case) saves HTML
    // with the pictures as PNG files beside it; any other suffix is handed
    // to QTextDocumentWriter as its format ("odt", "txt", ...).
    bool write(const QString& path, const QSizeF& pageSize);

    const QTextDocument& textDocument() const { return *_textDocument; }

private:
    bool build();
    bool saveToHtml(const QString& folder, const QString& fileName);
    void insertHeader(QTextCursor& cursor, Header& header);
    void insertNewChapter(QTextCursor& cursor, const QString& title, bool pageBreak);
    void insertNewSubChapter(QTextCursor& cursor, const QString& title, bool pageBreak);
    void insertHeading(QTextCursor& cursor, const QString& text, bool pageBreak);
    void insertNormalText(QTextCursor& cursor, const QString& text, bool bold);
    void insertFigureText(QTextCursor& cursor, const QString& caption);
    void insertImage(QTextCursor& cursor, ImageElement& picture, bool mirror, bool showScale, bool border);
    void insertArea(QTextCursor& cursor, Area& area);
    void insertTargetsTable(QTextCursor& cursor, const std::list<TargetElement*>& targets);
    void insertMarkersTable(QTextCursor& cursor, TargetElement& target, bool projected);

    Document* _document;
    QTextDocument* _textDocument;
    int _pictureCount = 0;
    int _chapterNumber = 0;
    int _subChapterNumber = 0;
    int _figureNumber = 0;
    int _tableNumber = 0;
    double _fontScale = 1.0;
};

}  // namespace Report
}  // namespace CoreRT
