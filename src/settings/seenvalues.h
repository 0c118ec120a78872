#pragma once

#include <map>
#include <optional>
#include <string>

// What the store held under each name when this copy of the program last read or wrote it,
// kept between one handler's store session and the next. A save compares with it to write only
// what this copy changed. Names compare without regard to ASCII case, as in the store.
class SeenValues
{
public:
    // `text`: the value's text as SettingsStore::storedText gives it; nothing when the store held
    // no plain text there, which no write can match.
    void remember(const std::string &section, const std::string &name,
                  std::optional<std::string> text);
    // Nothing for a value never read or written, or one the store held no plain text for.
    std::optional<std::string> text(const std::string &section, const std::string &name) const;

    bool operator==(const SeenValues &) const = default;

private:
    static std::string keyOf(const std::string &section, const std::string &name);

    std::map<std::string, std::optional<std::string>> m_texts;
};
