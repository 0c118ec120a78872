#pragma once

#include <QByteArray>
#include <chrono>
#include <functional>
#include <string>

// Runs `body` in a forked child, whose limits, user, hang or death must not reach
// the test itself, and returns what it returned; "<child died>" when it did not
// end normally, "<hang>" when it had not ended by the deadline (it is then killed).
QByteArray runInChild(const std::function<std::string()> &body,
                      std::chrono::milliseconds deadline = std::chrono::seconds(60));
