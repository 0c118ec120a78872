#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A registry text export ("Windows Registry Editor Version 5.00" or "REGEDIT4") held as its lines,
// so that everything not touched by a write is written back as it was read. Key paths are full
// paths such as "HKEY_CURRENT_USER\Kavrel\Pupix2\MainForm"; key paths and value names compare
// without regard to ASCII case and keep the spelling first written.
class RegDocument
{
public:
    struct Value
    {
        bool isText = false; // "..." strings, hex(1): and hex(2):; everything else is not text
        std::string text;    // the text up to its first NUL, UTF-8
    };

    // A new document: the header line only.
    RegDocument();

    // Decodes UTF-8 (optional byte-order mark) or UTF-16LE with a byte-order mark, any line ends.
    // No value when the content is not a registry text file; blank content is an empty document.
    static std::optional<RegDocument> parse(std::string_view bytes);
    // UTF-8, LF line ends, no byte-order mark.
    std::string serialize() const;

    // A key exists when its own header or the header of a key below it is present.
    bool hasKey(std::string_view keyPath) const;
    // Appends an empty block for keyPath unless the key exists; true when one was added.
    bool ensureKey(std::string_view keyPath);

    // The last definition of the value in the key's blocks; the value name "" is the default value.
    std::optional<Value> value(std::string_view keyPath, std::string_view name) const;
    // The value's text when its line is exactly the one setText() would write for it; nothing
    // for a missing value, one of another kind, or text written in another form.
    std::optional<std::string> plainText(std::string_view keyPath, std::string_view name) const;
    // Replaces the value in place, whatever its kind, or adds it after the last value line of the
    // key's last block (adding a block at the end when the key has none). Names and texts are
    // single lines.
    void setText(std::string_view keyPath, std::string_view name, std::string_view text);

    struct NamedValue
    {
        std::string keyPath;
        std::string name;
        Value value;
    };
    // Every value that value() can find, once each, in file order of its last definition.
    std::vector<NamedValue> values() const;

private:
    // NoKey: a deleted key's header or a header that does not parse; its values are in no key.
    enum class Kind { Other, Key, NoKey, Value };

    struct Entry
    {
        Kind kind = Kind::Other;
        std::string lines;   // each line followed by LF, as read or as formatted by a write
        std::string keyPath; // Kind::Key
        std::string name;    // Kind::Value, unescaped
        Value value;         // Kind::Value
    };

    static Entry parseEntry(std::string_view text, std::size_t &pos, bool utf16Text);
    static std::string_view lastLine(const Entry &entry);
    std::optional<std::size_t> findValue(std::string_view keyPath, std::string_view name) const;
    std::optional<std::size_t> findLastBlock(std::string_view keyPath) const;
    std::size_t appendBlock(std::string_view keyPath);
    std::string spellKeyPath(std::string_view keyPath) const;

    std::vector<Entry> m_entries;
};
