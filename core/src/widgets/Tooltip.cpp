/*
 * A box with one or more lines of text, attached by one of its corners to a point on the screen.
 * The position, the alignment and the text determine boundingRect(), and paint() draws from that
 * same rectangle, so the two cannot disagree. The display timer starts in the constructor and runs
 * longer for more lines.
 */
#include <CoreRT/Tooltip.h>

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <cmath>

namespace CoreRT {

namespace {

// Measuring and painting both take the font from here; different fonts would make the text miss
// its box.
QFont tooltipFont() { return QFont(QStringLiteral("Calibri"), 12); }

// The longest line by number of characters; the first one on ties.
QString longestLine(const QStringList& lines)
{
    QString longest;
    for (const QString& line : lines)
        if (line.length() > longest.length())
            longest = line;
    return longest;
}

}  // namespace

Tooltip::Tooltip(const QString& text) : _text(text), _lines(text.split(QLatin1Char('\n')))
{
    setFlag(ItemIsMovable, false);
    setFlag(ItemIsSelectable, false);
    setFlag(ItemIsFocusable, false);
    setAcceptHoverEvents(false);
    // Even an empty text splits into one line, so the count is at least 1.
    timer()->setInterval(displayMsPerLine * int(_lines.size()));
    timer()->start();
}

void Tooltip::setScreenCoordinates(const glm::ivec2& coordinates)
{
    // The box is computed from these coordinates, so the scene must be told before they change.
    prepareGeometryChange();
    _screen = coordinates;
}

void Tooltip::setAlignment(bool left, bool top)
{
    prepareGeometryChange();
    // The flags name the box edge that lies on the point: with left set, the box extends to the
    // right of it, and with top set, downwards.
    _alignLeft = left;
    _alignTop = top;
}

void Tooltip::alignTop() { setAlignment(_alignLeft, true); }

void Tooltip::alignBottom() { setAlignment(_alignLeft, false); }

void Tooltip::alignLeft() { setAlignment(true, _alignTop); }

void Tooltip::alignRight() { setAlignment(false, _alignTop); }

void Tooltip::setVisible(bool visible)
{
    // Only the flag read by paint() changes; the item keeps its place and its bounding rectangle.
    _visible = visible;
    update();
}

QRectF Tooltip::boundingRect() const
{
    const QFontMetricsF metrics(tooltipFont());
    // Leaves 8 pixels on either side of the text and 4 above and below. Two lines of height 15
    // give a box 38 high; aligned to the bottom at y = 100, its top is at 62.
    const double width = metrics.horizontalAdvance(longestLine(_lines)) + 16.0;
    const double height = _lines.size() * metrics.height() + 8.0;
    const double left = _alignLeft ? _screen.x : _screen.x - width;
    const double top = _alignTop ? _screen.y : _screen.y - height;
    return QRectF(left, top, width, height);
}

void Tooltip::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (!_visible)
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF box = boundingRect();

    // The red dot on the anchor corner; the box covers a quarter of it.
    const QPointF anchor(_alignLeft ? box.left() : box.right(), _alignTop ? box.top() : box.bottom());
    painter->setPen(Qt::red);
    painter->setBrush(Qt::red);
    // Drawn before the box, which is what lets the box cover part of it.
    painter->drawEllipse(anchor, 4.0, 4.0);
    painter->setBrush(Qt::NoBrush);

    QLinearGradient gradient(box.bottomLeft(), box.topLeft());
    gradient.setColorAt(0.0, QColor(228, 229, 240));
    gradient.setColorAt(1.0, Qt::white);
    painter->setPen(Qt::black);
    painter->setBrush(gradient);
    painter->drawRoundedRect(box, 2.0, 2.0);

    const QFont font = tooltipFont();
    const QFontMetricsF metrics(font);
    const double lineHeight = metrics.height();
    // One x for the whole text: the longest line is centred and the others start flush with it.
    const double x = box.center().x() - metrics.horizontalAdvance(longestLine(_lines)) / 2.0;
    // Half the text block's height, so the lines spread evenly around the box's centre. The 0.75
    // below moves from a line's top to its baseline: two lines of height 15 get baselines 3.75
    // above and 11.25 below the centre.
    const double half = std::trunc(_lines.size() * lineHeight / 2.0);
    QPainterPath path;
    for (int l = 0; l < _lines.size(); ++l)
        path.addText(QPointF(x, box.center().y() - half + l * lineHeight + 0.75 * lineHeight), font, _lines.at(l));
    painter->strokePath(path, QPen(Qt::darkGray));
}

}  // namespace CoreRT
