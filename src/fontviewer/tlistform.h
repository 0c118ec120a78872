#pragma once

#include <QWidget>

class QAction;
class QEventLoop;
class QFrame;
class QLabel;
class QMenuBar;
class QPrintDialog;
class QPlainTextEdit;
class QToolButton;
class TForm1;

// The all-fonts sheet: every face of the viewer's list with its name in red
// and the sample text in that face, rebuilt at every showing.
class TListForm : public QWidget
{
    Q_OBJECT

public:
    explicit TListForm(TForm1 *viewer);
    ~TListForm() override;

    // Shows the sheet and returns once it is closed; other windows take no input meanwhile.
    void showModal();

    void FormShow();
    void BuildSheet();
    void SpeedButton1Click();
    void Print1Click();
    void Exit1Click();
    void Help1Click();

    QPrintDialog *PrSetD();

signals:
    // The help document is to be opened at its contents.
    void helpRequested();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void createControls();
    void createMenus();

    TForm1 *const m_viewer;
    QFrame *Panel1 = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QPlainTextEdit *RichEdit1 = nullptr;
    QMenuBar *MainMenu1 = nullptr;
    QAction *Exit1 = nullptr;
    QAction *Print1 = nullptr;
    QAction *Help1 = nullptr;
    QPrintDialog *m_prSetD = nullptr;
    QEventLoop *m_modalLoop = nullptr;
};

extern TListForm *ListForm;
