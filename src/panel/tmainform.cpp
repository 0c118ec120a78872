#include "panel/tmainform.h"

#include "eye/raster.h"
#include "faces/japanesefaces.h"
#include "frameloop/eyeframeloop.h"
#include "panel/contextmenurouting.h"
#include "platform/x11/hiddenwindowkeeper.h"
#include "widgets/errorreport.h"
#include "widgets/focusscrollbar.h"
#include "widgets/keyboarduse.h"
#include "widgets/namedobject.h"
#include "widgets/pupixicon.h"
#include "widgets/tupdown.h"

#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QGroupBox>
#include <QHBoxLayout>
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
#include <utility>

TMainForm *MainForm = nullptr;

namespace {
constexpr QSize kClientSize(228, 247);
// The height bar's designed start; the first showing moves it to the stored height.
constexpr int kDesignedHeightPosition = 60;

QScrollBar *makeScrollBar(QWidget *parent, SettingRange range, int position, int smallChange,
                          int largeChange)
{
    auto *bar = new FocusScrollBar(Qt::Horizontal, parent);
    bar->setRange(range.minimum, range.maximum);
    bar->setValue(position);
    bar->setSingleStep(smallChange);
    bar->setPageStep(largeChange);
    return bar;
}

QToolButton *makeFlatButton(const QString &caption, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setText(caption);
    button->setAutoRaise(true);
    // Tab reaches it, Space presses it; Enter still goes to the default button.
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}
} // namespace

