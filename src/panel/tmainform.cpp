#include "panel/tmainform.h"

#include "eye/raster.h"
#include "faces/japanesefaces.h"
#include "panel/contextmenurouting.h"
#include "platform/x11/hiddenwindowkeeper.h"
#include "widgets/errorreport.h"
#include "widgets/keyboarduse.h"
#include "widgets/namedobject.h"
#include "widgets/pupixicon.h"
#include "widgets/tupdown.h"

#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSlider>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolButton>
#include <tuple>

TMainForm *MainForm = nullptr;

namespace {
// The height bar's designed start; the first showing moves it to the stored height.
constexpr int kDesignedHeightPosition = 60;
} // namespace

TMainForm::TMainForm()
    : QWidget(nullptr, Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowTitleHint |
                           Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint)
{
    setWindowIcon(pupixIcon());
    setFont(windowFont(kWindowFace, 12));

    setupUi(this);
    prepareControls();
    createMenus();
    createTimers();
    routeContextMenusToWindow(this);
    openContextMenusWithShiftF10(this);
    showFocusFromTheStart(this);

    // Places are those of the client area, so a window frame of whatever size
    // cannot shift the panel from one run to the next.
    adjustSize();
    m_keeper = new HiddenWindowKeeper(this);
    m_keeper->setPlace(kDesignedPlace);
}

TMainForm::~TMainForm() = default;

void TMainForm::prepareControls()
{
    // Each setting's range and default come from the settings record.
    const PanelSettings defaults;
    const struct
    {
        QAbstractSlider *slider;
        SettingRange range;
        int position;
    } sliders[] = {
        {ScrollBar1, PanelSettings::eyeSizeRange, defaults.width},
        {ScrollBar2, PanelSettings::eyeSizeRange, kDesignedHeightPosition},
        {kuromeSize, PanelSettings::kuromeSizeRange, defaults.kuromeSize},
        {ScrollBar3, PanelSettings::hirituRange, defaults.hiritu},
        {rinkaku, PanelSettings::rinkakuRange, defaults.rinkaku},
    };
    for (const auto &[slider, range, position] : sliders) {
        slider->setRange(range.minimum, range.maximum);
        slider->setValue(position);
    }

    QFont braceFont = font();
    braceFont.setPixelSize(29);
    Label5->setFont(braceFont);

    for (auto [edit, upDown, label] :
         {std::tuple{Edit1, Lkakudo, Label3}, {Edit2, Rkakudo, Label4}}) {
        upDown->attach(edit, PanelSettings::angleRange.minimum, PanelSettings::angleRange.maximum);
        upDown->setAccessibleCaption(label->text(), QStringLiteral("度"));
    }

    // Its outline as the default button is the one focus would draw.
    drawFocusFrame(Button1);
    // The first of the tab order has the focus when the panel first comes up.
    Button1->setFocus();

    connectControls();
}

void TMainForm::connectControls()
{
    connect(ScrollBar1, &QScrollBar::valueChanged, this, &TMainForm::ScrollBar1Change);
    connect(ScrollBar2, &QScrollBar::valueChanged, this, &TMainForm::ScrollBar2Change);
    connect(tyrc, &QCheckBox::toggled, this, &TMainForm::tyrcClick);
    connect(LeftCheck, &QCheckBox::toggled, this, &TMainForm::LeftCheckClick);
    connect(CheckBox2, &QCheckBox::toggled, this, &TMainForm::CheckBox2Click);
    connect(CheckBox1, &QCheckBox::toggled, this, &TMainForm::CheckBox1Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &TMainForm::SpeedButton4Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &TMainForm::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TMainForm::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TMainForm::Button2Click);
    connect(Edit1, &QLineEdit::textChanged, this, &TMainForm::Edit1Change);
    connect(Edit2, &QLineEdit::textChanged, this, &TMainForm::Edit2Change);
    connect(Button1, &QPushButton::clicked, this, &TMainForm::Button1Click);
    // The frame tick reads these at each frame; a change must reach a sleeping tick.
    for (QAbstractSlider *slider :
         {static_cast<QAbstractSlider *>(kuromeSize), static_cast<QAbstractSlider *>(ScrollBar3),
          static_cast<QAbstractSlider *>(rinkaku)})
        connect(slider, &QAbstractSlider::valueChanged, this, &TMainForm::wakeFrameTick);
    connect(CheckBox1, &QCheckBox::toggled, this, &TMainForm::wakeFrameTick);
    Label2->installEventFilter(this);
    Edit1->installEventFilter(this);
    Edit2->installEventFilter(this);
}

