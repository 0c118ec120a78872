#pragma once

#include <QDialog>
#include <QPointer>
#include <memory>

namespace Ui {
class TAboutBox;
}

// The font viewer's version box; each use makes one, released when closed.
class TAboutBox : public QDialog
{
    Q_OBJECT

public:
    explicit TAboutBox(QWidget *parent = nullptr);
    ~TAboutBox() override;

    void OKButtonClick();

private:
    std::unique_ptr<Ui::TAboutBox> ui;
};

// The box the window set makes at start-up; it is never shown, as each use
// makes a box of its own.
extern QPointer<TAboutBox> AboutBox;
