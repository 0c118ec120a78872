#include "fontviewer/tform1.h"

#include "faces/japanesefaces.h"
#include "fontviewer/checkedprintdialog.h"
#include "fontviewer/fallbackhighlighter.h"
#include "fontviewer/fontlist.h"
#include "fontviewer/lineprinter.h"
#include "fontviewer/samplesheet.h"
#include "fontviewer/sharedprinter.h"
#include "fontviewer/taboutbox.h"
#include "fontviewer/tlistform.h"
#include "fontviewer/viewerglyphs.h"
#include "widgets/keyboarduse.h"
#include "widgets/tupdown.h"

#include <QAbstractTextDocumentLayout>
#include <QCheckBox>
#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolButton>
#include <QVBoxLayout>

TForm1 *Form1 = nullptr;

namespace {
const QString kSampleText =
    QStringLiteral("ABCDEFG\nabcdefg\n1234567890\n日本語\nあいうえおかきくけこ\n");

QFrame *panel(QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setFrameShape(QFrame::NoFrame);
    return frame;
}

QToolButton *speedButton(const QString &caption, const QIcon &glyph, QRect place, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setText(caption);
    button->setIcon(glyph);
    button->setIconSize(QSize(16, 16));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    button->setGeometry(place);
    return button;
}
} // namespace

TForm1::TForm1() : QWidget(nullptr, Qt::Window)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("フォントビューワ"));
    setFont(windowFont(kWindowFace, 12));

    createTopBar();
    createPanes();
    createMenus();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(MainMenu1);
    layout->addWidget(Panel1);
    layout->addWidget(Splitter1, 1);
    resize(463, 251);
    openContextMenusWithShiftF10(this);
    showFocusFromTheStart(this);
}

TForm1::~TForm1()
{
    for (const QPointer<TAboutBox> &box : std::as_const(m_versionBoxes))
        delete box.data();
}

void TForm1::createTopBar()
{
    Panel1 = panel(this);
    Panel1->setFixedHeight(49);
    Label3 = new QLabel(QStringLiteral("フォント数"), Panel1);
    Label3->move(8, 11);
    Label2 = new QLabel(QStringLiteral("Label2"), Panel1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->move(64, 11);
    SpeedButton3 =
        speedButton(QStringLiteral("全フォント表示"), tableGlyph(), {106, 4, 103, 22}, Panel1);
    SpeedButton3->setObjectName(QStringLiteral("SpeedButton3"));
    SpeedButton2 =
        speedButton(QStringLiteral("選択フォント印刷"), printerGlyph(), {209, 4, 112, 22}, Panel1);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    connect(SpeedButton3, &QToolButton::clicked, this, &TForm1::SpeedButton3Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TForm1::BitBtn2Click);

    CheckBox1 = new QCheckBox(QStringLiteral("太字"), Panel1);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->move(24, 30);
    CheckBox2 = new QCheckBox(QStringLiteral("斜体"), Panel1);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    CheckBox2->move(80, 30);
    for (QCheckBox *box : {CheckBox1, CheckBox2})
        connect(box, &QCheckBox::clicked, this, &TForm1::CheckBox2Click);

    Label1 = new QLabel(QStringLiteral("フォントサイズ"), Panel1);
    Label1->setGeometry(152, 32, 73, 14);
    Label1->setWordWrap(true);
    Edit1 = new QLineEdit(Panel1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(228, 27, 29, 20);
    Edit1->setToolTip(QStringLiteral("プリントするフォントのサイズ"));
    Edit1->setAttribute(Qt::WA_InputMethodEnabled, false);
    UpDown1 = new TUpDown(Edit1, 5, 50, Panel1);
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    UpDown1->setGeometry(257, 27, 15, 20);
    UpDown1->setPosition(15);
    UpDown1->setAccessibleCaption(Label1->text(), QStringLiteral("ポイント"));
    connect(Edit1, &QLineEdit::textChanged, this, &TForm1::Edit1Change);
}

void TForm1::createPanes()
{
    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setHandleWidth(8);
    Splitter1->setChildrenCollapsible(false);

    Panel2 = panel(Splitter1);
    ListBox1 = new QListWidget(Panel2);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox1->setUniformItemSizes(true);
    ListBox1->setAccessibleName(QStringLiteral("フォント"));
    auto *listLayout = new QVBoxLayout(Panel2);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(ListBox1);
    // Mouse and keyboard both move the current row; selecting by program blocks this.
    connect(ListBox1, &QListWidget::currentRowChanged, this, &TForm1::ListBox1Click);

    Panel3 = panel(Splitter1);
    Memo1 = new QPlainTextEdit(Panel3);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Tab leaves the sample for the next control rather than being typed into it.
    Memo1->setTabChangesFocus(true);
    Memo1->setAccessibleName(QStringLiteral("サンプル"));
    QFont preview(installedFace(kWindowFace));
    preview.setPixelSize(29);
    Memo1->setFont(preview);
    Memo1->setPlainText(kSampleText);
    m_fallback = new FallbackHighlighter(Memo1->document(), installedFace(kWindowFace));
    auto *memoLayout = new QVBoxLayout(Panel3);
    memoLayout->setContentsMargins(0, 0, 0, 0);
    memoLayout->addWidget(Memo1);

    Splitter1->addWidget(Panel2);
    Splitter1->addWidget(Panel3);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({161, 463 - 161 - 8});
}

void TForm1::createMenus()
{
    MainMenu1 = new QMenuBar(this);
    Menu1 = MainMenu1->addAction(QStringLiteral("終了 (&X)"));
    Print1 = MainMenu1->addMenu(QStringLiteral("印刷 (&P)"));
    A1 = Print1->addAction(QStringLiteral("全フォント表示 (&A)"));
    S1 = Print1->addAction(QStringLiteral("選択フォント印刷(&S)"));
    Help1 = MainMenu1->addMenu(QStringLiteral("ヘルプ (&H)"));
    N1 = Help1->addAction(QStringLiteral("バージョン情報 (&A)"));
    Menu1->setObjectName(QStringLiteral("Menu1"));
    A1->setObjectName(QStringLiteral("A1"));
    S1->setObjectName(QStringLiteral("S1"));
    N1->setObjectName(QStringLiteral("N1"));
    connect(Menu1, &QAction::triggered, this, &TForm1::Menu1Click);
    connect(A1, &QAction::triggered, this, &TForm1::A1Click);
    connect(S1, &QAction::triggered, this, &TForm1::S1Click);
    connect(N1, &QAction::triggered, this, &TForm1::N1Click);
}

void TForm1::FormCreate()
{
    LoadFontList(QFontDatabase::families());
}

void TForm1::LoadFontList(const QStringList &names)
{
    ListBox1->clear();
    ListBox1->addItems(fontListFrom(names));
    Label2->setText(QString::number(ListBox1->count()));
    QFont preview = Memo1->font();
    // With no face at all the preview keeps its designed face.
    if (ListBox1->count() > 0)
        useFaceAlone(preview, ListBox1->item(0)->text());
    preview.setPointSize(UpDown1->position());
    Memo1->setFont(preview);
    // Asking the face for its glyphs loads it; a hidden viewer waits until shown.
    if (isVisible())
        m_fallback->setFace(preview);
}

QStringList TForm1::fontEntries() const
{
    QStringList entries;
    entries.reserve(ListBox1->count());
    for (int i = 0; i < ListBox1->count(); ++i)
        entries.append(ListBox1->item(i)->text());
    return entries;
}

SheetContent TForm1::sheetContent() const
{
    return {fontEntries(), memoDisplayLines(), sizePosition(), sizeText(), font().family()};
}

QString TForm1::selectedFace() const
{
    const QListWidgetItem *item = ListBox1->currentItem();
    return item ? item->text() : QString();
}

int TForm1::sizePosition() const
{
    return UpDown1->position();
}

QString TForm1::sizeText() const
{
    return Edit1->text();
}

QStringList TForm1::memoDisplayLines() const
{
    QStringList lines;
    const QTextDocument *document = Memo1->document();
    QAbstractTextDocumentLayout *layout = document->documentLayout();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        // Asking for a block's box lays it out at the memo's width if it was not yet.
        layout->blockBoundingRect(block);
        const QTextLayout *lineLayout = block.layout();
        if (!lineLayout || lineLayout->lineCount() == 0) {
            lines.append(text);
            continue;
        }
        for (int i = 0; i < lineLayout->lineCount(); ++i) {
            const QTextLine line = lineLayout->lineAt(i);
            lines.append(text.mid(line.textStart(), line.textLength()));
        }
    }
    // The empty line after a final line break is no line of the text.
    if (!lines.isEmpty() && lines.back().isEmpty() && document->lastBlock().text().isEmpty())
        lines.removeLast();
    return lines;
}

void TForm1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous()) {
        m_fallback->setFace(Memo1->font());
        FormShow();
    }
}

