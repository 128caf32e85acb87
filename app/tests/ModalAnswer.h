#pragma once
// Test helper: answers the next modal widget that `answer` accepts, polled
// from the event loop (a modal dialog runs its own), while the caller runs.

#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <utility>

namespace AppTest {

class ModalAnswer {
public:
    explicit ModalAnswer(std::function<bool(QWidget*)> answer, int intervalMs = 10) : _answer(std::move(answer))
    {
        _timer.setInterval(intervalMs);
        QObject::connect(&_timer, &QTimer::timeout, [this] {
            if (answered)
                return;
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible())
                return;
            // A message box by its title and text, any other by its class.
            if (auto* box = qobject_cast<QMessageBox*>(modal))
                seen = box->windowTitle() + QLatin1Char('|') + box->text();
            else
                seen = QString::fromLatin1(modal->metaObject()->className());
            if (_answer(modal))
                answered = true;
        });
        _timer.start();
    }
    bool answered = false;
    // The last modal widget looked at.
    QString seen;

private:
    std::function<bool(QWidget*)> _answer;
    QTimer _timer;
};

}  // namespace AppTest
