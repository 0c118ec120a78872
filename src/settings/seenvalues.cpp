#include "settings/seenvalues.h"

#include <algorithm>

void SeenValues::remember(const std::string &section, const std::string &name,
                          std::optional<std::string> text)
{
    m_texts[keyOf(section, name)] = std::move(text);
}

std::optional<std::string> SeenValues::text(const std::string &section,
                                            const std::string &name) const
{
    const auto found = m_texts.find(keyOf(section, name));
    return found == m_texts.end() ? std::nullopt : found->second;
}

std::string SeenValues::keyOf(const std::string &section, const std::string &name)
{
    // A line break appears in no section name, so no two pairs share a key.
    std::string key = section + '\n' + name;
    std::transform(key.begin(), key.end(), key.begin(), [](char c) {
        return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return key;
}