// ---- Showing

void TMainForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    wakeFrameTick();
    if (!event->spontaneous())
        FormShow();
}

void TMainForm::setVisible(bool visible)
{
    if (visible && !isVisible())
        m_keeper->aboutToShow();
    else if (!visible && isVisible())
        m_keeper->aboutToHide();
    QWidget::setVisible(visible);
}

void TMainForm::FormShow()
{
    const int screenHeight = screen() ? screen()->geometry().height() : 100;
    ScrollBar1->setMaximum(screenHeight);
    ScrollBar2->setMaximum(screenHeight);
    CheckBox2->setChecked(FMabataki);
    CheckBox1->setChecked(FPea);
    LeftCheck->setChecked(FMonoEye);
    ScrollBar1->setValue(FEyeWidth);
    ScrollBar2->setValue(FEyeHeight);
    tyrc->setChecked(true);
    if (FShut && N1->isEnabled())
        N1->trigger();
}

void TMainForm::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    wakeFrameTick();
    if (!event->spontaneous())
        FormHide();
}

void TMainForm::FormHide()
{
    // Made at the first hiding: the tray and the session bus it asks keep nothing
    // at start-up waiting, and the icon is first needed now.
    if (!LMDTrayIcon1)
        createTrayIcon();
    LMDTrayIcon1->setVisible(true);
}

// ---- Controls

void TMainForm::ScrollBar1Change()
{
    refreshEyes();
    FEyeWidth = ScrollBar1->value();
    if (tyrc->isChecked())
        ScrollBar2->setValue(ScrollBar1->value() + FSizeOffset);
}

void TMainForm::ScrollBar2Change()
{
    refreshEyes();
    FEyeHeight = ScrollBar2->value();
    FSizeOffset = ScrollBar2->value() - ScrollBar1->value();
}

void TMainForm::tyrcClick()
{
    FSizeOffset = ScrollBar2->value() - ScrollBar1->value();
    Label6->setText(tyrc->isChecked() ? QStringLiteral("横×縦") : QStringLiteral("　横"));
}

void TMainForm::LeftCheckClick()
{
    if (!reportingErrors([this] { m_eyes.setVisible(EyeSide::Right, LeftCheck->isChecked()); }))
        return;
    FMonoEye = LeftCheck->isChecked();
}

void TMainForm::CheckBox1Click()
{
    FPea = CheckBox1->isChecked();
}

void TMainForm::CheckBox2Click()
{
    const bool on = CheckBox2->isChecked();
    if (on)
        Timer2->start(); // keeps the interval it last had
    else
        Timer2->stop();
    FMabataki = on;
    SpeedButton4->setEnabled(on);
}

void TMainForm::SpeedButton4Click()
{
    FBlink.start();
    wakeFrameTick();
}

void TMainForm::chooseColour(int &field)
{
    if (!ColD) {
        ColD = named(new QColorDialog(this), "ColD");
        ColD->setOption(QColorDialog::DontUseNativeDialog);
    }
    ColD->setCurrentColor(m_colDColor);
    if (ColD->exec() != QDialog::Accepted)
        return;
    m_colDColor = ColD->selectedColor();
    field = bgrFromColor(m_colDColor);
    wakeFrameTick();
}

void TMainForm::SpeedButton1Click()
{
    chooseColour(FShirome);
}

void TMainForm::SpeedButton2Click()
{
    chooseColour(FKurome);
}

void TMainForm::Button2Click()
{
    chooseColour(FMabuta);
}

void TMainForm::Label2DblClick()
{
    ScrollBar3->setValue(100);
}

void TMainForm::Edit1Change()
{
    refreshEye(EyeSide::Left);
}

void TMainForm::Edit2Change()
{
    refreshEye(EyeSide::Right);
}

void TMainForm::Edit1DblClick()
{
    Lkakudo->setPosition(0);
    refreshEye(EyeSide::Left);
}

void TMainForm::Edit2DblClick()
{
    Rkakudo->setPosition(0);
    refreshEye(EyeSide::Right);
}

void TMainForm::Button1Click()
{
    hide();
    FVis = false;
}

bool TMainForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == Label2)
            Label2DblClick();
        else if (watched == Edit1)
            Edit1DblClick();
        else if (watched == Edit2)
            Edit2DblClick();
    }
    return QWidget::eventFilter(watched, event);
}

void TMainForm::keyPressEvent(QKeyEvent *event)
{
    // Enter presses the default button wherever the focus is.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Button1->click();
        return;
    }
    QWidget::keyPressEvent(event);
}
