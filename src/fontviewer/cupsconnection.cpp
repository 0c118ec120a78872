#include "fontviewer/cupsconnection.h"

CupsConnection connectToPrintServer(int answerMs)
{
    CupsConnection http(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(),
                                     1, kCupsAnswerMs, nullptr));
    if (http)
        httpSetTimeout(http.get(), answerMs / 1000.0, nullptr, nullptr);
    return http;
}
