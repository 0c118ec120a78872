#pragma once

#include <QDialog>
#include <QPointer>

class QLabel;
class QPushButton;

// The font viewer's version box; each use makes one, released when closed.
class TAboutBox : public QDialog
{
    Q_OBJECT

public:
    explicit TAboutBox(QWidget *parent = nullptr);

    void OKButtonClick();

private:
    QLabel *ProgramIcon = nullptr;
    QLabel *ProductName = nullptr;
    QLabel *Version = nullptr;
    QLabel *Copyright = nullptr;
    QPushButton *OKButton = nullptr;
};

// The box the window set makes at start-up; it is never shown, as each use
// makes a box of its own.
extern QPointer<TAboutBox> AboutBox;
