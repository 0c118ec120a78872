#pragma once

#include <cups/cups.h>
#include <memory>

// A server that does not answer within this counts as not telling.
inline constexpr int kCupsAnswerMs = 2000;

struct CupsConnectionClose
{
    void operator()(http_t *http) const { httpClose(http); }
};
using CupsConnection = std::unique_ptr<http_t, CupsConnectionClose>;

// A connection of the caller's own to the print server, made within kCupsAnswerMs and giving
// each answer `answerMs` at most, so that a server that stops answering fails the calls made
// on it within that rather than after a minute each. Empty where no connection could be made.
CupsConnection connectToPrintServer(int answerMs = kCupsAnswerMs);

// Gives each answer on libcups's own per-thread connection, the one Qt's print support asks
// on, `answerMs` at most. That connection is reached only through a function libcups exports
// without declaring it, looked up where it exists; without it those calls keep CUPS's wait.
void limitDefaultConnection(int answerMs);
