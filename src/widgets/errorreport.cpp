/*
 * Holds one replaceable error callback for the whole program and sends it the exceptions caught
 * around a handler's step, or prints them to standard error while none is set.
 */
#include "widgets/errorreport.h"

#include <cstdio>
#include <utility>

namespace {
ErrorReporter &installedReporter()
{
    // Built at the first call, so a reporter can be set even while other static objects are still
    // being initialised.
    static ErrorReporter installed;
    return installed;
}
} // namespace

void setErrorReporter(ErrorReporter reporter)
{
    installedReporter() = std::move(reporter);
}

void reportError(const std::exception &error)
{
    if (const ErrorReporter &reporter = installedReporter()) {
        reporter(error);
        return;
    }
    std::fprintf(stderr, "%s\n", error.what());
}

bool reportingErrors(const std::function<void()> &step)
{
    try {
        step();
        return true;
    } catch (const std::exception &error) {
        // Only exceptions derived from std::exception stop here; anything else thrown by the step
        // passes through to the caller.
        reportError(error);
        return false;
    }
}
