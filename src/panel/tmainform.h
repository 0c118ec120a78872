#pragma once

#include "eye/eyepair.h"
#include "settings/panelsettings.h"
#include "settings/seenvalues.h"
#include "ui_tmainform.h"

#include <QColor>
#include <QWidget>
#include <functional>

class QAction;
class QColorDialog;
class QMenu;
class QSystemTrayIcon;
class EyeFrameLoop;
class HiddenWindowKeeper;
class PointerSource;
class TEyeWindow;
class THelpForm;

// The control panel and main window: the settings record and its controls, the
// menus and the tray icon. It gives the eye windows their shapes through the pair
// it is given, and the frame loop it owns (the frame tick, the blink timer) draws
// them with what the panel tells it; the windows only signal back. Its controls and
// menu bar are those of its form (tmainform.ui), by their designed names.
class TMainForm : public QWidget, private Ui::TMainForm
{
    Q_OBJECT

public:
    TMainForm();
    ~TMainForm() override;

    // Seeds the random generator, sets the defaults and applies the stored settings, which
    // start-up reads before the panel is made (the eyes are shown from them first); `seen` is
    // what that read found on file, which the saves compare with.
    void FormCreate(const PanelSettings &stored, SeenValues seen = {}); // creation
    // Saves the settings and hides both eye windows. Store errors propagate.
    void FormCloseQuery(); // close query: saves, hides the eyes
    // Hands over the eye windows, which take their shapes at once.
    void setEyeWindows(TEyeWindow *left, TEyeWindow *right);
    // Where the frame tick reads the pointer; set once at start-up.
    void setPointerSource(PointerSource *pointer);
    // Where the help document lies; set once at start-up.
    void setHelpFile(const QString &path) { m_helpFile = path; }
    // Where the extras menu gets the windows it shows: each call returns the one
    // window, made on the first. Set once at start-up; nothing is shown until then.
    using WindowSource = std::function<QWidget *()>;
    void setFontViewerWindow(WindowSource source) { m_fontViewer = std::move(source); }
    void setCalendarWindow(WindowSource source) { m_calendar = std::move(source); }
    // Saves the settings record and the control positions. Store errors propagate.
    void saveSettings();

    // Opens the help window at its contents; the font viewer's sheet asks for it too.
    void help1Click(); // popup menu 「ヘルプ ( &H )」

    // The values the close query would save.
    PanelSettings currentSettings() const;
    // What the store held of them when the panel last read or wrote it.
    const SeenValues &seenValues() const { return m_seen; }

    // Hiding keeps the panel's place, showing puts it back there.
    void setVisible(bool visible) override;

signals:
    // The close query has run (once): the program is to end.
    void closeAccepted();
    // Emitted before closeAccepted when the close query's save failed: the store's message and,
    // for a log line, the file and reason.
    void closeFailed(const QString &message, const QString &detail);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void prepareControls();
    void connectControls();
    void createMenus();
    void createTrayIcon();
    void createFrameLoop();

    // Handlers
    void FormShow();          // each showing: the stored states back on the controls
    void FormHide();          // each hiding: the tray icon comes up
    void ScrollBar1Change();  // width bar moved: both eyes, the linked height bar
    void ScrollBar2Change();  // height bar moved: both eyes, the height difference
    void tyrcClick();         // link box: takes the height difference, relabels Label6
    void LeftCheckClick();    // 「両目」: shows or hides the right eye
    void CheckBox1Click();    // 「ペア」: docking on or off
    void CheckBox2Click();    // 「瞬き」: the blink timer and 「瞬きテスト」 on or off
    void SpeedButton4Click(); // 「瞬きテスト」: one blink now
    void SpeedButton1Click(); // 「白目」: colour of the white
    void SpeedButton2Click(); // 「黒目」: colour of the pupil
    void Button2Click();      // 「まぶた」 (SpeedButton3): colour of the eyelid
    void Label2DblClick();    // double click on 「黒目の横比率」: a round pupil
    void Edit1Change();       // left angle text changed: repaints the left eye
    void Edit2Change();       // right angle text changed: repaints the right eye
    void Edit1DblClick();     // left angle back to 0
    void Edit2DblClick();     // right angle back to 0
    void Button1Click();      // 「コントロールパネルを消す」: hides the panel
    void HelpH1Click();       // menu bar 「ヘルプ ( &H )」
    void contClick();         // popup menu 「コントロールパネル ( &C )」
    void N1Click();           // popup menu 「目を閉じる」: hides both eyes
    void N2Click();           // popup menu 「目を開く」: shows them again
    void TopMost1Click();     // 「いつも手前に表示(&T)」: eyes above others
    void Doze1Click();        // 「居眠り(&Z)」: eyes doze while the pointer rests
    void owariClick();        // popup menu 「終了 ( &X )」: closes the panel
    void CloseC1Click();      // menu bar 「終了 ( &X )」
    void LMDTrayIcon1Click(); // tray icon double click: shows the panel
    void eyeDoubleClicked();
    void F1Click();       // 「フォントビューワ(&F)」: shows Form1
    void C1Click();       // 「電卓(&C)」: a calculator
    void M1Click();       // 「メモ帳(&M)」: a text editor
    void D1Click();       // 「カレンダー(&D)」: shows CalendarForm
    void Explore1Click(); // 「エクスプローラ(&E)」: a file manager

