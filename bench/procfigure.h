#pragma once

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

// A figure in KiB from /proc/PROCESS/FILE ("self" or a pid; "status", "smaps_rollup"):
// the line naming `field` ("VmHWM", "Private_Dirty"); -1 where there is none.
inline long procFigureKib(const std::string &process, const char *file, const char *field)
{
    std::ifstream figures("/proc/" + process + "/" + file);
    const size_t length = std::strlen(field);
    std::string line;
    while (std::getline(figures, line)) {
        if (line.compare(0, length, field) == 0 && line.size() > length && line[length] == ':')
            return std::strtol(line.c_str() + length + 1, nullptr, 10);
    }
    return -1;
}
