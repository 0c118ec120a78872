#pragma once

#include "fontviewer/sheetcontent.h"
#include "ui_tform1.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class FallbackHighlighter;
class QPrintDialog;
class TAboutBox;
class TListForm;

// The font viewer: the installed faces in a list, an editable sample text in
// the selected face, and the way to the sample sheet and the all-fonts sheet.
class TForm1 : public QWidget, private Ui::TForm1
{
    Q_OBJECT

public:
    TForm1();
    ~TForm1() override;

    // Fills the list from the platform's faces.
    void FormCreate(); // creation: the installed faces
    // Fills the list from `names` (the platform's face names, in its order).
    void LoadFontList(const QStringList &names); // the list, the count, the first face
    void setListForm(TListForm *listForm) { m_listForm = listForm; }

    // What the all-fonts sheet shows: the list, the sample, the size and the window's face.
    SheetContent sheetContent() const;
    // What the sample sheet reads.
    QStringList memoDisplayLines() const;
    int sizePosition() const;
    QString sizeText() const;
    QStringList fontEntries() const;
    // The selected entry, or an empty name when nothing is selected.
    QString selectedFace() const;

    // Handlers
    void FormShow();           // each showing: the first face selected
    void ListBox1Click();      // a face chosen: the sample in it
    void Edit1Change();        // size text changed: the sample at that size
    void CheckBox2Click();     // 「太字」 or 「斜体」 clicked (both boxes)
    void UpdatePreviewStyle(); // the sample bold and italic as the boxes say
    void SpeedButton3Click();  // 「全フォント表示」: the all-fonts sheet
    void BitBtn2Click();       // 「選択フォント印刷」 (SpeedButton2): the sample sheet
    void Menu1Click();         // 「終了 (&X)」: closes the viewer
    void A1Click();            // 「全フォント表示 (&A)」: as SpeedButton3
    void S1Click();            // 「選択フォント印刷(&S)」: as SpeedButton2
    void N1Click();            // 「バージョン情報 (&A)」: a version box of its own

    // The dialog that confirms the printer before a sample sheet.
    QPrintDialog *PrSetup(); // made at first use

protected:
    void showEvent(QShowEvent *event) override;

private:
    void prepareTopBar();
    void preparePanes();
    void connectMenus();

    FallbackHighlighter *m_fallback = nullptr;
    QPrintDialog *m_prSetup = nullptr; // PrSetup, the sample sheet's print dialog
    TListForm *m_listForm = nullptr;
    // The version boxes made by N1Click and not yet closed; they go with the viewer.
    QList<QPointer<TAboutBox>> m_versionBoxes;
};

extern TForm1 *Form1;
