#pragma once

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class FallbackHighlighter;
class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPrintDialog;
class QSplitter;
class QToolButton;
class TAboutBox;
class TListForm;
class TUpDown;

// The font viewer: the installed faces in a list, an editable sample text in
// the selected face, and the way to the sample sheet and the all-fonts sheet.
class TForm1 : public QWidget
{
    Q_OBJECT

public:
    TForm1();
    ~TForm1() override;

    // Fills the list from the platform's faces.
    void FormCreate();
    // Fills the list from `names` (the platform's face names, in its order).
    void LoadFontList(const QStringList &names);
    void setListForm(TListForm *listForm) { m_listForm = listForm; }

    // What the sheets read.
    QStringList memoDisplayLines() const;
    int sizePosition() const;
    QString sizeText() const;
    QStringList fontEntries() const;
    // The selected entry, or an empty name when nothing is selected.
    QString selectedFace() const;

    // Handlers
    void FormShow();
    void ListBox1Click();
    void Edit1Change();
    void CheckBox2Click();
    void UpdatePreviewStyle();
    void SpeedButton3Click();
    void BitBtn2Click();
    void Menu1Click();
    void A1Click();
    void S1Click();
    void N1Click();

    // The dialog that confirms the printer before a sample sheet.
    QPrintDialog *PrSetup();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void createTopBar();
    void createPanes();
    void createMenus();

    QFrame *Panel1 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label2 = nullptr;
    QToolButton *SpeedButton3 = nullptr;
    QToolButton *SpeedButton2 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QCheckBox *CheckBox2 = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    TUpDown *UpDown1 = nullptr;
    QSplitter *Splitter1 = nullptr;
    QFrame *Panel2 = nullptr;
    QListWidget *ListBox1 = nullptr;
    QFrame *Panel3 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    FallbackHighlighter *m_fallback = nullptr;
    QMenuBar *MainMenu1 = nullptr;
    QAction *Menu1 = nullptr;
    QMenu *Print1 = nullptr;
    QAction *A1 = nullptr;
    QAction *S1 = nullptr;
    QMenu *Help1 = nullptr;
    QAction *N1 = nullptr;
    QPrintDialog *m_prSetup = nullptr;
    TListForm *m_listForm = nullptr;
    // The version boxes made by N1Click and not yet closed; they go with the viewer.
    QList<QPointer<TAboutBox>> m_versionBoxes;
};

extern TForm1 *Form1;
