#pragma once

// The values a setting's control accepts; stored values outside it are brought into it.
struct SettingRange
{
    int minimum = 0;
    int maximum = 0;
};
