#pragma once

class QString;
class QWidget;

// Whether the print server answers, asked before Qt's print support asks it on this thread: a
// stopped server would hold the windows and a logoff there for minutes. The question runs on a
// thread of its own while the event loop goes on, a few seconds at most; a server that has not
// answered by then is reported in the print error box over `owner`, naming `printer`, or where
// that is empty the default printer or else the server. True when printing may go on (also where
// there is no server at all: Qt then prints to a file); false after the box, or when the program
// began to end meanwhile.
bool printServerAnswers(QWidget *owner, const QString &printer);
