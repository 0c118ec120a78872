// Parses a settings file, writes one value into it, and parses the result again: every other
// value must read as before, the written one as written, and a second round trip must change
// nothing. Input: a key path line, a value name line, then the file's bytes.

#include "settings/integertext.h"
#include "settings/regdocument.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace {

std::string lowered(std::string text)
{
    for (char &c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

using ValueMap = std::map<std::pair<std::string, std::string>, std::pair<bool, std::string>>;

ValueMap valueMap(const RegDocument &document)
{
    ValueMap values;
    for (const RegDocument::NamedValue &v : document.values()) {
        values[{lowered(v.keyPath), lowered(v.name)}] = {v.value.isText,
                                                         v.value.isText ? v.value.text : ""};
    }
    return values;
}

std::string_view takeLine(std::string_view &input)
{
    const std::size_t end = input.find('\n');
    const std::string_view line = input.substr(0, end);
    input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
    return line;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Key paths as the store writes them: one line, no blanks at either end, no trailing backslash.
bool usableKeyPath(std::string_view key)
{
    return !key.empty() && key.find_first_of("\r\n") == std::string_view::npos &&
           !isBlank(key.front()) && !isBlank(key.back()) && key.front() != '-' &&
           key.back() != '\\';
}

void require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::string_view input(reinterpret_cast<const char *>(data), size);
    std::string key(takeLine(input));
    std::string name(takeLine(input));
    if (!usableKeyPath(key))
        key = "HKEY_CURRENT_USER\\Kavrel\\Pupix2\\MainForm";
    if (name.find_first_of("\r\n") != std::string::npos)
        name = "top";

    std::optional<RegDocument> document = RegDocument::parse(input);
    if (!document)
        return 0;
    ValueMap expected = valueMap(*document);
    const std::string text = formatIntegerText(static_cast<int>(size) - 1000);
    document->setText(key, name, text);
    expected[{lowered(key), lowered(name)}] = {true, text};

    const std::string written = document->serialize();
    const std::optional<RegDocument> reread = RegDocument::parse(written);
    require(reread.has_value());
    require(valueMap(*reread) == expected);
    const std::optional<RegDocument::Value> value = reread->value(key, name);
    require(value && value->isText && value->text == text);
    require(reread->serialize() == written);
    return 0;
}
