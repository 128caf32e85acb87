/*
 * Builds the whole window in the constructor: a fixed palette, a framed row with spinner and text,
 * then the splash window flags. The animation is started there too and advances through timers, so
 * it turns only while the GUI thread processes events.
 */
#include "WaitDialog.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMovie>

namespace Scandor {

namespace {

// Sets the same light colours for all three colour groups, so the window looks alike whether or
// not it is active and whatever the desktop theme says about these roles. Only the text roles
// differ: grey instead of black when disabled.
QPalette waitDialogPalette()
{
    const QColor white(255, 255, 255);
    const QColor black(0, 0, 0);
    const QColor grey(127, 127, 127);
    QPalette palette;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = group == QPalette::Disabled;
        for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button, QPalette::Light,
                                         QPalette::Midlight, QPalette::BrightText, QPalette::AlternateBase})
            palette.setColor(group, role, white);
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(group, role, disabled ? grey : black);
        palette.setColor(group, QPalette::Shadow, black);
        palette.setColor(group, QPalette::Dark, grey);
        palette.setColor(group, QPalette::Mid, QColor(170, 170, 170));
        palette.setColor(group, QPalette::ToolTipBase, QColor(255, 255, 220));
        palette.setColor(group, QPalette::ToolTipText, black);
    }
    return palette;
}

}  // namespace

WaitDialog::WaitDialog(QWidget* parent)
    : QDialog(parent, Qt::WindowFlags())
{
    setObjectName(QStringLiteral("WaitDialog"));
    setWindowTitle(tr("Please Wait"));
    // Set here so that a plain show() already blocks input to the program's other windows, before
    // exec() is run.
    setWindowModality(Qt::ApplicationModal);
    resize(169, 51);
    // The start size is also the lower limit; the layout may ask for more when the text is long.
    setMinimumSize(169, 51);
    QFont font;
    font.setPointSize(12);
    setFont(font);
    setPalette(waitDialogPalette());

    auto* horizontalLayout = new QHBoxLayout(this);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::Box);
    frame->setFrameShadow(QFrame::Plain);
    horizontalLayout->addWidget(frame);
    auto* horizontalLayout_2 = new QHBoxLayout(frame);
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    labelProgress = new QLabel(frame);
    labelProgress->setObjectName(QStringLiteral("labelProgress"));
    labelProgress->setFixedSize(31, 31);
    // Each picture is stretched to the label's 31 x 31 field, whatever its own size.
    labelProgress->setScaledContents(true);
    labelProgress->setPixmap(QPixmap(QStringLiteral(":/Icons/ajax-loader.gif")));
    horizontalLayout_2->addWidget(labelProgress);
    labelMessage = new QLabel(frame);
    labelMessage->setObjectName(QStringLiteral("labelMessage"));
    QFont messageFont;
    messageFont.setPointSize(14);
    labelMessage->setFont(messageFont);
    labelMessage->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Preferred);
    horizontalLayout_2->addWidget(labelMessage, 0, Qt::AlignHCenter);

    // This call replaces the complete set of flags. Changing them on a visible window would hide
    // it, so it belongs here, before the first show.
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // The label does not take ownership of a movie, so the dialog is made its parent and deletes
    // it. setMovie() then replaces the still picture set above.
    spinner = new QMovie(QStringLiteral(":/Icons/ajax-loader.gif"), QByteArray(), this);
    labelProgress->setMovie(spinner);
    spinner->start();
}

void WaitDialog::setMessage(const QString& text) { labelMessage->setText(text); }

}  // namespace Scandor
