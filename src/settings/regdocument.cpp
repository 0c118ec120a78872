/*
 * Holds a registry export as an ordered list of entries that keep their own text, so lines that
 * are not understood survive a load and save. parse() decodes the bytes, checks the header and has
 * parseEntry() cut the text into entries; serialize() joins their lines again. A value belongs to
 * the nearest key header above it, so the order of entries carries meaning and lookups scan the
 * list. Where a value is repeated, the last one counts. setText() must keep an entry's lines, name
 * and value in step, since reads use the value and serialize() the lines.
 */
#include "settings/regdocument.h"

#include "settings/utf16text.h"

#include <algorithm>

namespace {

constexpr std::string_view headerV5 = "Windows Registry Editor Version 5.00";
constexpr std::string_view headerV4 = "REGEDIT4";

// Folds ASCII letters alone, independent of the locale; the bytes of other UTF-8 letters must
// match exactly.
char asciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameName(std::string_view a, std::string_view b)
{
    // The sizes are compared first because this std::equal reads as many characters from `b` as
    // `a` has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return asciiLower(x) == asciiLower(y);
           });
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view trimLeft(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    return s;
}

std::string_view trimRight(std::string_view s)
{
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

std::string_view trim(std::string_view s)
{
    return trimRight(trimLeft(s));
}

bool startsWith(std::string_view s, std::string_view prefix)
{
    return s.substr(0, prefix.size()) == prefix;
}

// Gives UTF-8 without a byte order mark, which would otherwise make the header comparison in
// parse() fail. UTF-16 is recognised by its little-endian mark; bytes with no mark are taken as
// they are.
std::string decodeText(std::string_view bytes)
{
    if (startsWith(bytes, "\xFF\xFE"))
        return utf16ToUtf8(utf16FromLittleEndianBytes(bytes.substr(2)));
    if (startsWith(bytes, "\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    return std::string(bytes);
}

// The line starting at `pos`, without its end; `pos` moves past the line end (CRLF, LF or CR).
std::string_view nextLine(std::string_view text, std::size_t &pos)
{
    const std::size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) {
        const std::string_view line = text.substr(pos);
        pos = text.size();
        return line;
    }
    const std::string_view line = text.substr(pos, end - pos);
    // CRLF counts as one line end, or each such line would be followed by an empty one. In
    // "[K]\r\n" the end is at 3 and `pos` becomes 5.
    pos = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    return line;
}

std::vector<std::string_view> splitPath(std::string_view path)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = path.find('\\', start);
        // For the last part `end` is npos, and substr cuts the oversized count down to what is
        // left. An empty path gives one empty part.
        parts.push_back(path.substr(start, end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = asciiLower(c);
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The callers allow at most 8 digits, which fit the 32 bits an unsigned long has at least. "1f"
// gives 1 * 16 + 15 = 31; an empty or longer text gives nothing.
std::optional<unsigned long> parseHexNumber(std::string_view s, std::size_t maxDigits)
{
    if (s.empty() || s.size() > maxDigits)
        return std::nullopt;
    unsigned long value = 0;
    for (char c : s) {
        const int d = hexDigit(c);
        if (d < 0)
            return std::nullopt;
        value = value * 16 + static_cast<unsigned long>(d);
    }
    return value;
}

// A quoted string starting at s[pos]; pos ends after the closing quote. Only \\ and \" are
// escapes, any other backslash stands for itself.
std::optional<std::string> parseQuoted(std::string_view s, std::size_t &pos)
{
    if (pos >= s.size() || s[pos] != '"')
        return std::nullopt;
    std::string out;
    for (std::size_t i = pos + 1; i < s.size(); ++i) {
        if (s[i] == '"') {
            pos = i + 1;
            return out;
        }
        // Stepping over the backslash here adds the escaped character without the quote test
        // above, so \" does not end the string.
        if (s[i] == '\\' && i + 1 < s.size() && (s[i + 1] == '\\' || s[i + 1] == '"'))
            ++i;
        out += s[i];
    }
    return std::nullopt;
}

std::string quote(std::string_view text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

// A text value's line as a write makes it.
std::string textLine(std::string_view name, std::string_view text)
{
    // The key's default value has an empty name and is written as a bare @, as parseEntry() reads
    // it.
    return (name.empty() ? std::string("@") : quote(name)) + "=" + quote(text) + "\n";
}

// "31,00" gives two bytes and an empty list none, which is still valid. An item that is not one or
// two hex digits rejects the whole list.
std::optional<std::string> parseHexBytes(std::string_view list)
{
    std::string bytes;
    list = trim(list);
    if (list.empty())
        return bytes;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = list.find(',', start);
        const std::string_view item = trim(list.substr(start, end - start));
        if (end == std::string_view::npos && item.empty() && start > 0)
            return bytes; // a trailing comma
        const auto byte = parseHexNumber(item, 2);
        if (!byte)
            return std::nullopt;
        bytes += static_cast<char>(*byte);
        if (end == std::string_view::npos)
            return bytes;
        start = end + 1;
    }
}

// Text stored as bytes: UTF-16LE in version 5 files, single bytes in REGEDIT4 files.
std::string textFromBytes(std::string_view bytes, bool utf16Text)
{
    if (!utf16Text)
        return std::string(bytes.substr(0, bytes.find('\0')));
    std::u16string units = utf16FromLittleEndianBytes(bytes);
    // Without a terminator find gives npos, and min then keeps the full length. The bytes 31 00 00
    // 00 give "1".
    units.resize(std::min(units.size(), units.find(u'\0')));
    return utf16ToUtf8(units);
}

// Gives nothing for data that is malformed or of an unknown form. Well-formed data that is not
// text gives a value with isText false, so that FileSettingsStore::readInteger() can report a
// wrong type instead of using the default.
std::optional<RegDocument::Value> parseData(std::string_view data, bool utf16Text)
{
    data = trim(data);
    if (startsWith(data, "\"")) {
        std::size_t pos = 0;
        auto text = parseQuoted(data, pos);
        if (!text || !trim(data.substr(pos)).empty())
            return std::nullopt;
        text->resize(std::min(text->size(), text->find('\0')));
        return RegDocument::Value{true, std::move(*text)};
    }
    if (startsWith(data, "dword:")) {
        // The digits are checked but the number is not kept; the entry's lines still hold it for
        // serialize().
        if (!parseHexNumber(trim(data.substr(6)), 8))
            return std::nullopt;
        return RegDocument::Value{false, {}};
    }
    if (!startsWith(data, "hex"))
        return std::nullopt;
    data.remove_prefix(3);
    unsigned long type = 3; // plain hex: is raw bytes
    if (startsWith(data, "(")) {
        const std::size_t close = data.find(')');
        if (close == std::string_view::npos)
            return std::nullopt;
        // The type is hexadecimal too. For "(2):31,00" `close` is 2, so the one character between
        // the parentheses is parsed.
        const auto parsedType = parseHexNumber(data.substr(1, close - 1), 8);
        if (!parsedType)
            return std::nullopt;
        type = *parsedType;
        data.remove_prefix(close + 1);
    }
    if (!startsWith(data, ":"))
        return std::nullopt;
    const auto bytes = parseHexBytes(data.substr(1));
    if (!bytes)
        return std::nullopt;
    if (type == 1 || type == 2)
        return RegDocument::Value{true, textFromBytes(*bytes, utf16Text)};
    return RegDocument::Value{false, {}};
}

} // namespace

RegDocument::RegDocument()
{
    // The header is an entry like the others, so even an empty document serializes to a text that
    // parse() accepts.
    Entry header;
    header.lines = std::string(headerV5) + "\n";
    m_entries.push_back(std::move(header));
}

std::optional<RegDocument> RegDocument::parse(std::string_view bytes)
{
    // `header` and the line views point into this string, so it has to live until parsing ends;
    // the entries copy what they keep.
    const std::string text = decodeText(bytes);
    std::string_view header;
    for (std::size_t pos = 0; pos < text.size() && header.empty();)
        header = trim(nextLine(text, pos));
    // An empty or blank file counts as a new document, so FileSettingsStore::commit() fills it in
    // rather than moving it aside as it does after the nullopt below.
    if (header.empty())
        return RegDocument();
    if (header != headerV5 && header != headerV4)
        return std::nullopt;

    RegDocument document;
    // The loop starts again at the top of the text and takes in the file's own header, so the one
    // made by the constructor must go.
    document.m_entries.clear();
    const bool utf16Text = header == headerV5;
    for (std::size_t pos = 0; pos < text.size();) {
        Entry entry = parseEntry(text, pos, utf16Text);
        // Runs of other lines share one entry, so that a file of blank lines stays small in memory.
        if (entry.kind == Kind::Other && !document.m_entries.empty() &&
            document.m_entries.back().kind == Kind::Other)
            document.m_entries.back().lines += entry.lines;
        else
            document.m_entries.push_back(std::move(entry));
    }
    return document;
}

// Reads one line, plus the lines a hex value runs on over, and moves `pos` past them. A line that
// cannot be understood still returns its text, so nothing is dropped from the file.
RegDocument::Entry RegDocument::parseEntry(std::string_view text, std::size_t &pos, bool utf16Text)
{
    Entry entry;
    const std::string_view raw = nextLine(text, pos);
    // Line ends become LF. A CRLF file therefore serializes to other bytes than it was read from,
    // and commit() replaces it even if no value changed.
    entry.lines.append(raw).push_back('\n');
    const std::string_view line = trim(raw);

    if (startsWith(line, "[")) {
        // A deleted key, or a header without its "]" or its path: what follows is in no key,
        // rather than running on in the key above.
        entry.kind = Kind::NoKey;
        // The size test keeps size() - 2 below from wrapping round on a lone "[".
        if (line.size() < 2 || line.back() != ']')
            return entry;
        std::string_view path = trim(line.substr(1, line.size() - 2));
        if (startsWith(path, "-"))
            return entry;
        while (!path.empty() && path.back() == '\\')
            path.remove_suffix(1);
        if (!path.empty()) {
            entry.kind = Kind::Key;
            entry.keyPath = path;
        }
        return entry;
    }

    std::size_t at = 0;
    std::string name;
    if (startsWith(line, "@")) {
        at = 1;
    } else if (auto quoted = parseQuoted(line, at)) {
        name = std::move(*quoted);
    } else {
        return entry;
    }
    const std::string_view afterName = trimLeft(line.substr(at));
    if (!startsWith(afterName, "="))
        return entry;
    std::string data(trimRight(trimLeft(afterName.substr(1))));

    // Long hex values run on over lines ending in a backslash, as far as a blank line or a key
    // header, which always end a value (a write appends exactly those after the last line).
    if (startsWith(data, "hex")) {
        // `hex(2):31,\` followed by `  00` is joined to `hex(2):31,00`, while entry.lines keeps
        // both lines as they stood.
        while (!data.empty() && data.back() == '\\') {
            data.pop_back();
            std::size_t next = pos;
            // Looks ahead with a separate position: `pos` moves on once the line is known to
            // belong to the value, otherwise the next parseEntry() reads that line.
            const std::string_view following = nextLine(text, next);
            const std::string_view trimmed = trim(following);
            if (pos >= text.size() || trimmed.empty() || trimmed.front() == '[')
                break;
            entry.lines.append(following).push_back('\n');
            data += trimmed;
            pos = next;
        }
    }
    if (auto value = parseData(data, utf16Text)) {
        entry.kind = Kind::Value;
        entry.name = std::move(name);
        entry.value = std::move(*value);
    }
    return entry;
}

// Entries can span several lines, each ending in LF, so the final LF is dropped before searching
// for the one before it: "a\nb\n" gives "b".
std::string_view RegDocument::lastLine(const Entry &entry)
{
    std::string_view lines = entry.lines;
    if (!lines.empty())
        lines.remove_suffix(1);
    const std::size_t start = lines.rfind('\n');
    return start == std::string_view::npos ? lines : lines.substr(start + 1);
}

std::string RegDocument::serialize() const
{
    std::string out;
    for (const Entry &entry : m_entries)
        out += entry.lines;
    return out;
}

// A key also exists when just a subkey has a header: [A\B\C] proves A\B. The backslash test keeps
// [A\BC] from doing so.
bool RegDocument::hasKey(std::string_view keyPath) const
{
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry &entry) {
        if (entry.kind != Kind::Key || entry.keyPath.size() < keyPath.size())
            return false;
        const std::string_view head = std::string_view(entry.keyPath).substr(0, keyPath.size());
        return sameName(head, keyPath) &&
               (entry.keyPath.size() == keyPath.size() || entry.keyPath[keyPath.size()] == '\\');
    });
}

bool RegDocument::ensureKey(std::string_view keyPath)
{
    if (hasKey(keyPath))
        return false;
    appendBlock(keyPath);
    return true;
}

std::optional<RegDocument::Value> RegDocument::value(std::string_view keyPath,
                                                     std::string_view name) const
{
    if (const auto index = findValue(keyPath, name))
        return m_entries[*index].value;
    return std::nullopt;
}

// Gives the text only if the entry looks exactly as textLine() would write it. `"top"="5"`
// qualifies, but `"top" = "5"` or a hex string does not, so commit() rewrites such a value in
// plain form even when its text is unchanged.
std::optional<std::string> RegDocument::plainText(std::string_view keyPath,
                                                  std::string_view name) const
{
    const auto index = findValue(keyPath, name);
    if (!index)
        return std::nullopt;
    const Entry &entry = m_entries[*index];
    if (!entry.value.isText || entry.lines != textLine(entry.name, entry.value.text))
        return std::nullopt;
    return entry.value.text;
}

void RegDocument::setText(std::string_view keyPath, std::string_view name, std::string_view text)
{
    const auto format = [&](std::string_view spelledName) { return textLine(spelledName, text); };

    if (const auto index = findValue(keyPath, name)) {
        Entry &entry = m_entries[*index];
        // Replaces all lines of the old value, continuation lines included, and keeps the stored
        // spelling of the name. The entry stays in its place, so it remains the last match.
        entry.lines = format(entry.name);
        entry.value = Value{true, std::string(text)};
        return;
    }

    // Looks for the key's own header, which hasKey() does not guarantee: with [A\B\C] alone, A\B
    // exists but still needs a block of its own here.
    const auto existing = findLastBlock(keyPath);
    const std::size_t block = existing ? *existing : appendBlock(keyPath);
    // The new value goes after the block's last value, so blank lines before the next header stay
    // below it. With the header at 3, values at 4 and 5 and a blank at 6, it is inserted at 6.
    std::size_t insertAt = block + 1;
    for (std::size_t i = block + 1; i < m_entries.size(); ++i) {
        if (m_entries[i].kind == Kind::Key || m_entries[i].kind == Kind::NoKey)
            break;
        if (m_entries[i].kind == Kind::Value)
            insertAt = i + 1;
    }
    Entry entry;
    entry.kind = Kind::Value;
    entry.lines = format(name);
    entry.name = name;
    entry.value = Value{true, std::string(text)};
    // A line ending in a backslash would run on into the new one: a blank line ends it first.
    const std::string_view before = trimRight(lastLine(m_entries[insertAt - 1]));
    if (!before.empty() && before.back() == '\\') {
        Entry blank;
        blank.lines = "\n";
        // The increment makes the value go in behind the blank line.
        m_entries.insert(m_entries.begin() + static_cast<std::ptrdiff_t>(insertAt++),
                         std::move(blank));
    }
    m_entries.insert(m_entries.begin() + static_cast<std::ptrdiff_t>(insertAt), std::move(entry));
}

// Gives one result for each key and name, ignoring case. A later duplicate removes the earlier one
// and is added at the end, which agrees with findValue(). Values above the first key or under a
// NoKey header are left out.
std::vector<RegDocument::NamedValue> RegDocument::values() const
{
    std::vector<NamedValue> found;
    const std::string *key = nullptr;
    for (const Entry &entry : m_entries) {
        if (entry.kind == Kind::Key) {
            key = &entry.keyPath;
        } else if (entry.kind == Kind::NoKey) {
            key = nullptr;
        } else if (entry.kind == Kind::Value && key) {
            const auto same = std::find_if(found.begin(), found.end(), [&](const NamedValue &v) {
                return sameName(v.keyPath, *key) && sameName(v.name, entry.name);
            });
            if (same != found.end())
                found.erase(same);
            found.push_back({*key, entry.name, entry.value});
        }
    }
    return found;
}

// Scans to the end instead of stopping at a match, because a key may have several blocks and the
// last value wins. The key path must match in full here; a subkey does not count.
std::optional<std::size_t> RegDocument::findValue(std::string_view keyPath,
                                                  std::string_view name) const
{
    std::optional<std::size_t> found;
    bool inKey = false;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const Entry &entry = m_entries[i];
        if (entry.kind == Kind::Key)
            inKey = sameName(entry.keyPath, keyPath);
        else if (entry.kind == Kind::NoKey)
            inKey = false;
        else if (entry.kind == Kind::Value && inKey && sameName(entry.name, name))
            found = i;
    }
    return found;
}

