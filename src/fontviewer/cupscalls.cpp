/*
 * Loads libcups on first use and gathers its functions, looked up by name, in one table. cups()
 * builds that table once and hands out a pointer to it, or null. limitDefaultConnection() goes
 * through the table to put a time limit on the calling thread's connection.
 */
#include "fontviewer/cupscalls.h"

#include <QLibrary>
#include <optional>

namespace {
// The cast takes its type from the field passed in, so each field's declaration must match the
// function named.
template <typename Function> bool resolve(QLibrary &library, const char *name, Function &function)
{
    function = reinterpret_cast<Function>(library.resolve(name));
    return function != nullptr;
}
} // namespace

const CupsCalls *cups()
{
    // Built once, even when threads arrive together; a failure is kept too, so later calls get
    // null without another try.
    static const std::optional<CupsCalls> loaded = []() -> std::optional<CupsCalls> {
        QLibrary library(QStringLiteral("cups"), 2);
        // Loaded for the program's life: a job watch or server probe thread may still be
        // inside it while the program ends.
        library.setLoadHints(QLibrary::PreventUnloadHint);
        CupsCalls c;
        // The first lookup loads the library, so the hint must be set before it; && stops at the
        // first name not found.
        const bool all = resolve(library, "cupsGetJobs2", c.cupsGetJobs2) &&
                         resolve(library, "cupsFreeJobs", c.cupsFreeJobs) &&
                         resolve(library, "cupsGetDefault2", c.cupsGetDefault2) &&
                         resolve(library, "cupsServer", c.cupsServer) &&
                         resolve(library, "cupsEncryption", c.cupsEncryption) &&
                         resolve(library, "cupsUser", c.cupsUser) &&
                         resolve(library, "cupsDoRequest", c.cupsDoRequest) &&
                         resolve(library, "httpConnect2", c.httpConnect2) &&
                         resolve(library, "httpSetTimeout", c.httpSetTimeout) &&
                         resolve(library, "httpAssembleURI", c.httpAssembleURI) &&
                         resolve(library, "httpClose", c.httpClose) &&
                         resolve(library, "ippPort", c.ippPort) &&
                         resolve(library, "ippNewRequest", c.ippNewRequest) &&
                         resolve(library, "ippAddString", c.ippAddString) &&
                         resolve(library, "ippFindAttribute", c.ippFindAttribute) &&
                         resolve(library, "ippGetInteger", c.ippGetInteger) &&
                         resolve(library, "ippGetString", c.ippGetString) &&
                         resolve(library, "ippDelete", c.ippDelete) &&
                         resolve(library, "cupsLastError", c.cupsLastError);
        // Not counted in `all`: without it the table still serves, and limitDefaultConnection()
        // returns early.
        resolve(library, "_cupsConnect", c.defaultConnection);
        return all ? std::optional(c) : std::nullopt;
    }();
    return loaded ? &*loaded : nullptr;
}

// The limit is passed on in seconds with its fraction: 2500 ms becomes 2.5.
void limitDefaultConnection(int ms)
{
    const CupsCalls *calls = cups();
    if (!calls || !calls->defaultConnection)
        return;
    // Connects where there is no connection yet; a local server's socket takes it at once.
    if (http_t *http = calls->defaultConnection())
        calls->httpSetTimeout(http, ms / 1000.0, nullptr, nullptr);
}
