// 7310FX: the field program of the ground-penetrating radar.
#include "ProgramMain.h"

#include <LayerPort/LayerPort.h>

int main(int argc, char** argv)
{
    const int result = Scandor::programMain(argc, argv);
    // The coordinate systems go while PROJ's own state is still there.
    LayerPort::shutdown();
    return result;
}
