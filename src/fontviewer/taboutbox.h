#pragma once

#include "ui_taboutbox.h"

#include <QDialog>
#include <QPointer>

// The font viewer's version box; each use makes one, released when closed.
class TAboutBox : public QDialog, private Ui::TAboutBox
{
    Q_OBJECT

public:
    explicit TAboutBox(QWidget *parent = nullptr);

    void OKButtonClick();
};

// The box the window set makes at start-up; it is never shown, as each use
// makes a box of its own.
extern QPointer<TAboutBox> AboutBox;
