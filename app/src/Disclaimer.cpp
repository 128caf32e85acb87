#include "Disclaimer.h"

#include "Edition.h"

namespace Scandor {

namespace {

struct DisclaimerEditionTexts {
    const char* title;
    const char* systemName;
    const char* synopsis;
    const char* company;
    const char* logo;
    const char* systemPicture;
};

// Literals marked for the translation tools; tr() looks them up at use.
const DisclaimerEditionTexts kDisclaimerMaker = {
    QT_TRANSLATE_NOOP("Scandor::Disclaimer",
                      "Utilities detection with the\nQRN ARCADA\n Ground Penetrating Radar"),
    QT_TRANSLATE_NOOP("Scandor::Disclaimer", "QRN Arcada Ground Penetrating Radar"),
    QT_TRANSLATE_NOOP(
        "Scandor::Disclaimer",
        "The survey reported in this document has been performed with the QRN Arcada Ground Penetrating Radar.\n"
        "A Ground Penetrating Radar (GPR) is a Non-Destructive Technology (NDT) that through the emission of "
        "electromagnetic waves permits to investigate the presence of objects in the underground.\n"
        "Arcada is GPR equipped with a dual-frequency ground-coupled antenna; the high frequency antenna is for the "
        "accurate detection of shallow objects, the low frequency antenna is for the detection of deeper objects.\n"
        "Arcada acquires, processes and stores data collected during the survey and presents on the screen of the "
        "data logger (laptop) the collected data as sections of the scanned areas. The operator interprets the "
        "displayed radar-grams and proceeds with the marking of the relevant features (targets). Through the measure "
        "of the time needed to the EM wave to be reflected by objects and received by the radar, it is possible to "
        "evaluate the depth of the detected targets.\n"
        "Arcada can interface with GPS for geographical positioning of the identified targets."),
    "",
    ":/Icons/LogoQRN.bmp",
    ":/Icons/Scandor2w.png"};

const DisclaimerEditionTexts kDisclaimerPellmar = {
    QT_TRANSLATE_NOOP("Scandor::Disclaimer",
                      "Utilities detection with the\nPellmar\u00ae 7310FX\n Ground Penetrating Radar"),
    QT_TRANSLATE_NOOP("Scandor::Disclaimer", "Pellmar\u00ae 7310FX"),
    QT_TRANSLATE_NOOP(
        "Scandor::Disclaimer",
        "The survey reported in this document has been performed with the Pellmar\u00ae 7310FX Ground Penetrating "
        "Radar.\n"
        "A Ground Penetrating Radar (GPR) is a Non-Destructive Technology (NDT) that through the emission of "
        "electromagnetic waves permits to investigate the presence of objects in the underground.\n"
        "7310FX is GPR equipped with a dual-frequency ground-coupled antenna; the high frequency antenna is for the "
        "accurate detection of shallow objects, the low frequency antenna is for the detection of deeper objects.\n"
        "7310FX acquires, processes and stores data collected during the survey and presents on the screen of the "
        "data logger (laptop) the collected data as sections of the scanned areas. The operator interprets the "
        "displayed scans and proceeds with the marking of the relevant targets. Through the measure of the time "
        "needed to the EM wave to be reflected by objects and received by the radar, it is possible to evaluate the "
        "depth of the detected targets.\n"
        "7310FX can interface with GPS for geographical positioning of the identified targets."),
    "Pellmar Electronics",
    ":/Pellmar/PELLMAR ELECTRONICS, 2015.png",
    ":/Pellmar/7210FX Render.png"};

const DisclaimerEditionTexts kDisclaimerCorvane = {
    QT_TRANSLATE_NOOP("Scandor::Disclaimer",
                      "Utilities detection with the\nCorvane KX900\n Ground Penetrating Radar"),
    QT_TRANSLATE_NOOP("Scandor::Disclaimer", "Corvane KX900 Ground Penetrating Radar"),
    QT_TRANSLATE_NOOP(
        "Scandor::Disclaimer",
        "The survey reported in this document has been performed with the Corvane KX900 Ground Penetrating Radar.\n"
        "A Ground Penetrating Radar (GPR) is a Non-Destructive Technology (NDT) that through the emission of "
        "electromagnetic waves permits to investigate the presence of objects in the underground.\n"
        "KX900 is GPR equipped with a dual-frequency ground-coupled antenna; the high frequency antenna is for the "
        "accurate detection of shallow objects, the low frequency antenna is for the detection of deeper objects.\n"
        "KX900 acquires, processes and stores data collected during the survey and presents on the screen of the "
        "data logger (laptop) the collected data as sections of the scanned areas. The operator interprets the "
        "displayed radar-grams and proceeds with the marking of the relevant features (targets). Through the measure "
        "of the time needed to the EM wave to be reflected by objects and received by the radar, it is possible to "
        "evaluate the depth of the detected targets.\n"
        "KX900 can interface with GPS for geographical positioning of the identified targets."),
    "Corvane",
    ":/Corvane/Corvane.png",
    ":/Icons/Scandor2w.png"};

const DisclaimerEditionTexts* disclaimerEditionTexts()
{
    switch (currentEdition()) {
    case Edition::Maker:
        return &kDisclaimerMaker;
    case Edition::Pellmar:
        return &kDisclaimerPellmar;
    case Edition::Corvane:
        return &kDisclaimerCorvane;
    case Edition::Unknown:
        break;
    }
    return nullptr;
}

QString disclaimerTranslated(const char* DisclaimerEditionTexts::*item)
{
    const DisclaimerEditionTexts* texts = disclaimerEditionTexts();
    return texts ? Disclaimer::tr(texts->*item) : QString();
}

QString disclaimerPlain(const char* DisclaimerEditionTexts::*item)
{
    const DisclaimerEditionTexts* texts = disclaimerEditionTexts();
    return texts ? QString::fromUtf8(texts->*item) : QString();
}

}  // namespace

QString editionTitle() { return disclaimerTranslated(&DisclaimerEditionTexts::title); }

QString editionSystemName() { return disclaimerTranslated(&DisclaimerEditionTexts::systemName); }

QString editionSynopsis() { return disclaimerTranslated(&DisclaimerEditionTexts::synopsis); }

QString disclaimerText()
{
    return Disclaimer::tr("Please note that not all buried pipes, cables and ducts can be detected and mapped in "
                          "consideration of their depth, location, material type, geology and proximity to other "
                          "utilities.\nEven an appropriate and professionally executed survey may not be able to "
                          "achieve a 100% detection rate.");
}

QString editionCompanyName() { return disclaimerPlain(&DisclaimerEditionTexts::company); }

QString editionDefaultLogo() { return disclaimerPlain(&DisclaimerEditionTexts::logo); }

QString editionSystemPicture() { return disclaimerPlain(&DisclaimerEditionTexts::systemPicture); }

}  // namespace Scandor
