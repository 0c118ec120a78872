#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QSyntaxHighlighter>

// Shows the characters that the chosen face lacks in a fallback face, so a
// Latin-only face still shows the Japanese sample lines. The fallback is named
// outright: Qt's own glyph borrowing searches every installed face for one.
class FallbackHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    FallbackHighlighter(QTextDocument *document, const QString &fallbackFace);

    // The face the text is shown in, alone; the text is shown again.
    void setFace(const QFont &face);

protected:
    void highlightBlock(const QString &text) override;

private:
    QFontMetrics m_metrics;
    QTextCharFormat m_fallback;
    bool m_active = false;
};
