#pragma once
// Test helper: answers the next modal window from inside its own event loop.

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <utility>

namespace AppTest {

// Answers the next modal window shown after the call (its Show event is
// caught by an application event filter) once its own event loop runs: a
// zero timer bound to the window, so a dialog answered and closing can never
// take the next answer, and an answer never lands before exec() waits.
class NextModalAnswer : public QObject {
public:
    explicit NextModalAnswer(std::function<void(QWidget*)> answer)
        : QObject(qApp)
        , answer_(std::move(answer))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (!widget->isWindow() || !widget->isModal())
            return false;
        qApp->removeEventFilter(this);
        QTimer::singleShot(0, widget, [widget, answer = answer_]() { answer(widget); });
        deleteLater();
        return false;
    }

private:
    std::function<void(QWidget*)> answer_;
};

inline void onNextModal(const std::function<void(QWidget*)>& answer) { new NextModalAnswer(answer); }

}  // namespace AppTest