    void applySettings(const PanelSettings &settings);
    // The record with what the controls hold as they stand: the eyes are drawn from it.
    PanelSettings settingsOnControls() const;
    // The height bar's handler steps that touch the record, without the refresh.
    void takeHeight();
    // Each refresh rebuilds the eye's outline, shape and size and repaints it at once.
    void refreshEye(EyeSide side);
    void refreshEyes();
    void lookChanged();
    void chooseColour(int &field);

    // Where the panel first appears, and where a place off every screen puts it back.
    static constexpr QPoint kDesignedPlace{392, 146};

    SeenValues m_seen; // what the store held of section "MainForm" as last read or written
    // The settings record: FVis is m_settings.vis, FEyeWidth .width, FEyeHeight .pupixh,
    // FMonoEye .monoEye, FMabataki .mabataki, FPea .pea, FShut .shut, FShirome, FKurome and
    // FMabuta .shirome, .kurome and .mabuta. The values held by controls alone (the pupil
    // bars, the angles, the outline's width) and the panel's place are read off them.
    PanelSettings m_settings;
    int FSizeOffset = 0; // height minus width, kept while tyrc links them; not stored
    // Refreshes asked for while FormShow puts the record on the controls wait for its end.
    bool m_holdRefresh = false;
    bool m_refreshWanted = false;

    // Components
    QColorDialog *ColD = nullptr; // the colour buttons' dialog, made at first use
    QMenu *PopupMenu1 = nullptr;  // of the eyes, the panel and the tray icon
    QAction *help1 = nullptr;     // 「ヘルプ ( &H )」: the help window
    QAction *cont = nullptr;      // 「コントロールパネル ( &C )」: shows the panel
    QAction *N1 = nullptr;        // 「目を閉じる」: hides both eyes; FShut
    QAction *N2 = nullptr;        // 「目を開く」: shows them again
    QMenu *O1 = nullptr;          // 「おまけ(&O)」, the extras
    QAction *F1 = nullptr;        // 「フォントビューワ(&F)」: Form1
    QAction *C1 = nullptr;        // 「電卓(&C)」: a calculator
    QAction *M1 = nullptr;        // 「メモ帳(&M)」: a text editor
    QAction *D1 = nullptr;        // 「カレンダー(&D)」: CalendarForm
    QAction *Explore1 = nullptr;  // 「エクスプローラ(&E)」: a file manager
    QAction *TopMost1 = nullptr;  // 「いつも手前に表示(&T)」, checked: FTopMost
    QAction *Doze1 = nullptr;     // 「居眠り(&Z)」, checked while FDoze is not 0
    QAction *owari = nullptr;     // 「終了 ( &X )」: ends the program
    QSystemTrayIcon *LMDTrayIcon1 = nullptr; // 「ピュピクス」, from the first hiding on

    EyePair m_eyes;
    EyeFrameLoop *m_loop = nullptr; // Timer1 and Timer2, the blink, the pointer
    HiddenWindowKeeper *m_keeper = nullptr;
    QColor m_colDColor = Qt::black; // the colour last chosen in ColD
    QString m_helpFile;
    THelpForm *m_helpForm = nullptr;
    WindowSource m_fontViewer;
    WindowSource m_calendar;
    bool m_closing = false;
};

extern TMainForm *MainForm;
