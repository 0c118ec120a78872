#pragma once

#include <QByteArray>
#include <functional>
#include <string>

// Runs `body` in a forked child, whose limits, user or death must not reach the
// test itself, and returns what it returned; "<child died>" when it did not end normally.
QByteArray runInChild(const std::function<std::string()> &body);
