#include "panel/tmainform.h"

#include "eye/raster.h"
#include "faces/japanesefaces.h"
#include "frameloop/eyeframeloop.h"
#include "panel/contextmenurouting.h"
#include "panel/hiddenwindowkeeper.h"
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
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QSystemTrayIcon>
#include <QToolButton>
#include <tuple>
#include <utility>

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

    createFrameLoop();
    setupUi(this);
    prepareControls();
    createMenus();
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
    // Held by the controls alone, these reach the frame loop as they change.
    for (QAbstractSlider *slider :
         {static_cast<QAbstractSlider *>(kuromeSize), static_cast<QAbstractSlider *>(ScrollBar3),
          static_cast<QAbstractSlider *>(rinkaku)})
        connect(slider, &QAbstractSlider::valueChanged, this, &TMainForm::lookChanged);
    // The frame tick docks the right eye while 「ペア」 is checked.
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) { m_loop->setDocked(on); });
    Label2->installEventFilter(this);
    Edit1->installEventFilter(this);
    Edit2->installEventFilter(this);
}

// ---- Showing

void TMainForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_loop->wake();
    if (!event->spontaneous())
        FormShow();
}

void TMainForm::setVisible(bool visible)
{
    // Acts only on a real change: a second hide() on a hidden panel must not replace the kept
    // place with wherever the window manager has put the window since.
    if (visible && !isVisible())
        m_keeper->aboutToShow();
    else if (!visible && isVisible())
        m_keeper->aboutToHide();
    QWidget::setVisible(visible);
}

void TMainForm::FormShow()
{
    {
        // The handlers run as the controls change; the eyes take the outcome in one refresh,
        // before N1 hides them and they save their size.
        const QScopedValueRollback hold(m_holdRefresh, true);
        const int screenHeight = screen() ? screen()->geometry().height() : 100;
        ScrollBar1->setMaximum(screenHeight);
        ScrollBar2->setMaximum(screenHeight);
        CheckBox2->setChecked(m_settings.mabataki);
        CheckBox1->setChecked(m_settings.pea);
        LeftCheck->setChecked(m_settings.monoEye);
        ScrollBar1->setValue(m_settings.width);
        ScrollBar2->setValue(m_settings.pupixh);
        tyrc->setChecked(true);
    }
    if (std::exchange(m_refreshWanted, false))
        refreshEyes();
    if (m_settings.shut && N1->isEnabled())
        N1->trigger();
}

void TMainForm::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_loop->wake();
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
    m_settings.width = ScrollBar1->value();
    if (tyrc->isChecked()) {
        // The linked bar is set without re-entering its handler: its steps are taken here
        // when it moves, and the eyes take both sizes in one refresh.
        const int height = ScrollBar2->value();
        {
            const QSignalBlocker linked(ScrollBar2);
            ScrollBar2->setValue(ScrollBar1->value() + FSizeOffset);
        }
        if (ScrollBar2->value() != height)
            takeHeight();
    }
    refreshEyes();
}

void TMainForm::ScrollBar2Change()
{
    takeHeight();
    refreshEyes();
}

void TMainForm::takeHeight()
{
    m_settings.pupixh = ScrollBar2->value();
    FSizeOffset = ScrollBar2->value() - ScrollBar1->value();
}

void TMainForm::tyrcClick()
{
    // Taken afresh at each toggle, so linking starts from the present difference and ticking the
    // box moves neither bar.
    FSizeOffset = ScrollBar2->value() - ScrollBar1->value();
    Label6->setText(tyrc->isChecked() ? QStringLiteral("横×縦") : QStringLiteral("　横"));
}

void TMainForm::LeftCheckClick()
{
    if (!reportingErrors([this] { m_eyes.setVisible(EyeSide::Right, LeftCheck->isChecked()); }))
        return;
    m_settings.monoEye = LeftCheck->isChecked();
}

void TMainForm::CheckBox1Click()
{
    m_settings.pea = CheckBox1->isChecked();
}

void TMainForm::CheckBox2Click()
{
    const bool on = CheckBox2->isChecked();
    m_loop->setRandomBlinking(on);
    m_settings.mabataki = on;
    SpeedButton4->setEnabled(on);
}

void TMainForm::SpeedButton4Click()
{
    m_loop->startBlink();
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
    lookChanged();
}

void TMainForm::SpeedButton1Click()
{
    chooseColour(m_settings.shirome);
}

void TMainForm::SpeedButton2Click()
{
    chooseColour(m_settings.kurome);
}

void TMainForm::Button2Click()
{
    chooseColour(m_settings.mabuta);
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
    // Called outright, so the redraw does not depend on setPosition changing the edit's text.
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
    m_settings.vis = false;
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
    // The base class returns false, so the double-click still reaches the widget and an edit can
    // select its text as usual.
    return QWidget::eventFilter(watched, event);
}

void TMainForm::keyPressEvent(QKeyEvent *event)
{
    // Enter presses the default button wherever the focus is.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // A key arrives here when the focused control has not used it. click() goes through the
        // button's own signal, so Enter and a mouse press end in the same Button1Click.
        Button1->click();
        return;
    }
    QWidget::keyPressEvent(event);
}