std::optional<std::size_t> RegDocument::findLastBlock(std::string_view keyPath) const
{
    // Testing before the decrement lets the unsigned index reach 0 and stop there.
    for (std::size_t i = m_entries.size(); i-- > 0;) {
        if (m_entries[i].kind == Kind::Key && sameName(m_entries[i].keyPath, keyPath))
            return i;
    }
    return std::nullopt;
}

// Returns the index of the new header, with a blank line put before it unless the text already
// ends in one.
std::size_t RegDocument::appendBlock(std::string_view keyPath)
{
    if (!m_entries.empty() && !trim(lastLine(m_entries.back())).empty()) {
        Entry blank;
        blank.lines = "\n";
        m_entries.push_back(std::move(blank));
    }
    Entry key;
    key.kind = Kind::Key;
    key.keyPath = spellKeyPath(keyPath);
    key.lines = "[" + key.keyPath + "]\n";
    m_entries.push_back(std::move(key));
    return m_entries.size() - 1;
}

// Components already present in some header keep that header's spelling.
std::string RegDocument::spellKeyPath(std::string_view keyPath) const
{
    // These views point into `keyPath` and the entries, neither of which changes before `out` is
    // built.
    const std::vector<std::string_view> wanted = splitPath(keyPath);
    std::vector<std::string_view> spelled = wanted;
    std::size_t best = 0;
    for (const Entry &entry : m_entries) {
        if (entry.kind != Kind::Key)
            continue;
        const std::vector<std::string_view> parts = splitPath(entry.keyPath);
        std::size_t n = 0;
        while (n < parts.size() && n < wanted.size() && sameName(parts[n], wanted[n]))
            ++n;
        // The longest match wins, and the first header among equals. Asked for a\b\c with [A\B\X]
        // on file, n is 2 and the result is A\B\c.
        if (n > best) {
            best = n;
            std::copy(parts.begin(), parts.begin() + static_cast<std::ptrdiff_t>(n),
                      spelled.begin());
        }
    }
    std::string out;
    for (std::size_t i = 0; i < spelled.size(); ++i) {
        if (i > 0)
            out += '\\';
        out += spelled[i];
    }
    return out;
}
