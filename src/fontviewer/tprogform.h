#pragma once

#include "ui_tprogform.h"

#include <QPointer>
#include <QWidget>

// "Please wait" while the all-fonts sheet is built; each build makes one.
class TProgForm : public QWidget, private Ui::TProgForm
{
    Q_OBJECT

public:
    explicit TProgForm(QWidget *parent = nullptr);

    // Shows the window and returns once it is on screen and painted, or after a
    // deadline where no exposure comes. Meanwhile only window-system events other
    // than input, and posted events, are handled: input, timers and sockets wait
    // until the caller returns to its loop.
    void showPainted();

    using Ui::TProgForm::ProgressBar1; // the build steps it
};

// The progress window made at start-up; each build of the sheet makes its own.
extern QPointer<TProgForm> ProgForm;
