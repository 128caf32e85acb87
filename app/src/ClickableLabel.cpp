/*
 * Replaces QLabel's own handling of a mouse press: accepts the event, then emits clicked().
 */
#include "ClickableLabel.h"

#include <QMouseEvent>

namespace Scandor {

ClickableLabel::ClickableLabel(const QString& text, QWidget* parent) : QLabel(parent)
{
    setText(text);
}

void ClickableLabel::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    emit clicked();
}

}  // namespace Scandor
