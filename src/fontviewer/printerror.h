#pragma once

#include <stdexcept>

// A printer or print file that failed; its text is shown in the error box.
class PrintError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class QWidget;
class QString;

// The error box of a failed print job, captioned with the program's title.
void showPrintError(QWidget *parent, const QString &message);
