#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QFile>
#include <QProcess>
#include <QSpinBox>
#include <QTimer>
#include <QWidget>
#include <functional>

// Answers the next modal window (a print dialog, an error box) once it is up:
// the modal loop runs inside the handler under test, so the answer comes from a
// timer. Gives up after a deadline so a missing window fails the test instead of
// hanging it.
class ModalAnswer : public QObject
{
public:
    explicit ModalAnswer(std::function<void(QWidget *)> answer, int deadlineMs = 10000)
        : m_answer(std::move(answer)), m_deadline(deadlineMs)
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start();
    }

    bool answered() const { return m_answered; }
    QString className() const { return m_className; }
    QString text() const { return m_text; }

private:
    void poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal) {
            if (m_deadline.hasExpired())
                m_timer.stop();
            return;
        }
        m_timer.stop();
        m_answered = true;
        m_className = QString::fromLatin1(modal->metaObject()->className());
        m_text = modal->property("text").toString();
        m_answer(modal);
    }

    std::function<void(QWidget *)> m_answer;
    QDeadlineTimer m_deadline;
    QTimer m_timer;
    bool m_answered = false;
    QString m_className;
    QString m_text;
};

// Output of a poppler tool run on `pdf`, or empty when it failed.
inline QString popplerOutput(const QString &tool, QStringList arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text of each page of `pdf`, in order, as pdftotext reads it.
inline QStringList pdfPageTexts(const QString &pdf)
{
    QStringList pages = popplerOutput(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")})
                            .split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty())
        pages.removeLast(); // after the last page's form feed
    for (QString &page : pages)
        page = page.trimmed();
    return pages;
}

// Sets a print dialog's page range (0 and 0 for every page), copies and
// collation as a user sets them, then confirms it.
inline void acceptPagesAndCopies(QWidget *dialog, int from, int to, int copies, bool collate)
{
    const auto button = [dialog](const char *name) {
        return dialog->findChild<QAbstractButton *>(QLatin1String(name));
    };
    const auto spin = [dialog](const char *name) {
        return dialog->findChild<QSpinBox *>(QLatin1String(name));
    };
    if (from > 0) {
        button("printRange")->setChecked(true);
        spin("from")->setValue(from);
        spin("to")->setValue(to);
    } else {
        button("printAll")->setChecked(true);
    }
    spin("copies")->setValue(copies);
    button("collate")->setChecked(collate);
    static_cast<QDialog *>(dialog)->accept();
}
