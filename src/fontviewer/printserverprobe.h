#pragma once

#include <QString>
#include <memory>

class QWidget;

// One question to the print server, whether it answers, asked on a thread of its own the moment
// this is made; the asking thread touches nothing of Qt and may outlive this. Where there is no
// server at all the answer is yes: Qt then prints to a file.
class PrintServerQuestion
{
public:
    PrintServerQuestion();

    bool done() const;
    // Whether the server answered; false until done().
    bool answered() const;
    // What the error box says of a server that has not answered: naming `printer`, or where that
    // is empty the default printer, or else the server.
    QString notAnsweringText(const QString &printer) const;

    struct State;

private:
    std::shared_ptr<State> m_state;
};

// A server that has not answered within this counts as not answering.
inline constexpr int kServerPatienceMs = 3000;

// Whether the print server answers, asked before Qt's print support asks it on this thread: a
// stopped server would hold the windows and a logoff there for minutes. The event loop goes on
// meanwhile, a few seconds at most; a server that has not answered by then is reported in the
// print error box over `owner`, naming `printer`. True when printing may go on; false after the
// box, or when the program began to end meanwhile.
bool printServerAnswers(QWidget *owner, const QString &printer);
