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
#include "widgets/namedobject.h"
#include "widgets/tupdown.h"
#include "widgets/windowplace.h"

#include <QAbstractTextDocumentLayout>
#include <QCheckBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolButton>

TForm1 *Form1 = nullptr;

namespace {
// The list's designed width; the sample takes the rest of the splitter.
constexpr int kListWidth = 161;
} // namespace

TForm1::TForm1() : QWidget(nullptr, Qt::Window)
{
    setFont(windowFont(kWindowFace, 12));
    setupUi(this);
    windowLayout->setMenuBar(MainMenu1);
    // The captions size their labels and boxes, in whatever face stands in for the window face.
    for (QWidget *captioned :
         std::initializer_list<QWidget *>{Label3, Label2, CheckBox1, CheckBox2})
        captioned->adjustSize();
    prepareTopBar();
    preparePanes();
    connectMenus();
    openContextMenusWithShiftF10(this);
    showFocusFromTheStart(this);
}

TForm1::~TForm1()
{
    // The boxes have no parent, so Qt does not delete them with this window. An entry whose box
    // has closed reads null, and deleting null does nothing.
    for (const QPointer<TAboutBox> &box : std::as_const(m_versionBoxes))
        delete box.data();
}

void TForm1::prepareTopBar()
{
    SpeedButton3->setIcon(tableGlyph());
    SpeedButton2->setIcon(printerGlyph());
    connect(SpeedButton3, &QToolButton::clicked, this, &TForm1::SpeedButton3Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TForm1::BitBtn2Click);
    for (QCheckBox *box : {CheckBox1, CheckBox2})
        connect(box, &QCheckBox::clicked, this, &TForm1::CheckBox2Click);

    Edit1->setAttribute(Qt::WA_InputMethodEnabled, false);
    UpDown1->attach(Edit1, 5, 50);
    UpDown1->setPosition(15);
    UpDown1->setAccessibleCaption(Label1->text(), QStringLiteral("ポイント"));
    connect(Edit1, &QLineEdit::textChanged, this, &TForm1::Edit1Change);
}

void TForm1::preparePanes()
{
    // Mouse and keyboard both move the current row; selecting by program blocks this.
    connect(ListBox1, &QListWidget::currentRowChanged, this, &TForm1::ListBox1Click);

    Memo1->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QFont preview(installedFace(kWindowFace));
    preview.setPixelSize(29);
    Memo1->setFont(preview);
    m_fallback = new FallbackHighlighter(Memo1->document(), installedFace(kWindowFace));

    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({kListWidth, width() - kListWidth - Splitter1->handleWidth()});
}

void TForm1::connectMenus()
{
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
    Label2->adjustSize();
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
    // The values go in by position, in the order SheetContent declares its fields. The last two
    // are both strings, so swapping them would still compile. Position and text are passed
    // separately because the typed text need not be a valid size.
    return {fontEntries(), memoDisplayLines(), sizePosition(), sizeText(), font().family()};
}

QString TForm1::selectedFace() const
{
    const QListWidgetItem *item = ListBox1->currentItem();
    // An empty name is a usable answer: printSampleSheet then prints in the default font.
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
    // Returns the lines as wrapped on screen, not the paragraphs. The starting text ends in a line
    // break and so has six blocks, the last one empty; unwrapped, it gives five lines. In a narrow
    // memo one block may give several.
    QStringList lines;
    const QTextDocument *document = Memo1->document();
    QAbstractTextDocumentLayout *layout = document->documentLayout();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        // Asking for a block's box lays it out at the memo's width if it was not yet.
        layout->blockBoundingRect(block);
        const QTextLayout *lineLayout = block.layout();
        // A block without laid-out lines still counts, as one line with its whole text, so no text
        // is lost.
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
    // Placed by the window manager at its designed size where that fits the screen;
    // on a small or scaled one it is made to fit first.
    if (!event->spontaneous())
        fitOnScreen(this, nullptr, FirstPlace::WindowManagers);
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
    // Holds back currentRowChanged, so selecting the row does not run ListBox1Click and set the
    // preview again.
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
    // The highlighter keeps its own face, so it has to be told of each change made to the memo's.
    m_fallback->setFace(preview);
}

void TForm1::Edit1Change()
{
    QFont preview = Memo1->font();
    // The size is read from UpDown1, not parsed from the text. If the edit left the position
    // unchanged, the memo is spared a new layout. A font sized in pixels reports -1 here, so it
    // never matches.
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
    // Without a list form the button does nothing. Otherwise showModal runs its own event loop on
    // a copy of the content, and this call waits until that window is hidden.
    if (m_listForm)
        m_listForm->showModal(sheetContent());
}

QPrintDialog *TForm1::PrSetup()
{
    if (!m_prSetup)
        m_prSetup = named(new CheckedPrintDialog(&sharedPrinter(), this), "PrSetup");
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
    // Clicking the button keeps one path for both: a disabled button would also stop the menu
    // entry.
    SpeedButton3->click();
}

void TForm1::S1Click()
{
    SpeedButton2->click();
}

void TForm1::N1Click()
{
    // A box of its own for each use; the start-up box stays unshown. The viewer owns
    // it, so that it stays a dialog of the viewer's, with no taskbar entry of its own.
    auto *box = new TAboutBox(this);
    m_versionBoxes.removeIf([](const QPointer<TAboutBox> &closed) { return closed.isNull(); });
    m_versionBoxes.append(box);
    box->show();
}