TMainForm::TMainForm()
    : QWidget(nullptr, Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowTitleHint |
                           Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint)
{
    setWindowTitle(QStringLiteral("Pupix コントロールパネル"));
    setWindowIcon(pupixIcon());
    setFont(windowFont(kWindowFace, 12));

    createFrameLoop();
    createControls();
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

void TMainForm::createControls()
{
    auto *client = new QWidget(this);
    client->setFixedSize(kClientSize);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(client);

    createSizeRows(client);
    createSwitches(client);
    createPupilRows(client);
    createColourGroup(client);
    createAngleRows(client);
    createOutlineRow(client);
    createCloseButton(client);

    // The designed order, the flat buttons after it as they lie. The group box and
    // the spin arrows take no stop of their own (the arrows step their edit), and
    // the toolkit orders only widgets that take the focus.
    QWidget *const order[] = {Button1,      LeftCheck,    ScrollBar1,   ScrollBar2,  CheckBox1,
                              GroupBox1,    CheckBox2,    kuromeSize,   ScrollBar3,  Edit1,
                              Lkakudo,      Edit2,        Rkakudo,      tyrc,        rinkaku,
                              SpeedButton4, SpeedButton1, SpeedButton2, SpeedButton3};
    QWidget *previous = nullptr;
    for (QWidget *widget : order) {
        if (widget->focusPolicy() == Qt::NoFocus)
            continue;
        if (previous)
            setTabOrder(previous, widget);
        previous = widget;
    }
    // The first of the order has the focus when the panel first comes up.
    Button1->setFocus();

    connectControls();
}

void TMainForm::createSizeRows(QWidget *client)
{
    const PanelSettings defaults;
    const QString sizeHint = QStringLiteral("目の大きさを変えます");
    Label6 = named(new QLabel(QStringLiteral("　横"), client), "Label6");
    Label6->setGeometry(2, 4, 40, 16);
    ScrollBar1 = named(makeScrollBar(client, PanelSettings::eyeSizeRange, defaults.width, 1, 4),
                       "ScrollBar1");
    ScrollBar1->setGeometry(44, 4, 148, 16);
    ScrollBar1->setToolTip(sizeHint);
    ScrollBar1->setAccessibleName(QStringLiteral("横"));
    Label7 = named(new QLabel(QStringLiteral("縦"), client), "Label7");
    Label7->setGeometry(26, 24, 16, 16);
    ScrollBar2 =
        named(makeScrollBar(client, PanelSettings::eyeSizeRange, kDesignedHeightPosition, 1, 4),
              "ScrollBar2");
    ScrollBar2->setGeometry(44, 24, 148, 16);
    ScrollBar2->setToolTip(sizeHint);
    ScrollBar2->setAccessibleName(QStringLiteral("縦"));
    Label5 = named(new QLabel(QStringLiteral("}"), client), "Label5");
    QFont braceFont = font();
    braceFont.setPixelSize(29);
    Label5->setFont(braceFont);
    Label5->setGeometry(192, 2, 14, 38);
    tyrc = named(new QCheckBox(client), "tyrc");
    tyrc->setGeometry(208, 13, 17, 17);
    tyrc->setToolTip(QStringLiteral("目の横の大きさを縦の大きさと連動させます"));
    tyrc->setAccessibleName(QStringLiteral("横と縦を連動"));
}

void TMainForm::createSwitches(QWidget *client)
{
    LeftCheck = named(new QCheckBox(QStringLiteral("両目"), client), "LeftCheck");
    LeftCheck->setGeometry(8, 46, 90, 18);
    LeftCheck->setChecked(true);
    CheckBox2 = named(new QCheckBox(QStringLiteral("瞬き"), client), "CheckBox2");
    CheckBox2->setGeometry(112, 46, 90, 18);
    CheckBox2->setChecked(true);
    CheckBox1 = named(new QCheckBox(QStringLiteral("ペア"), client), "CheckBox1");
    CheckBox1->setGeometry(8, 66, 90, 18);
    CheckBox1->setChecked(true);
    SpeedButton4 = named(makeFlatButton(QStringLiteral("瞬きテスト"), client), "SpeedButton4");
    SpeedButton4->setGeometry(124, 65, 80, 20);
}

void TMainForm::createPupilRows(QWidget *client)
{
    const PanelSettings defaults;
    Label1 = named(new QLabel(QStringLiteral("黒目の大きさ"), client), "Label1");
    Label1->setGeometry(4, 92, 80, 16);
    kuromeSize =
        named(makeScrollBar(client, PanelSettings::kuromeSizeRange, defaults.kuromeSize, 1, 1),
              "kuromeSize");
    kuromeSize->setGeometry(86, 92, 138, 16);
    kuromeSize->setAccessibleName(Label1->text());
    Label2 = named(new QLabel(QStringLiteral("黒目の横比率"), client), "Label2");
    Label2->setGeometry(4, 112, 80, 16);
    ScrollBar3 = named(makeScrollBar(client, PanelSettings::hirituRange, defaults.hiritu, 1, 1),
                       "ScrollBar3");
    ScrollBar3->setGeometry(86, 112, 138, 16);
    ScrollBar3->setAccessibleName(Label2->text());
}

void TMainForm::createColourGroup(QWidget *client)
{
    GroupBox1 = named(new QGroupBox(QStringLiteral("色設定"), client), "GroupBox1");
    GroupBox1->setGeometry(4, 134, 142, 46);
    auto *colours = new QHBoxLayout(GroupBox1);
    colours->setContentsMargins(4, 2, 4, 4);
    SpeedButton1 = named(makeFlatButton(QStringLiteral("白目"), GroupBox1), "SpeedButton1");
    SpeedButton2 = named(makeFlatButton(QStringLiteral("黒目"), GroupBox1), "SpeedButton2");
    SpeedButton3 = named(makeFlatButton(QStringLiteral("まぶた"), GroupBox1), "SpeedButton3");
    for (QToolButton *button : {SpeedButton1, SpeedButton2, SpeedButton3})
        colours->addWidget(button);
}

void TMainForm::createAngleRows(QWidget *client)
{
    struct AngleRow
    {
        QLabel *&label;
        QLineEdit *&edit;
        TUpDown *&upDown;
        const char *names[3];
        QString caption;
        QString hint;
        int y;
    };
    const AngleRow rows[] = {
        {Label3,
         Edit1,
         Lkakudo,
         {"Label3", "Edit1", "Lkakudo"},
         QStringLiteral("左"),
         QStringLiteral("左目の角度を変えます"),
         138},
        {Label4,
         Edit2,
         Rkakudo,
         {"Label4", "Edit2", "Rkakudo"},
         QStringLiteral("右"),
         QStringLiteral("右目の角度を変えます"),
         160},
    };
    // An angle row: label, edit and spin arrows.
    for (const AngleRow &row : rows) {
        row.label = named(new QLabel(row.caption, client), row.names[0]);
        row.label->setGeometry(152, row.y + 2, 14, 18);
        row.edit = named(new QLineEdit(client), row.names[1]);
        row.edit->setGeometry(168, row.y, 38, 20);
        row.edit->setToolTip(row.hint);
        row.upDown = named(new TUpDown(row.edit, PanelSettings::angleRange.minimum,
                                       PanelSettings::angleRange.maximum, client),
                           row.names[2]);
        row.upDown->setGeometry(206, row.y, 16, 20);
        row.upDown->setAccessibleCaption(row.caption, QStringLiteral("度"));
    }
}

void TMainForm::createOutlineRow(QWidget *client)
{
    Label8 = named(new QLabel(QStringLiteral("輪郭の太さ"), client), "Label8");
    Label8->setGeometry(4, 190, 70, 16);
    rinkaku = named(new QSlider(Qt::Horizontal, client), "rinkaku");
    rinkaku->setRange(PanelSettings::rinkakuRange.minimum, PanelSettings::rinkakuRange.maximum);
    rinkaku->setValue(PanelSettings{}.rinkaku);
    rinkaku->setSingleStep(1);
    rinkaku->setPageStep(2);
    rinkaku->setTickInterval(1);
    rinkaku->setTickPosition(QSlider::TicksBelow);
    rinkaku->setGeometry(74, 184, 150, 28);
    rinkaku->setAccessibleName(Label8->text());
}

void TMainForm::createCloseButton(QWidget *client)
{
    Button1 = named(new QPushButton(QStringLiteral("コントロールパネルを消す"), client), "Button1");
    Button1->setGeometry(4, 218, 220, 25);
    Button1->setDefault(true);
    // Its outline as the default button is the one focus would draw.
    drawFocusFrame(Button1);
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
