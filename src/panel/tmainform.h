#pragma once

#include "eye/blinkstate.h"
#include "eye/eyelook.h"
#include "eye/eyepair.h"
#include "settings/panelsettings.h"

#include <QColor>
#include <QWidget>
#include <functional>
#include <random>

class QAction;
class QCheckBox;
class QColorDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QScrollBar;
class QSlider;
class QSystemTrayIcon;
class QTimer;
class FrameTickPace;
class HiddenWindowKeeper;
class PointerSource;
class QToolButton;
class TEyeWindow;
class THelpForm;
class TUpDown;

// The control panel and main window: the eye settings and their controls, the
// frame tick and the blink timer, the menus and the tray icon. It drives the
// eye windows through the pair it is given; they only signal back.
class TMainForm : public QWidget
{
    Q_OBJECT

public:
    TMainForm();
    ~TMainForm() override;

    // Seeds the random generator, sets the defaults and loads the stored
    // settings. Store errors propagate after the values read so far are applied.
    void FormCreate();
    // Saves the settings and hides both eye windows. Store errors propagate.
    void FormCloseQuery();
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
    void help1Click();

    // One frame tick: the panel's visibility, docking, and both eyes' frames.
    void Timer1Timer();
    // The frame tick runs slowly, waiting for word of the pointer's motion.
    bool isFrameTickIdle() const;

    // The values the close query would save.
    PanelSettings currentSettings() const;
    // A blink is under way and shows on the coming frames.
    bool isBlinking() const { return FBlink.FBlinking; }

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
    void createControls();
    void createSizeRows(QWidget *client);
    void createSwitches(QWidget *client);
    void createPupilRows(QWidget *client);
    void createColourGroup(QWidget *client);
    void createAngleRows(QWidget *client);
    void createOutlineRow(QWidget *client);
    void createCloseButton(QWidget *client);
    void connectControls();
    void createMenus();
    void createTrayIcon();
    void createTimers();

    // Handlers
    void FormShow();
    void FormHide();
    void ScrollBar1Change();
    void ScrollBar2Change();
    void tyrcClick();
    void LeftCheckClick();
    void CheckBox1Click();
    void CheckBox2Click();
    void SpeedButton4Click();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void Button2Click();
    void Label2DblClick();
    void Edit1Change();
    void Edit2Change();
    void Edit1DblClick();
    void Edit2DblClick();
    void Button1Click();
    void Timer2Timer();
    void HelpH1Click();
    void contClick();
    void N1Click();
    void N2Click();
    void owariClick();
    void CloseC1Click();
    void LMDTrayIcon1Click();
    void eyeDoubleClicked();
    void F1Click();
    void C1Click();
    void M1Click();
    void D1Click();
    void Explore1Click();
    void wakeFrameTick();

    void applySettings(const PanelSettings &settings);
    EyeShape eyeShape(EyeSide side) const;
    void refreshEye(EyeSide side);
    void refreshEyes();
    EyeLook eyeLook() const;
    void chooseColour(int &field);
    int random(int n);

    // Where the panel first appears, and where a place off every screen puts it back.
    static constexpr QPoint kDesignedPlace{392, 146};

    // Settings record
    bool FMonoEye = PanelSettings{}.monoEye;
    bool FMabataki = PanelSettings{}.mabataki;
    bool FShut = PanelSettings{}.shut;
    int FEyeWidth = PanelSettings{}.width;
    int FEyeHeight = PanelSettings{}.pupixh;
    int FSizeOffset = 0;
    BlinkState FBlink;
    bool FPea = PanelSettings{}.pea;
    bool FVis = PanelSettings{}.vis;
    int FShirome = PanelSettings{}.shirome;
    int FKurome = PanelSettings{}.kurome;
    int FMabuta = PanelSettings{}.mabuta;

    // Controls
    QLabel *Label6 = nullptr;
    QScrollBar *ScrollBar1 = nullptr;
    QLabel *Label7 = nullptr;
    QScrollBar *ScrollBar2 = nullptr;
    QLabel *Label5 = nullptr;
    QCheckBox *tyrc = nullptr;
    QCheckBox *LeftCheck = nullptr;
    QCheckBox *CheckBox2 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QToolButton *SpeedButton4 = nullptr;
    QLabel *Label1 = nullptr;
    QScrollBar *kuromeSize = nullptr;
    QLabel *Label2 = nullptr;
    QScrollBar *ScrollBar3 = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QToolButton *SpeedButton2 = nullptr;
    QToolButton *SpeedButton3 = nullptr;
    QLabel *Label3 = nullptr;
    QLineEdit *Edit1 = nullptr;
    TUpDown *Lkakudo = nullptr;
    QLabel *Label4 = nullptr;
    QLineEdit *Edit2 = nullptr;
    TUpDown *Rkakudo = nullptr;
    QLabel *Label8 = nullptr;
    QSlider *rinkaku = nullptr;
    QPushButton *Button1 = nullptr;

    // Components
    QTimer *Timer1 = nullptr;
    QTimer *Timer2 = nullptr;
    QColorDialog *ColD = nullptr; // created when a colour is first chosen
    QMenuBar *MainMenu1 = nullptr;
    QAction *CloseC1 = nullptr;
    QAction *HelpH1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *help1 = nullptr;
    QAction *cont = nullptr;
    QAction *N1 = nullptr;
    QAction *N2 = nullptr;
    QMenu *O1 = nullptr;
    QAction *F1 = nullptr;
    QAction *C1 = nullptr;
    QAction *M1 = nullptr;
    QAction *D1 = nullptr;
    QAction *Explore1 = nullptr;
    QAction *owari = nullptr;
    QSystemTrayIcon *LMDTrayIcon1 = nullptr;

    EyePair m_eyes;
    FrameTickPace *m_pace = nullptr;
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
