/*
 * Builds a small fixed-size dialog in its constructor: a sunken panel with a picture and three
 * labels, and an OK button below it, placed by hand in pixels. The box deletes itself once closed,
 * so code that keeps a pointer to one holds it in a QPointer, which then reads null.
 */
#include "fontviewer/taboutbox.h"

#include "faces/japanesefaces.h"
#include "fontviewer/viewerglyphs.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

QPointer<TAboutBox> AboutBox;

TAboutBox::TAboutBox(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("バージョン情報"));
    QFont font(installedFace(kWindowFace));
    // A size in pixels keeps the text in step with the pixel positions below, whatever the
    // screen's resolution.
    font.setPixelSize(12);
    setFont(font);
    setFixedSize(224, 178);
    // Released on every closing, by the OK button, Escape or the title bar.
    setAttribute(Qt::WA_DeleteOnClose);

    auto *panel = new QFrame(this);
    panel->setGeometry(8, 8, 209, 121);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(2);

    ProgramIcon = new QLabel(panel);
    ProgramIcon->setGeometry(24, 16, 41, 41);
    ProgramIcon->setScaledContents(true);
    ProgramIcon->setPixmap(viewerPicture());
    ProductName = new QLabel(QStringLiteral("フォントビューワ"), panel);
    ProductName->move(88, 16);
    Version = new QLabel(QStringLiteral("Version 1.02"), panel);
    Version->move(88, 40);
    Copyright = new QLabel(QStringLiteral("Copyright © Pupix2 の作者"), panel);
    Copyright->setObjectName(QStringLiteral("Copyright"));
    Copyright->setGeometry(8, 80, 185, 16);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(71, 140, 75, 25);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &TAboutBox::OKButtonClick);

    // On a 1920 by 1080 screen at the origin the centre is (959, 539) and the box's own is (111,
    // 88), so the corner goes to (848, 451).
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void TAboutBox::OKButtonClick()
{
    // Deletion hangs on the close event, so merely hiding the box would keep it alive.
    close();
}
