#include "panel/thelpform.h"

#include "widgets/pupixicon.h"
#include "widgets/windowplace.h"

#include <QApplication>
#include <QFileInfo>
#include <QMargins>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

namespace {
const QSize kDesignedSize(560, 520);
// The window manager's frame around the window before it has been shown once: a title
// bar and thin borders.
const QMargins kFrameGuess(4, 28, 4, 4);
} // namespace

THelpForm::THelpForm(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral("Pupix2 ヘルプ"));
    setWindowIcon(pupixIcon());
    m_browser = new QTextBrowser(this);
    m_browser->setOpenExternalLinks(true);
    m_browser->setAccessibleName(QStringLiteral("ヘルプ"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    resize(kDesignedSize);
}

void THelpForm::showContents(const QString &file)
{
    if (QFileInfo::exists(file)) {
        m_browser->setSource(QUrl::fromLocalFile(file));
        m_browser->scrollToAnchor(QStringLiteral("contents"));
    } else {
        m_browser->setPlainText(QStringLiteral("ヘルプファイル %1 が見つかりません。").arg(file));
    }
    showOver(QApplication::activeModalWidget());
}

void THelpForm::showOver(QWidget *modal)
{
    // An application-modal window (the all-fonts sheet) blocks every window but
    // its own: asked from there, help opens as one of its windows, in front of it.
    QWidget *owner = modal && modal != this ? modal->window() : parentWidget();
    QWindow *ownerWindow = owner ? owner->window()->windowHandle() : nullptr;
    if (!windowHandle())
        create();
    if (windowHandle()->transientParent() != ownerWindow) {
        // The window manager reads the owner when the window is mapped.
        hide();
        windowHandle()->setTransientParent(ownerWindow);
    }
    if (!isVisible())
        fitOnScreen(owner);
    show();
    raise();
    activateWindow();
}

// On a small or scaled screen the designed size may not fit: the window, frame and all,
// is kept inside the available area of its owner's screen.
void THelpForm::fitOnScreen(const QWidget *owner)
{
    const QMargins known = windowHandle()->frameMargins();
    const QMargins frame = known.isNull() ? kFrameGuess : known;
    const QRect area = availableAreaUnder(owner ? owner->frameGeometry() : frameGeometry());
    const QSize margins(frame.left() + frame.right(), frame.top() + frame.bottom());
    resize(size().boundedTo(area.size() - margins));
    // Placed by the program the first time, it stays where the user put it while it fits.
    const QSize outer = size() + margins;
    const QPoint corner = testAttribute(Qt::WA_Moved)
                              ? frameGeometry().topLeft()
                              : area.center() - QRect(QPoint(), outer).center();
    // The window itself is placed, inside its frame: the frame goes around it there.
    const QPoint inside(frame.left(), frame.top());
    setGeometry(QRect(placeInside(QRect(corner, outer), area).topLeft() + inside, size()));
}
