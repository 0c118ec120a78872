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

// The box last made; it may already be released.
extern QPointer<TAboutBox> AboutBox;
