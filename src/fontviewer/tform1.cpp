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
#include "ui_tform1.h"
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

TForm1::TForm1() : QWidget(nullptr, Qt::Window), ui(std::make_unique<Ui::TForm1>())
{
    setFont(windowFont(kWindowFace, 12));
    ui->setupUi(this);
    ui->layout->setMenuBar(ui->MainMenu1);
    // The captions size their labels and boxes, in whatever face stands in for the window face.
    for (QWidget *captioned :
         std::initializer_list<QWidget *>{ui->Label3, ui->Label2, ui->CheckBox1, ui->CheckBox2})
        captioned->adjustSize();
    prepareTopBar();
    preparePanes();
    connectMenus();
    openContextMenusWithShiftF10(this);
    showFocusFromTheStart(this);
}

TForm1::~TForm1()
{
    for (const QPointer<TAboutBox> &box : std::as_const(m_versionBoxes))
        delete box.data();
}

void TForm1::prepareTopBar()
{
    ui->SpeedButton3->setIcon(tableGlyph());
    ui->SpeedButton2->setIcon(printerGlyph());
    connect(ui->SpeedButton3, &QToolButton::clicked, this, &TForm1::SpeedButton3Click);
    connect(ui->SpeedButton2, &QToolButton::clicked, this, &TForm1::BitBtn2Click);
    for (QCheckBox *box : {ui->CheckBox1, ui->CheckBox2})
        connect(box, &QCheckBox::clicked, this, &TForm1::CheckBox2Click);

    ui->Edit1->setAttribute(Qt::WA_InputMethodEnabled, false);
    ui->UpDown1->attach(ui->Edit1, 5, 50);
    ui->UpDown1->setPosition(15);
    ui->UpDown1->setAccessibleCaption(ui->Label1->text(), QStringLiteral("ポイント"));
    connect(ui->Edit1, &QLineEdit::textChanged, this, &TForm1::Edit1Change);
}

void TForm1::preparePanes()
{
    // Mouse and keyboard both move the current row; selecting by program blocks this.
    connect(ui->ListBox1, &QListWidget::currentRowChanged, this, &TForm1::ListBox1Click);

    ui->Memo1->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QFont preview(installedFace(kWindowFace));
    preview.setPixelSize(29);
    ui->Memo1->setFont(preview);
    m_fallback = new FallbackHighlighter(ui->Memo1->document(), installedFace(kWindowFace));

    ui->Splitter1->setStretchFactor(1, 1);
    ui->Splitter1->setSizes({kListWidth, width() - kListWidth - ui->Splitter1->handleWidth()});
}

void TForm1::connectMenus()
{
    connect(ui->Menu1, &QAction::triggered, this, &TForm1::Menu1Click);
    connect(ui->A1, &QAction::triggered, this, &TForm1::A1Click);
    connect(ui->S1, &QAction::triggered, this, &TForm1::S1Click);
    connect(ui->N1, &QAction::triggered, this, &TForm1::N1Click);
}

void TForm1::FormCreate()
{
    LoadFontList(QFontDatabase::families());
}

void TForm1::LoadFontList(const QStringList &names)
{
    ui->ListBox1->clear();
    ui->ListBox1->addItems(fontListFrom(names));
    ui->Label2->setText(QString::number(ui->ListBox1->count()));
    ui->Label2->adjustSize();
    QFont preview = ui->Memo1->font();
    // With no face at all the preview keeps its designed face.
    if (ui->ListBox1->count() > 0)
        useFaceAlone(preview, ui->ListBox1->item(0)->text());
    preview.setPointSize(ui->UpDown1->position());
    ui->Memo1->setFont(preview);
    // Asking the face for its glyphs loads it; a hidden viewer waits until shown.
    if (isVisible())
        m_fallback->setFace(preview);
}

QStringList TForm1::fontEntries() const
{
    QStringList entries;
    entries.reserve(ui->ListBox1->count());
    for (int i = 0; i < ui->ListBox1->count(); ++i)
        entries.append(ui->ListBox1->item(i)->text());
    return entries;
}

SheetContent TForm1::sheetContent() const
{
    return {fontEntries(), memoDisplayLines(), sizePosition(), sizeText(), font().family()};
}

QString TForm1::selectedFace() const
{
    const QListWidgetItem *item = ui->ListBox1->currentItem();
    return item ? item->text() : QString();
}

int TForm1::sizePosition() const
{
    return ui->UpDown1->position();
}

QString TForm1::sizeText() const
{
    return ui->Edit1->text();
}

QStringList TForm1::memoDisplayLines() const
{
    QStringList lines;
    const QTextDocument *document = ui->Memo1->document();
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
    // Placed by the window manager at its designed size where that fits the screen;
    // on a small or scaled one it is made to fit first.
    if (!event->spontaneous())
        fitOnScreen(this, nullptr, FirstPlace::WindowManagers);
    QWidget::showEvent(event);
    if (!event->spontaneous()) {
        m_fallback->setFace(ui->Memo1->font());
        FormShow();
    }
}

void TForm1::FormShow()
{
    if (ui->ListBox1->count() == 0)
        return;
    const QSignalBlocker blocker(ui->ListBox1);
    ui->ListBox1->setCurrentRow(0);
}

void TForm1::ListBox1Click()
{
    const QListWidgetItem *item = ui->ListBox1->currentItem();
    if (!item)
        return;
    QFont preview = ui->Memo1->font();
    useFaceAlone(preview, item->text());
    ui->Memo1->setFont(preview);
    m_fallback->setFace(preview);
}

void TForm1::Edit1Change()
{
    QFont preview = ui->Memo1->font();
    if (preview.pointSize() == ui->UpDown1->position())
        return;
    preview.setPointSize(ui->UpDown1->position());
    ui->Memo1->setFont(preview);
}

void TForm1::CheckBox2Click()
{
    UpdatePreviewStyle();
}

void TForm1::UpdatePreviewStyle()
{
    QFont preview = ui->Memo1->font();
    preview.setBold(ui->CheckBox1->isChecked());
    preview.setItalic(ui->CheckBox2->isChecked());
    ui->Memo1->setFont(preview);
}

void TForm1::SpeedButton3Click()
{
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
    printOnSharedPrinter(
        this, [face = selectedFace(), text = ui->Memo1->toPlainText()](QPrinter &device) {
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
    ui->SpeedButton3->click();
}

void TForm1::S1Click()
{
    ui->SpeedButton2->click();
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
