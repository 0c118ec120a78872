#pragma once

#include <exception>
#include <functional>

// The one place where a handler hands the error that ended it (a store that cannot be read or
// written): no error leaves a handler into the toolkit's event delivery, which leaves that
// undefined. The program puts its error box here at start; tests put a recorder.
using ErrorReporter = std::function<void(const std::exception &error)>;

// Puts `reporter` in place for the whole program (an empty one writes to standard error).
void setErrorReporter(ErrorReporter reporter);
void reportError(const std::exception &error);

// Runs `step`; an error it raises ends it there and is reported. Returns whether it ran to its
// end, so that a handler can stop where the step failed.
bool reportingErrors(const std::function<void()> &step);
