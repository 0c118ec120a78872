#include "fontviewer/tlistform.h"

#include "faces/japanesefaces.h"
#include "fontviewer/checkedprintdialog.h"
#include "fontviewer/commatext.h"
#include "fontviewer/coverageruns.h"
#include "fontviewer/documentprint.h"
#include "fontviewer/farlinesrelease.h"
#include "fontviewer/sharedprinter.h"
#include "fontviewer/tprogform.h"
#include "fontviewer/viewerglyphs.h"
#include "widgets/keyboarduse.h"
#include "widgets/namedobject.h"
#include "widgets/windowplace.h"

#include <QEventLoop>
#include <QFontDatabase>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QScopeGuard>
#include <QShowEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>
#include <memory>

TListForm *ListForm = nullptr;

namespace {
const QString kSampleEnd = QStringLiteral("\u3000\u3000\u3000");
constexpr int kFaceNumber = QTextFormat::UserProperty + 1;
} // namespace

TListForm::TListForm() : QWidget(nullptr, Qt::Window)
{
    setFont(windowFont(kWindowFace, 12));
    setupUi(this);
    windowLayout->setMenuBar(MainMenu1);
    // The captions size their labels, in whatever face stands in for the window face.
    for (QLabel *label : {Label1, Label2})
        label->adjustSize();
    SpeedButton1->setIcon(printerGlyph());
    m_farLines = new FarLinesRelease(RichEdit1);
    connect(SpeedButton1, &QToolButton::clicked, this, &TListForm::SpeedButton1Click);
    connect(Exit1, &QAction::triggered, this, &TListForm::Exit1Click);
    connect(Print1, &QAction::triggered, this, &TListForm::Print1Click);
    connect(Help1, &QAction::triggered, this, &TListForm::Help1Click);
    openContextMenusWithShiftF10(this);
    showFocusFromTheStart(this);
}

TListForm::~TListForm() = default;

TProgForm *TListForm::progressWindow() const
{
    return m_progress;
}

void TListForm::showModal(const SheetContent &content)
{
    m_content = content;
    setWindowModality(Qt::ApplicationModal);
    show();
    // Closed while it was being built (a queued call handled as the progress
    // window came up): no modal loop for a window nobody sees.
    if (!isVisible())
        return;
    raise();
    activateWindow();
    QEventLoop loop;
    m_modalLoop = &loop;
    loop.exec(QEventLoop::DialogExec);
    m_modalLoop = nullptr;
}

void TListForm::showEvent(QShowEvent *event)
{
    // Placed by the window manager at its designed size where that fits the screen;
    // on a small or scaled one it is made to fit first.
    if (!event->spontaneous())
        fitOnScreen(this, nullptr, FirstPlace::WindowManagers);
    QWidget::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TListForm::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (m_modalLoop && !event->spontaneous())
        m_modalLoop->quit();
}

void TListForm::FormShow()
{
    Label2->setText(m_content.sizeText);
    BuildSheet();
}

void TListForm::BuildSheet()
{
    // A dialog of the sheet's: in front of it, with no taskbar entry of its own.
    m_progress = new TProgForm(this);
    const QPointer<TProgForm> progress = m_progress;
    // The progress window goes away however the build ends.
    const auto release = qScopeGuard([progress] {
        if (progress) {
            progress->close();
            progress->deleteLater();
        }
    });
    // Painted before the first face; the bar then repaints itself at each step
    // while the build holds the event loop.
    progress->showPainted();

    const QStringList &faces = m_content.faces;
    const qsizetype n = faces.size();
    progress->ProgressBar1->setMaximum(int(n - 1));

    // Built apart from the view and then handed to it whole. The view lays out
    // only the lines it shows, so a face is loaded when its lines come on screen
    // and a sheet of thousands of faces opens and reaches its end at once.
    const QPointer<QTextDocument> shown = RichEdit1->document();
    auto *document = new QTextDocument(RichEdit1);
    document->setDocumentLayout(new QPlainTextDocumentLayout(document));
    document->setDefaultFont(shown->defaultFont());
    document->setDefaultTextOption(shown->defaultTextOption());
    document->setUndoRedoEnabled(false);
    QTextCursor cursor(document);
    cursor.beginEditBlock();

    QTextCharFormat heading;
    heading.setFontPointSize(15);
    heading.setFontFamilies(QStringList{m_content.headingFace});
    heading.setForeground(QColor(255, 0, 0));
    QTextCharFormat sample;
    sample.setFontPointSize(m_content.size);
    sample.setForeground(QColor(0, 0, 0));
    sample.setFontStyleStrategy(QFont::NoFontMerging); // the face alone, as in the preview
    // What a face lacks is shown in the window face, as the preview shows it.
    QTextCharFormat fallback = sample;
    const QString fallbackFace = installedFace(kWindowFace);
    fallback.setFontFamilies(QStringList{fallbackFace});
    const QString sampleLine = commaText(m_content.sampleLines) + kSampleEnd;

    for (qsizetype i = 0; i < n; ++i) {
        progress->ProgressBar1->setValue(int(i));
        cursor.insertText(faces[i], heading);
        cursor.insertBlock(QTextBlockFormat(), heading);
        sample.setFontFamilies(QStringList{faceBehindAlias(faces[i])});
        // The document finds a format by a hash that sees neither a list's nor a
        // name's content; a number of its own keeps each face's format from
        // being compared with every face's format so far.
        sample.setProperty(kFaceNumber, int(i));
        // Asked from the face list, not from the face itself: loading thousands
        // of faces makes fontconfig match each against all installed ones.
        const bool japanese =
            faces[i] == fallbackFace ||
            QFontDatabase::writingSystems(faces[i]).contains(QFontDatabase::Japanese);
        const auto holds = [japanese](char32_t character) {
            return japanese || !isJapaneseText(character);
        };
        for (const CoverageRun &run : coverageRuns(sampleLine, holds))
            cursor.insertText(sampleLine.mid(run.start, run.length),
                              run.missing ? fallback : sample);
        cursor.insertBlock(QTextBlockFormat(), sample);
    }
    cursor.endEditBlock();
    document->setUndoRedoEnabled(true);
    RichEdit1->setDocument(document); // releases the view's first document itself
    m_farLines->reset();
    if (shown && shown->parent() == RichEdit1)
        delete shown;
    RichEdit1->moveCursor(QTextCursor::Start);
}

QPrintDialog *TListForm::PrSetD()
{
    if (!m_prSetD)
        m_prSetD = named(new CheckedPrintDialog(&sharedPrinter(), this), "PrSetD");
    return m_prSetD;
}

void TListForm::SpeedButton1Click()
{
    if (!printServerReady(this))
        return;
    if (PrSetD()->exec() != QDialog::Accepted)
        return;
    // The sheet as it stands now, the job's own: it runs on a thread of its own, while the sheet
    // stays open to edits, and may outlive the sheet's content when its server stops answering.
    // Released where the sheet lives.
    const std::shared_ptr<QTextDocument> sheet(RichEdit1->document()->clone(),
                                               [](QTextDocument *copy) { copy->deleteLater(); });
    printOnSharedPrinter(this, [sheet](QPrinter &printer) {
        printer.setDocName(QStringLiteral("フォントビューワ"));
        printDocument(*sheet, printer);
    });
}

void TListForm::Print1Click()
{
    SpeedButton1->click();
}

void TListForm::Exit1Click()
{
    close();
}

void TListForm::Help1Click()
{
    emit helpRequested();
}
