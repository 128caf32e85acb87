// Exports that rewrite header records and reverse the traces.
#include <cstring>
#include <string>

#include "Guarded.h"
#include "HeaderSetters.h"
#include "SharedState.h"
#include "Text.h"
#include "TraceMath/TraceMath.h"

using namespace TraceMath;


extern "C" {

// Works on a local copy of the caller's record, so changes made to it by the steps don't reach the
// caller.
void SetHeader(const void* rec)
{
    guarded([&] {
        HeaderRecord copy;
        std::memcpy(&copy, rec, sizeof copy);
        SetHeaderSteps(copy);
    });
}

// The record goes both ways: it is copied in, given to the steps, and copied back only after they
// return. If they throw, the caller's record stays as it was.
void NewSetHeader(void* rec, const char* name, int32_t length)
{
    guarded([&] {
        HeaderRecord copy;
        std::memcpy(&copy, rec, sizeof copy);
        NewSetHeaderSteps(copy, NameArgument(name, length));
        std::memcpy(rec, &copy, sizeof copy);
    });
}

void SetXStart(const float* x, const char* name, int32_t length)
{
    guarded([&] { SetXStartSteps(*x, NameArgument(name, length)); });
}

void SetXCell(const float* x, const char* name, int32_t length)
{
    guarded([&] { SetXCellSteps(*x, NameArgument(name, length)); });
}

void SetPropVel(const float* v, const char* name, int32_t length)
{
    guarded([&] { SetPropVelSteps(*v, NameArgument(name, length)); });
}

// Takes no file name, unlike the setters above.
void Mirror()
{
    guarded([] { MirrorSteps(); });
}

}  // extern "C"
