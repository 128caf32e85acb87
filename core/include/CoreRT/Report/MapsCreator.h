#pragma once
// Lays a data-analysis report document out as a paginated rich-text
// document: a cover, then a page per picture of every map (page header,
// picture scaled to the page, footer), and prints it or saves it. A creator
// lays its report out once: use a fresh one for each print or write.
#include <CoreRT/CoreExport.h>

#include <GlmBox/box3.h>

#include <QSizeF>
#include <QString>

class QPrinter;
class QTextCursor;
class QTextDocument;

namespace CoreRT {
namespace Report {

class Document;
class Header;
class ImageElement;
class Survey;

class CORE_EXPORT MapsCreator {
public:
    explicit MapsCreator(Document& document);
    virtual ~MapsCreator();
    MapsCreator(const MapsCreator&) = delete;
    MapsCreator& operator=(const MapsCreator&) = delete;

    void setDocument(Document& document) { _document = &document; }

    // Both answer false when nothing (or not everything) reached the paper
    // or the disk: no survey, a printer that failed, a picture or the
    // document that could not be written.
    bool print(QPrinter* printer);
    // ".html" and ".htm" (any case) save HTML with the pictures as PNG files
    // beside it; any other suffix goes to the rich-text writer as its format.
    bool write(const QString& path, const QSizeF& pageSize);

    const QTextDocument& textDocument() const { return *_textDocument; }

private:
    bool build();
    bool saveToHtml(const QString& folder, const QString& fileName);
    void insertCover(QTextCursor& cursor, Header& header);
    void insertHeader(QTextCursor& cursor, Header& header, Survey* survey, int swathId, int channelId,
                      const glm::box3& box, int part, int parts);
    void insertImage(QTextCursor& cursor, ImageElement* image, double maxWidth, double maxHeight, bool mirror,
                     bool fit, bool border);
    void insertFooter(QTextCursor& cursor, Header& header);

    Document* _document;
    QTextDocument* _textDocument;
    int _pictureCount = 0;
    double _fontScale = 1.0;
};

}  // namespace Report
}  // namespace CoreRT
