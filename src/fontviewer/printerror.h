#pragma once

#include <stdexcept>

// A printer or print file that failed; its text is shown in the error box.
class PrintError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// What a print job that fails at each of its steps reports.
inline constexpr char kCannotStartPrinting[] =
    "印刷を開始できません。プリンタまたは出力先を確認してください。";
inline constexpr char kCannotStartPage[] = "新しいページを始められません。";
inline constexpr char kCannotEndPrinting[] =
    "印刷を終了できません。プリンタまたは出力先を確認してください。";
// What a job that the queue (%1) has taken and then fails reports.
inline constexpr char kQueueAbortedJob[] =
    "プリンタ「%1」が印刷ジョブを中止しました。プリンタまたは出力先を確認してください。";
inline constexpr char kQueueStoppedJob[] =
    "プリンタ「%1」で印刷ジョブが止まっています。プリンタまたは出力先を確認してください。";

// What a print server that does not answer reports: naming the printer (%1), or the server (%1)
// where no printer is known.
inline constexpr char kPrinterNotAnswering[] =
    "プリンタ「%1」のサーバーが応答しません。プリンタまたは出力先を確認してください。";
inline constexpr char kServerNotAnswering[] =
    "印刷サーバー「%1」が応答しません。プリンタまたは出力先を確認してください。";

class QWidget;
class QString;

// The error box of a failed print job, captioned with the program's title.
void showPrintError(QWidget *parent, const QString &message);
