#include "panel/thelpform.h"

#include "widgets/pupixicon.h"

#include <QApplication>
#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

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
    resize(560, 520);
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
    show();
    raise();
    activateWindow();
}
