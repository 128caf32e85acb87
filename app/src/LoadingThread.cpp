#include "LoadingThread.h"

#include "ReviewWindow.h"

#include <exception>
#include <iostream>

namespace Scandor {

LoadingThread::LoadingThread(QObject* parent, ReviewWindow* reviewWindow)
    : QThread(parent), _reviewWindow(reviewWindow)
{
}

void LoadingThread::run()
{
    try {
        if (_reviewWindow)
            _reviewWindow->loadSwaths();
    } catch (const std::exception& e) {
        std::cerr << "Loading the swaths failed: " << e.what() << std::endl;
    } catch (...) {
        std::cerr << "Loading the swaths failed" << std::endl;
    }
    QThread::msleep(250);
}

}  // namespace Scandor
