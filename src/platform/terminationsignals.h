#pragma once

// SIGTERM, SIGINT and SIGHUP, caught from the first moment of main: each writes a byte to a
// socket that the user-interface thread reads once it can act on it, so an early signal waits
// for the close query instead of killing the process. A signal ignored by whoever started the
// program (nohup) stays ignored. On Windows the session's end is a message, and these do nothing.

// Installs the handlers unless they are in place; returns the socket to read, or -1.
int catchTerminationSignals();

// Takes every byte waiting on the socket returned above, once its reader has been woken.
void drainTerminationSignals(int fd);

// Gives the signals their default action back and closes the socket, so that no byte of this
// run is left for another.
void releaseTerminationSignals();

// The socket on which each of those signals also arrives for a watch on another thread, made by
// catchTerminationSignals() and kept open for the whole process; -1 when there is none.
int terminationWatchSocket();

// Blocks until a signal has arrived on `fd` (one of the sockets above), then takes every byte
// waiting there. False at once for no socket, or when waiting fails.
bool awaitTerminationSignal(int fd);
