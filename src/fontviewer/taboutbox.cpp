#include "fontviewer/taboutbox.h"

#include "faces/japanesefaces.h"
#include "fontviewer/viewerglyphs.h"
#include "ui_taboutbox.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

QPointer<TAboutBox> AboutBox;

TAboutBox::TAboutBox(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      ui(std::make_unique<Ui::TAboutBox>())
{
    QFont font(installedFace(kWindowFace));
    font.setPixelSize(12);
    setFont(font);
    ui->setupUi(this);
    // The captions size their labels, in whatever face stands in for the window face.
    for (QLabel *label : {ui->ProductName, ui->Version})
        label->adjustSize();
    ui->ProgramIcon->setPixmap(viewerPicture());
    connect(ui->OKButton, &QPushButton::clicked, this, &TAboutBox::OKButtonClick);
    // Released on every closing, by the OK button, Escape or the title bar.
    setAttribute(Qt::WA_DeleteOnClose);

    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

TAboutBox::~TAboutBox() = default;

void TAboutBox::OKButtonClick()
{
    close();
}
