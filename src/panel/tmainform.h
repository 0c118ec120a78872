#pragma once

#include "eye/blinkstate.h"
#include "eye/dozelid.h"
#include "eye/eyelook.h"
#include "eye/eyepair.h"
#include "settings/panelsettings.h"
#include "settings/seenvalues.h"
#include "ui_tmainform.h"

#include <QColor>
#include <QWidget>
#include <functional>
#include <random>

class QAction;
class QColorDialog;
class QMenu;
class QSystemTrayIcon;
class QTimer;
class DozeClock;
class FrameTickPace;
class HiddenWindowKeeper;
class PointerSource;
class TEyeWindow;
class THelpForm;

// The control panel and main window: the eye settings and their controls, the
// frame tick and the blink timer, the menus and the tray icon. It drives the
// eye windows through the pair it is given; they only signal back. Its controls and menu
// bar are those of its form (tmainform.ui), by their designed names.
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

    // One frame tick: the panel's visibility, docking, and both eyes' frames.
    void Timer1Timer(); // Timer1, every 100 ms
    // The frame tick runs slowly, waiting for word of the pointer's motion.
    bool isFrameTickIdle() const;

    // The values the close query would save.
    PanelSettings currentSettings() const;
    // What the store held of them when the panel last read or wrote it.
    const SeenValues &seenValues() const { return m_seen; }
    // A blink is under way and shows on the coming frames.
    bool isBlinking() const { return FBlink.FBlinking; }
    // The eyes have dozed off and their lids are all the way down.
    bool isAsleep() const { return FDozeLid.isClosed(); }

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
    void createTimers();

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
    void Timer2Timer();       // Timer2: a blink or a wink, at random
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
    void wakeFrameTick();
    void dozeOff();

    void applySettings(const PanelSettings &settings);
    EyeShape eyeShape(EyeSide side) const;
    void refreshEye(EyeSide side);
    void refreshEyes();
    EyeLook eyeLook() const;
    void chooseColour(int &field);
    int random(int n);

    // Where the panel first appears, and where a place off every screen puts it back.
    static constexpr QPoint kDesignedPlace{392, 146};

    SeenValues m_seen; // what the store held of section "MainForm" as last read or written
    // Settings record
    bool FMonoEye = PanelSettings{}.monoEye;   // true: both eyes, 「両目」; stored "MonoEye"
    bool FMabataki = PanelSettings{}.mabataki; // 「瞬き」: random blinking; stored "mabataki"
    bool FShut = PanelSettings{}.shut;         // eyes closed by 「目を閉じる」; stored "N1"
    int FEyeWidth = PanelSettings{}.width;     // eye width, as ScrollBar1; stored "width"
    int FEyeHeight = PanelSettings{}.pupixh;   // eye height, as ScrollBar2; stored "pupixh"
    int FSizeOffset = 0;                       // height minus width, kept while tyrc links them
    BlinkState FBlink;                         // the blink under way; not stored
    bool FPea = PanelSettings{}.pea;           // 「ペア」: right eye docked; stored "pea"
    bool FVis = PanelSettings{}.vis;           // panel shown, applied by each tick; stored "vis"
    int FShirome = PanelSettings{}.shirome;    // white's colour, 「白目」; stored "shirome"
    int FKurome = PanelSettings{}.kurome;      // pupil's colour, 「黒目」; stored "kurome"
    int FMabuta = PanelSettings{}.mabuta;      // eyelid's colour, 「まぶた」; stored "mabuta"
    bool FTopMost = PanelSettings{}.topMost;   // eyes above other windows; stored "TopMost"
    int FDoze = PanelSettings{}.doze;          // minutes before the eyes doze, 0 never; "Doze"
    DozeLid FDozeLid;                          // the doze's lid while it is down; not stored

    // Components
    QTimer *Timer1 = nullptr;     // the frame tick
    QTimer *Timer2 = nullptr;     // the blink timer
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
    FrameTickPace *m_pace = nullptr;
    DozeClock *m_doze = nullptr;
    HiddenWindowKeeper *m_keeper = nullptr;
    std::mt19937 m_random;
    QColor m_colDColor = Qt::black; // the colour last chosen in ColD
    QString m_helpFile;
    THelpForm *m_helpForm = nullptr;
    WindowSource m_fontViewer;
    WindowSource m_calendar;
    bool m_closing = false;
};

extern TMainForm *MainForm;
