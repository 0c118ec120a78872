#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>

class QProgressBar;
namespace Ui {
class TProgForm;
}

// "Please wait" while the all-fonts sheet is built; each build makes one.
class TProgForm : public QWidget
{
    Q_OBJECT

public:
    explicit TProgForm(QWidget *parent = nullptr);
    ~TProgForm() override;

    // Shows the window and returns once it is on screen and painted, or after a
    // deadline where no exposure comes. Meanwhile only window-system events other
    // than input, and posted events, are handled: input, timers and sockets wait
    // until the caller returns to its loop.
    void showPainted();

    QProgressBar *ProgressBar1 = nullptr; // the form's, for the build to step

private:
    std::unique_ptr<Ui::TProgForm> ui;
};

// The progress window made at start-up; each build of the sheet makes its own.
extern QPointer<TProgForm> ProgForm;
