#pragma once
// Fills a review window's map off the GUI thread: run() calls loadSwaths()
// and then sleeps 250 ms, so that the last count stays on screen a moment.
// The window is not owned and outlives the thread.

#include <QThread>

namespace Scandor {

class ReviewWindow;

class LoadingThread : public QThread {
public:
    LoadingThread(QObject* parent, ReviewWindow* reviewWindow);

protected:
    void run() override;

private:
    ReviewWindow* _reviewWindow;
};

}  // namespace Scandor
