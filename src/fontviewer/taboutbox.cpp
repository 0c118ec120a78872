#include "fontviewer/taboutbox.h"

#include "faces/japanesefaces.h"
#include "fontviewer/viewerglyphs.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

QPointer<TAboutBox> AboutBox;

TAboutBox::TAboutBox(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    QFont font(installedFace(kWindowFace));
    font.setPixelSize(12);
    setFont(font);
    setupUi(this);
    // The captions size their labels, in whatever face stands in for the window face.
    for (QLabel *label : {ProductName, Version})
        label->adjustSize();
    ProgramIcon->setPixmap(viewerPicture());
    connect(OKButton, &QPushButton::clicked, this, &TAboutBox::OKButtonClick);
    // Released on every closing, by the OK button, Escape or the title bar.
    setAttribute(Qt::WA_DeleteOnClose);

    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void TAboutBox::OKButtonClick()
{
    // Deletion hangs on the close event, so merely hiding the box would keep it alive.
    close();
}
