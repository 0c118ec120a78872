#pragma once

#include <cups/cups.h>

// The calls the program makes into libcups. Linked at start, libcups and what it
// loads (TLS, Kerberos, Avahi) would cost every start-up megabytes and tens of
// milliseconds; loaded with the first print instead, it is mostly in memory
// already, since Qt's print support loads it too.
struct CupsCalls
{
    decltype(&::cupsGetJobs2) cupsGetJobs2 = nullptr;
    decltype(&::cupsFreeJobs) cupsFreeJobs = nullptr;
    decltype(&::cupsGetDefault2) cupsGetDefault2 = nullptr;
    decltype(&::cupsServer) cupsServer = nullptr;
    decltype(&::cupsEncryption) cupsEncryption = nullptr;
    decltype(&::cupsUser) cupsUser = nullptr;
    decltype(&::cupsDoRequest) cupsDoRequest = nullptr;
    decltype(&::httpConnect2) httpConnect2 = nullptr;
    decltype(&::httpSetTimeout) httpSetTimeout = nullptr;
    decltype(&::httpAssembleURI) httpAssembleURI = nullptr;
    decltype(&::httpClose) httpClose = nullptr;
    decltype(&::ippPort) ippPort = nullptr;
    decltype(&::ippNewRequest) ippNewRequest = nullptr;
    decltype(&::ippAddString) ippAddString = nullptr;
    decltype(&::ippFindAttribute) ippFindAttribute = nullptr;
    decltype(&::ippGetInteger) ippGetInteger = nullptr;
    decltype(&::ippGetString) ippGetString = nullptr;
    decltype(&::ippDelete) ippDelete = nullptr;
    decltype(&::cupsLastError) cupsLastError = nullptr;
    // The calling thread's own connection, the one used where none is named (as Qt's print
    // support does): no public call of libcups's, so it may be missing.
    http_t *(*defaultConnection)() = nullptr;
};

// A server that does not answer within this counts as not telling.
inline constexpr int kCupsAnswerMs = 2000;

// libcups's calls, or none where it cannot be loaded (then nothing is asked of the server).
const CupsCalls *cups();

// Gives the calling thread's default connection a limit of `ms` for each answer, so that a
// server that stops answering fails the calls made there within it, not after a minute each.
// Does nothing where that connection cannot be reached.
void limitDefaultConnection(int ms);
