#include "thelpform.h"

#include "pupixicon.h"

#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

THelpForm::THelpForm(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral("Pupix2 ヘルプ"));
    setWindowIcon(pupixIcon());
    m_browser = new QTextBrowser(this);
    m_browser->setOpenExternalLinks(true);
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
    show();
    raise();
    activateWindow();
}
