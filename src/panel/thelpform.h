#pragma once

#include <QWidget>

class QTextBrowser;

// The help window: the program's own help document, opened at its contents.
class THelpForm : public QWidget
{
    Q_OBJECT

public:
    explicit THelpForm(QWidget *parent = nullptr);

    // Loads `file` and shows it from its contents, in front, taking input even
    // while a modal window is open.
    void showContents(const QString &file);

    QTextBrowser *browser() const { return m_browser; }

private:
    void showOver(QWidget *modal);
    void fitOnScreen(const QWidget *owner);

    QTextBrowser *m_browser;
};
