#include "tmainform.h"

#include "contextmenurouting.h"
#include "framerenderer.h"
#include "frametickpace.h"
#include "japanesefaces.h"
#include "launcher.h"
#include "pointersource.h"
#include "pupixicon.h"
#include "raster.h"
#include "settingskeypath.h"
#include "settingsstore.h"
#include "teyewindow.h"
#include "thelpform.h"
#include "trayactivation.h"
#include "tupdown.h"
#include "windowplace.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QDateTime>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSlider>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolButton>

TMainForm *MainForm = nullptr;

namespace {
constexpr QPoint kDesignedPlace(392, 146);
constexpr QSize kClientSize(228, 247);
// The height bar's designed start; the first showing moves it to the stored height.
constexpr int kDesignedHeightPosition = 60;

// Names the object after the member that holds it, so that tests can find it.
template <typename T> T *named(T *object, const char *name)
{
    object->setObjectName(QString::fromLatin1(name));
    return object;
}

QScrollBar *makeScrollBar(QWidget *parent, SettingRange range, int position, int smallChange,
                          int largeChange)
{
    auto *bar = new QScrollBar(Qt::Horizontal, parent);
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
    // No Tab focus, so Enter meant for the default button cannot land on it.
    button->setFocusPolicy(Qt::NoFocus);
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

    createControls();
    createMenus();
    createTrayIcon();
    createTimers();
    routeContextMenusToWindow(this);

    // Places are those of the client area, so a window frame of whatever size
    // cannot shift the panel from one run to the next.
    adjustSize();
    setGeometry(QRect(kDesignedPlace, size()));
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

    setTabOrder(Button1, LeftCheck);
    setTabOrder(LeftCheck, ScrollBar1);
    setTabOrder(ScrollBar1, ScrollBar2);
    setTabOrder(ScrollBar2, CheckBox1);
    setTabOrder(CheckBox1, SpeedButton1);
    setTabOrder(SpeedButton1, SpeedButton2);
    setTabOrder(SpeedButton2, SpeedButton3);
    setTabOrder(SpeedButton3, CheckBox2);
    setTabOrder(CheckBox2, kuromeSize);
    setTabOrder(kuromeSize, ScrollBar3);
    setTabOrder(ScrollBar3, Edit1);
    setTabOrder(Edit1, Lkakudo);
    setTabOrder(Lkakudo, Edit2);
    setTabOrder(Edit2, Rkakudo);
    setTabOrder(Rkakudo, tyrc);
    setTabOrder(tyrc, rinkaku);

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
    Label7 = named(new QLabel(QStringLiteral("縦"), client), "Label7");
    Label7->setGeometry(26, 24, 16, 16);
    ScrollBar2 =
        named(makeScrollBar(client, PanelSettings::eyeSizeRange, kDesignedHeightPosition, 1, 4),
              "ScrollBar2");
    ScrollBar2->setGeometry(44, 24, 148, 16);
    ScrollBar2->setToolTip(sizeHint);
    Label5 = named(new QLabel(QStringLiteral("}"), client), "Label5");
    QFont braceFont = font();
    braceFont.setPixelSize(29);
    Label5->setFont(braceFont);
    Label5->setGeometry(192, 2, 14, 38);
    tyrc = named(new QCheckBox(client), "tyrc");
    tyrc->setGeometry(208, 13, 17, 17);
    tyrc->setToolTip(QStringLiteral("目の横の大きさを縦の大きさと連動させます"));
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
    Label2 = named(new QLabel(QStringLiteral("黒目の横比率"), client), "Label2");
    Label2->setGeometry(4, 112, 80, 16);
    ScrollBar3 = named(makeScrollBar(client, PanelSettings::hirituRange, defaults.hiritu, 1, 1),
                       "ScrollBar3");
    ScrollBar3->setGeometry(86, 112, 138, 16);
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
}

void TMainForm::createCloseButton(QWidget *client)
{
    Button1 = named(new QPushButton(QStringLiteral("コントロールパネルを消す"), client), "Button1");
    Button1->setGeometry(4, 218, 220, 25);
    Button1->setDefault(true);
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

void TMainForm::createMenus()
{
    MainMenu1 = named(new QMenuBar(this), "MainMenu1");
    CloseC1 = named(MainMenu1->addAction(QStringLiteral("終了 ( &X )")), "CloseC1");
    HelpH1 = named(MainMenu1->addAction(QStringLiteral("ヘルプ ( &H )")), "HelpH1");
    connect(CloseC1, &QAction::triggered, this, &TMainForm::CloseC1Click);
    connect(HelpH1, &QAction::triggered, this, &TMainForm::HelpH1Click);
    layout()->setMenuBar(MainMenu1);

    PopupMenu1 = named(new QMenu(this), "PopupMenu1");
    help1 = named(PopupMenu1->addAction(QStringLiteral("ヘルプ ( &H )")), "help1");
    cont = named(PopupMenu1->addAction(QStringLiteral("コントロールパネル ( &C )")), "cont");
    N1 = named(PopupMenu1->addAction(QStringLiteral("目を閉じる")), "N1");
    N2 = named(PopupMenu1->addAction(QStringLiteral("目を開く")), "N2");
    N2->setEnabled(false);
    O1 = named(PopupMenu1->addMenu(QStringLiteral("おまけ(&O)")), "O1");
    F1 = named(O1->addAction(QStringLiteral("フォントビューワ(&F)")), "F1");
    C1 = named(O1->addAction(QStringLiteral("電卓(&C)")), "C1");
    M1 = named(O1->addAction(QStringLiteral("メモ帳(&M)")), "M1");
    D1 = named(O1->addAction(QStringLiteral("カレンダー(&D)")), "D1");
    Explore1 = named(O1->addAction(QStringLiteral("エクスプローラ(&E)")), "Explore1");
    owari = named(PopupMenu1->addAction(QStringLiteral("終了 ( &X )")), "owari");
    connect(help1, &QAction::triggered, this, &TMainForm::help1Click);
    connect(cont, &QAction::triggered, this, &TMainForm::contClick);
    connect(N1, &QAction::triggered, this, &TMainForm::N1Click);
    connect(N2, &QAction::triggered, this, &TMainForm::N2Click);
    connect(owari, &QAction::triggered, this, &TMainForm::owariClick);
    connect(F1, &QAction::triggered, this, &TMainForm::F1Click);
    connect(C1, &QAction::triggered, this, &TMainForm::C1Click);
    connect(M1, &QAction::triggered, this, &TMainForm::M1Click);
    connect(D1, &QAction::triggered, this, &TMainForm::D1Click);
    connect(Explore1, &QAction::triggered, this, &TMainForm::Explore1Click);
}

void TMainForm::createTrayIcon()
{
    LMDTrayIcon1 = named(new QSystemTrayIcon(pupixIcon(), this), "LMDTrayIcon1");
    LMDTrayIcon1->setToolTip(QStringLiteral("ピュピクス"));
    LMDTrayIcon1->setContextMenu(PopupMenu1);
    connect(LMDTrayIcon1, &QSystemTrayIcon::activated, this,
            [this, notifierHost = trayIsNotifierHost()](QSystemTrayIcon::ActivationReason reason) {
                if (trayActivationShowsPanel(reason, notifierHost))
                    LMDTrayIcon1Click();
            });
}

void TMainForm::createTimers()
{
    // Both timers are armed with the window; the frame tick waits for the eye windows.
    Timer1 = named(new QTimer(this), "Timer1");
    m_pace = new FrameTickPace(Timer1, this);
    connect(Timer1, &QTimer::timeout, this, &TMainForm::Timer1Timer);
    Timer1->start();
    Timer2 = named(new QTimer(this), "Timer2");
    Timer2->setInterval(10000);
    connect(Timer2, &QTimer::timeout, this, &TMainForm::Timer2Timer);
    Timer2->start();
}

void TMainForm::setEyeWindows(TEyeWindow *left, TEyeWindow *right)
{
    m_eyes.attach(left, right);
    connect(&m_eyes, &EyePair::doubleClicked, this, &TMainForm::eyeDoubleClicked);
    connect(&m_eyes, &EyePair::placeChanged, this, &TMainForm::wakeFrameTick);
    connect(&m_eyes, &EyePair::menuRequested, this,
            [this](QPoint globalPos) { PopupMenu1->exec(globalPos); });
    refreshEyes();
}

void TMainForm::setPointerSource(PointerSource *pointer)
{
    m_pace->setPointerSource(pointer);
}

// ---- Creation and closing

void TMainForm::FormCreate()
{
    const QTime now = QDateTime::currentDateTimeUtc().time();
    m_random.seed(static_cast<std::mt19937::result_type>(now.msecsSinceStartOfDay()));

    const PanelSettings defaults;
    FSizeOffset = 0;
    FVis = defaults.vis;
    FPea = defaults.pea;
    FMabataki = defaults.mabataki;
    FBlink = BlinkState();
    FMonoEye = defaults.monoEye;
    FShirome = defaults.shirome;
    FKurome = defaults.kurome;
    FMabuta = defaults.mabuta;
    FEyeHeight = defaults.pupixh;

    PanelSettings settings = currentSettings();
    try {
        auto store = openSettingsStore(kSettingsKeyPath);
        loadPanelSettings(*store, settings);
    } catch (...) {
        applySettings(settings);
        throw;
    }
    applySettings(settings);
}

PanelSettings TMainForm::currentSettings() const
{
    PanelSettings s;
    s.vis = FVis;
    s.shirome = FShirome;
    s.kurome = FKurome;
    s.mabuta = FMabuta;
    s.mabataki = FMabataki;
    s.pea = FPea;
    s.monoEye = FMonoEye;
    s.top = geometry().top();
    s.kuromeSize = kuromeSize->value();
    s.hiritu = ScrollBar3->value();
    s.left = geometry().left();
    s.width = FEyeWidth;
    s.pupixh = FEyeHeight;
    s.lkakudo = Lkakudo->position();
    s.rkakudo = Rkakudo->position();
    s.rinkaku = rinkaku->value();
    s.shut = FShut;
    return s;
}

void TMainForm::applySettings(const PanelSettings &s)
{
    FVis = s.vis;
    FShirome = s.shirome;
    FKurome = s.kurome;
    FMabuta = s.mabuta;
    FMabataki = s.mabataki;
    FPea = s.pea;
    FMonoEye = s.monoEye;
    FEyeWidth = s.width;
    FEyeHeight = s.pupixh;
    FShut = s.shut;
    // Positions are clamped into the controls' ranges without running any handler.
    const QSignalBlocker blockLeft(Edit1), blockRight(Edit2);
    kuromeSize->setValue(s.kuromeSize);
    ScrollBar3->setValue(s.hiritu);
    // The spin boxes keep a signed 16-bit position.
    Lkakudo->setPosition(static_cast<qint16>(s.lkakudo));
    Rkakudo->setPosition(static_cast<qint16>(s.rkakudo));
    rinkaku->setValue(s.rinkaku);
    const QRect place = visibleWindowPlace(QRect(QPoint(s.left, s.top), size()), kDesignedPlace);
    setGeometry(place);
}

void TMainForm::saveSettings()
{
    auto store = openSettingsStore(kSettingsKeyPath);
    savePanelSettings(*store, currentSettings());
    store->close();
}

void TMainForm::FormCloseQuery()
{
    saveSettings();
    m_eyes.hide();
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    // The window stays as it is: the program ends once the close query has
    // passed, and a failing save abandons the close (the error reaches the error box).
    event->ignore();
    FormCloseQuery();
    emit closeAccepted();
}

// ---- Showing

void TMainForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    wakeFrameTick();
    if (!event->spontaneous())
        FormShow();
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
    LMDTrayIcon1->setVisible(true);
}

// ---- Controls

// The eye windows take their size from the outline that a refresh builds, so
// the new width or height reaches them through the refresh.
void TMainForm::refreshEyes()
{
    refreshEye(EyeSide::Left);
    refreshEye(EyeSide::Right);
}

void TMainForm::refreshEye(EyeSide side)
{
    m_eyes.setShape(side, eyeShape(side));
    wakeFrameTick();
}

EyeShape TMainForm::eyeShape(EyeSide side) const
{
    return {ScrollBar1->value(), ScrollBar2->value(),
            side == EyeSide::Left ? Lkakudo->position() : Rkakudo->position()};
}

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
    m_eyes.setVisible(EyeSide::Right, LeftCheck->isChecked());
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

void TMainForm::contextMenuEvent(QContextMenuEvent *event)
{
    const QPoint at = event->reason() == QContextMenuEvent::Keyboard ? mapToGlobal(QPoint(0, 0))
                                                                     : event->globalPos();
    PopupMenu1->exec(at);
}

// ---- Eye display

void TMainForm::eyeDoubleClicked()
{
    show();
    FVis = true;
}

EyeLook TMainForm::eyeLook() const
{
    return {colorFromBgr(FShirome), colorFromBgr(FKurome), colorFromBgr(FMabuta),
            rinkaku->value(),       kuromeSize->value(),   ScrollBar3->value()};
}

void TMainForm::Timer1Timer()
{
    // Ticks may arrive while an error box runs during start-up.
    PointerSource *pointerSource = m_pace->pointerSource();
    if (!m_eyes.isComplete() || !pointerSource)
        return;

    setVisible(FVis);
    if (CheckBox1->isChecked())
        m_eyes.dock();

    // Both eyes share the left eye's bitmap size and centre, and look at one pointer place.
    const QPoint pointer = pointerSource->position();
    const EyeLook look = eyeLook();
    const QSize bitmap = m_eyes.window(EyeSide::Left)->size();
    const QPoint centre(bitmap.width() / 2, bitmap.height() / 2);
    bool changed = false;
    for (const EyeSide side : {EyeSide::Left, EyeSide::Right}) {
        EyeFrameComposer &composer = m_composers[side == EyeSide::Left ? 0 : 1];
        const QPoint eyeCentre = m_eyes.window(side)->geometry().topLeft() + centre;
        if (composer.compose(bitmap, m_eyes.outline(side), look, eyeCentre, pointer,
                             eyelidFrame(FBlink, side)))
            changed = m_eyes.showFrame(side, composer.frame()) || changed;
    }
    FBlink.advance();
    m_pace->settle(changed, FBlink.FBlinking, pointer);
}

bool TMainForm::isFrameTickIdle() const
{
    return m_pace->isIdle();
}

void TMainForm::wakeFrameTick()
{
    m_pace->wake();
}

void TMainForm::Timer2Timer()
{
    Timer2->setInterval(blinkTimerTick(FBlink, [this](int n) { return random(n); }));
    wakeFrameTick();
}

int TMainForm::random(int n)
{
    return std::uniform_int_distribution<int>(0, n - 1)(m_random);
}

// ---- Menus and tray icon

void TMainForm::help1Click()
{
    if (!m_helpForm)
        m_helpForm = new THelpForm(this);
    m_helpForm->showContents(m_helpFile);
}

void TMainForm::HelpH1Click()
{
    help1Click();
}

void TMainForm::contClick()
{
    show();
    raise();
    activateWindow();
    FVis = true;
}

void TMainForm::N1Click()
{
    m_eyes.hide();
    N1->setEnabled(false);
    N2->setEnabled(true);
    FShut = true;
}

void TMainForm::N2Click()
{
    m_eyes.setVisible(EyeSide::Right, true);
    m_eyes.setVisible(EyeSide::Left, LeftCheck->isChecked());
    N1->setEnabled(true);
    N2->setEnabled(false);
    FShut = false;
}

void TMainForm::owariClick()
{
    close();
}

void TMainForm::CloseC1Click()
{
    close();
}

void TMainForm::LMDTrayIcon1Click()
{
    show();
    FVis = true;
}

// ---- Extras

namespace {
// Shows the one window made at start-up, or brings it to the front when it is
// already shown; a minimised window comes back as it was.
void showAndRaise(QWidget *window)
{
    if (!window)
        return;
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}
} // namespace

void TMainForm::F1Click()
{
    showAndRaise(m_fontViewer);
}

void TMainForm::C1Click()
{
    launch(LaunchTarget::Calculator);
}

void TMainForm::M1Click()
{
    launch(LaunchTarget::TextEditor);
}

void TMainForm::D1Click()
{
    showAndRaise(m_calendar);
}

void TMainForm::Explore1Click()
{
    launch(LaunchTarget::FileManager);
}
