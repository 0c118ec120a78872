#pragma once

#include "fontviewer/sheetcontent.h"
#include "ui_tlistform.h"

#include <QPointer>
#include <QWidget>

class FarLinesRelease;
class QEventLoop;
class QPrintDialog;
class TProgForm;

// The all-fonts sheet: every face it is given with its name in red and the
// sample text in that face, rebuilt at every showing.
class TListForm : public QWidget, private Ui::TListForm
{
    Q_OBJECT

public:
    TListForm();
    ~TListForm() override;

    // Shows the sheet of `content` and returns once it is closed; other windows
    // take no input meanwhile.
    void showModal(const SheetContent &content);
    // What the next showing builds.
    void setContent(const SheetContent &content) { m_content = content; }
    // The progress window of the build running now, or last run, until it is released.
    TProgForm *progressWindow() const;

    // Handlers
    void FormShow();          // each showing: the size text, then the sheet built
    void BuildSheet();        // the sheet built anew, the progress window shown meanwhile
    void SpeedButton1Click(); // the printer button: the sheet printed
    void Print1Click();       // 「印刷 (&P)」: as SpeedButton1
    void Exit1Click();        // 「終了 (&X)」: closes the sheet
    void Help1Click();        // 「ヘルプ (&H)」: the help document at its contents

    QPrintDialog *PrSetD(); // the sheet's print dialog, made at first use

signals:
    // The help document is to be opened at its contents.
    void helpRequested();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    SheetContent m_content;
    QPointer<TProgForm> m_progress;
    QPrintDialog *m_prSetD = nullptr; // PrSetD
    QEventLoop *m_modalLoop = nullptr;
    FarLinesRelease *m_farLines = nullptr; // the sheet holds only the lines near its view
};

extern TListForm *ListForm;