void TForm1::FormShow()
{
    if (ListBox1->count() == 0)
        return;
    const QSignalBlocker blocker(ListBox1);
    ListBox1->setCurrentRow(0);
}

void TForm1::ListBox1Click()
{
    const QListWidgetItem *item = ListBox1->currentItem();
    if (!item)
        return;
    QFont preview = Memo1->font();
    useFaceAlone(preview, item->text());
    Memo1->setFont(preview);
    m_fallback->setFace(preview);
}

void TForm1::Edit1Change()
{
    QFont preview = Memo1->font();
    if (preview.pointSize() == UpDown1->position())
        return;
    preview.setPointSize(UpDown1->position());
    Memo1->setFont(preview);
}

void TForm1::CheckBox2Click()
{
    UpdatePreviewStyle();
}

void TForm1::UpdatePreviewStyle()
{
    QFont preview = Memo1->font();
    preview.setBold(CheckBox1->isChecked());
    preview.setItalic(CheckBox2->isChecked());
    Memo1->setFont(preview);
}

void TForm1::SpeedButton3Click()
{
    if (m_listForm)
        m_listForm->showModal(sheetContent());
}

QPrintDialog *TForm1::PrSetup()
{
    if (!m_prSetup) {
        m_prSetup = new CheckedPrintDialog(&sharedPrinter(), this);
        m_prSetup->setObjectName(QStringLiteral("PrSetup"));
    }
    return m_prSetup;
}

void TForm1::BitBtn2Click()
{
    if (!printServerReady(this))
        return;
    if (PrSetup()->exec() != QDialog::Accepted)
        return;
    // Read now: the job runs on a thread of its own, while the windows stay live.
    printOnSharedPrinter(this,
                         [face = selectedFace(), text = Memo1->toPlainText()](QPrinter &device) {
                             LinePrinter printer(&device);
                             printer.open();
                             printSampleSheet(printer, face, text);
                             printer.close();
                         });
}

void TForm1::Menu1Click()
{
    close();
}

void TForm1::A1Click()
{
    SpeedButton3->click();
}

void TForm1::S1Click()
{
    SpeedButton2->click();
}

void TForm1::N1Click()
{
    // A box of its own for each use; the start-up box stays unshown.
    auto *box = new TAboutBox;
    m_versionBoxes.removeIf([](const QPointer<TAboutBox> &closed) { return closed.isNull(); });
    m_versionBoxes.append(box);
    box->show();
}
