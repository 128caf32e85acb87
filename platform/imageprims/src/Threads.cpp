/*
 * Passes OpenCV's processor count and thread setting through, refusing thread counts below one.
 */
#include <ImagePrims/Threads.h>

#include <opencv2/core.hpp>

namespace ImagePrims {

int getNumCores() { return cv::getNumberOfCPUs(); }

Status setNumThreads(int n)
{
    if (n < 1)
        return StsBadArg;
    cv::setNumThreads(n);
    return StsOk;
}

int getNumThreads() { return cv::getNumThreads(); }

}  // namespace ImagePrims
