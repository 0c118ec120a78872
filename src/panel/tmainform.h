#pragma once

#include "blinkstate.h"
#include "eyehost.h"
#include "outline.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QWidget>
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
class THelpForm;
class QToolButton;
class TUpDown;
struct PanelSettings;

// The control panel and main window. It owns the eye settings, the live blink
// state, the frame bitmap, both timers, the menus and the tray icon.
class TMainForm : public QWidget, public EyeHost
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

    // EyeHost
    Shape eyeShape(EyeSide side) const override;
    void outlineBuilt(EyeSide side, const EyeOutline &outline) override;
    QMenu *eyePopupMenu() override;
    void eyeDoubleClicked() override;

    // Settings record
    bool FMonoEye = true;
    bool FMabataki = false;
    bool FShut = false;
    int FEyeWidth = 40;
    int FEyeHeight = 30;
    int FSizeOffset = 0;
    BlinkState FBlink;
    bool FPea = true;
    bool FVis = true;
    int FShirome = 16777215;
    int FKurome = 0;
    int FMabuta = 0;
    EyeOutline FLeftOutline;
    EyeOutline FRightOutline;
    QImage FEyeBitmap;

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
    QColorDialog *ColD = nullptr;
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
    void Timer1Timer();
    void Timer2Timer();
    void DrawPupil(QPoint eyeCentre);
    void DrawEyelid(int frame);
    void help1Click();
    void HelpH1Click();
    void contClick();
    void N1Click();
    void N2Click();
    void owariClick();
    void CloseC1Click();
    void LMDTrayIcon1Click();
    void F1Click();
    void C1Click();
    void M1Click();
    void D1Click();
    void Explore1Click();

    // Where the help document lies; set once at start-up.
    void setHelpFile(const QString &path) { m_helpFile = path; }
    // The windows the extras menu shows; set once at start-up, none until then.
    void setFontViewerWindow(QWidget *window) { m_fontViewer = window; }
    void setCalendarWindow(QWidget *window) { m_calendar = window; }

signals:
    // The close query passed: the program is to end.
    void closeAccepted();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void createMenus();
    void createTrayIcon();
    void applySettings(const PanelSettings &settings);
    PanelSettings currentSettings() const;
    void refreshEyes();
    void chooseColour(int &field);
    void composeEye(const EyeOutline &outline, QPoint eyeCentre);
    int random(int n);

    std::mt19937 m_random;
    QColor m_colDColor = Qt::black; // the colour last chosen in ColD
    QString m_helpFile;
    THelpForm *m_helpForm = nullptr;
    QPointer<QWidget> m_fontViewer;
    QPointer<QWidget> m_calendar;
};

extern TMainForm *MainForm;
