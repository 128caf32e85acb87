#pragma once
// The report texts and pictures that depend on the edition (Edition.h),
// recognised anew at every call, and the disclaimer, the same in all:
//
//   maker's own   "QRN ARCADA" texts, logo ":/Icons/LogoQRN.bmp", system
//                 picture ":/Icons/Scandor2w.png", company left alone
//   Pellmar       "Pellmar® 7310FX" texts, the Pellmar logo and radar
//                 picture, company "Pellmar Electronics"
//   Corvane       "Corvane KX900" texts, ":/Corvane/Corvane.png", system
//                 picture ":/Icons/Scandor2w.png", company "Corvane"
//   any other     empty texts, no logo, no system picture, company alone
//
// The texts are translated in the context "Scandor::Disclaimer"; names of
// firms and picture paths are used as they stand.

#include <QObject>
#include <QString>

namespace Scandor {

// The translation context of the report texts; declares nothing else.
class Disclaimer : public QObject {
    Q_OBJECT
};

QString editionTitle();
QString editionSystemName();
QString editionSynopsis();
QString disclaimerText();
// The firm's name for the company field; empty: leave the field alone.
QString editionCompanyName();
// Resource paths; empty when the edition has none.
QString editionDefaultLogo();
QString editionSystemPicture();

}  // namespace Scandor
