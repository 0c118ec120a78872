#include "fontviewer/cupsconnection.h"

#include <dlfcn.h>

CupsConnection connectToPrintServer(int answerMs)
{
    CupsConnection http(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(),
                                     1, kCupsAnswerMs, nullptr));
    if (http)
        httpSetTimeout(http.get(), answerMs / 1000.0, nullptr, nullptr);
    return http;
}

void limitDefaultConnection(int answerMs)
{
    using DefaultConnection = http_t *(*)();
    static const auto defaultConnection =
        reinterpret_cast<DefaultConnection>(dlsym(RTLD_DEFAULT, "_cupsConnect"));
    if (!defaultConnection)
        return;
    // Connects where there is no connection yet; a local server's socket takes it at once.
    if (http_t *http = defaultConnection())
        httpSetTimeout(http, answerMs / 1000.0, nullptr, nullptr);
}
