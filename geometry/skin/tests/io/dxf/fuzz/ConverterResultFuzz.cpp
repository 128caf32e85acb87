// The CAD converter's result file, of any content: a stand-in converter
// leaves the input as the result of a CAD import, which the skin then loads
// as the converter's model. Whatever it holds, the import ends in true or
// false with the host told why; nothing crashes or leaks.
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNSkinReader.h>
#include <TestSupport/TempFolder.h>

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

const TestSupport::TempFolder& folder()
{
    static const TestSupport::TempFolder folder("skin-converter-fuzz");
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The converter copies the CAD file, which is the input, to its result.
    const std::string program = folder().file("QRNAcisReader.exe");
    std::ofstream(program) << "#!/bin/sh\nexec /bin/cp \"$1\" \"${1%.*}.skin\"\n";
    ::chmod(program.c_str(), 0755);
    ::setenv("TESSARO_MS_EXE", folder().path().c_str(), 1);
    QRNSkin::setMessageCB([](const char*, QRNSkin::MessageType) { return false; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string cad = folder().file("model.CATPart");
    std::ofstream(cad, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                  static_cast<std::streamsize>(size));
    // A result of an earlier input would be taken for this run's.
    std::remove(folder().file("model.skin").c_str());
    QRNSkin skin;
    QRNSkinReader(&skin).loadCATIAModel(cad.c_str());
    return 0;
}
