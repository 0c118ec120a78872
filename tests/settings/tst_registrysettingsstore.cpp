// The registry back end against a real registry (Windows, or Wine's under the cross build).
// Qt Test has no build for the cross compiler, so the rows run through a small table runner here;
// every row works below its own key, which is deleted again afterwards.
#include "settings/changesonlystore.h"
#include "settings/registrysettingsstore.h"
#include "settings/storeerrors.h"

#include <climits>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>
#include <windows.h>

namespace {

// Each case below is a table of rows and a body handed to runRows, which empties one key under
// HKEY_CURRENT_USER before each row, calls the body and counts the outcome. The bodies drive the
// store below that key, then compare what it reads back with what helpers calling the Win32
// functions see, so that a mistake shared by the store's reading and writing still shows. A failed
// check marks the row and lets it go on; main turns the count of failed rows into the exit status.
// The rows share the key and the global counters, so they must run one after another, and two runs
// by the same user at the same time would delete each other's keys.
const std::string kTestKey = "Pupix2Tests";

// ---- a row runner: named rows, every failed check printed, a count at the end ----------------

int g_rows = 0;
// Counts rows, not checks: a row with three failed checks adds one.
int g_failedRows = 0;
// Belongs to the row now running: runRows clears it before the body, so a check made outside a row
// would not reach the totals.
bool g_rowFailed = false;

// Row needs a member `name` of type const char *, because it goes to printf as %s. Callers spell
// the type out, as in runRows<WriteRow>, since it cannot be deduced from a braced table and a
// lambda.
template <typename Row>
void runRows(const char *caseName, const std::vector<Row> &rows,
             const std::function<void(const Row &)> &body)
{
    for (const Row &row : rows) {
        // Clearing before the row, not only after the last one, also removes what an aborted run
        // left behind. The result is ignored because the key is usually missing at this point.
        RegDeleteTreeA(HKEY_CURRENT_USER, kTestKey.c_str());
        g_rowFailed = false;
        try {
            // A std::exception that leaves the body fails this row only; the next row still starts
            // from an empty key.
            body(row);
        } catch (const std::exception &error) {
            std::printf("  unexpected exception: %s\n", error.what());
            g_rowFailed = true;
        }
        ++g_rows;
        g_failedRows += g_rowFailed ? 1 : 0;
        std::printf("%s %s(%s)\n", g_rowFailed ? "FAIL" : "PASS", caseName, row.name);
        // Flushed per row, so the lines already printed are not lost if a later row crashes the
        // process.
        std::fflush(stdout);
    }
    RegDeleteTreeA(HKEY_CURRENT_USER, kTestKey.c_str());
}

// Records the failure and returns, without throwing. A body that cannot go on after a failed check
// has to return by itself, as writtenIntegersAreTextValues does when the value is missing.
void expect(bool ok, const std::string &what)
{
    if (!ok) {
        std::printf("  failed: %s\n", what.c_str());
        g_rowFailed = true;
    }
}

// Both values must have the same type, or T cannot be deduced. Hence the explicit
// expectEqual<DWORD> for registry types, and the std::string wrapped around some literals.
template <typename T> void expectEqual(const T &actual, const T &expected, const std::string &what)
{
    // The branch has to be chosen at compile time: std::to_string takes no string, and an integer
    // cannot be turned into a std::string by the other branch.
    if constexpr (std::is_integral_v<T>)
        expect(actual == expected,
               what + ": got " + std::to_string(actual) + ", expected " + std::to_string(expected));
    else
        expect(actual == expected, what + ": got \"" + std::string(actual) + "\", expected \"" +
                                       std::string(expected) + "\"");
}

// ---- the registry seen directly, not through the store ---------------------------------------

std::wstring wide(const std::string &utf8)
{
    // The first call only measures. As the byte count is passed, the result counts no NUL: the
    // four UTF-8 bytes of "𩸽" give 2 units, a surrogate pair. For empty text both calls fail and
    // the result is the empty string.
    const int units = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring text(std::size_t(units), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), text.data(), units);
    return text;
}

// Every key a row touches has to come from here, since runRows deletes nothing outside kTestKey.
// "Pupix2\MainForm" becomes "Pupix2Tests\Pupix2\MainForm"; the argument must not start with a
// backslash of its own.
std::string path(const std::string &below)
{
    return below.empty() ? kTestKey : kTestKey + "\\" + below;
}

// Any failure to open counts as missing, a refused access included.
bool keyExists(const std::string &keyPath)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, wide(keyPath).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// A value as stored: the data is in bytes, with whatever NULs it has, and may be empty.
struct RawValue
{
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
};

// Creates the missing keys on the way and stores the bytes under the given type without checking
// that they fit it, which is how rows get texts with no NUL. A failure here throws
// std::runtime_error, which errorOf lets through, so a broken set-up fails the row and cannot pass
// for an error of the store.
void putRaw(const std::string &keyPath, const std::wstring &name, DWORD type,
            const std::vector<BYTE> &data)
{
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, wide(keyPath).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                        nullptr, &key, nullptr) != ERROR_SUCCESS)
        throw std::runtime_error("cannot create the key " + keyPath);
    // The result is kept until the key is closed, so the handle is not leaked when the throw below
    // is taken.
    const LONG result = RegSetValueExW(key, name.c_str(), 0, type, data.data(), DWORD(data.size()));
    RegCloseKey(key);
    if (result != ERROR_SUCCESS)
        throw std::runtime_error("cannot set a value below " + keyPath);
}

// Adds no NUL; the caller puts it into the text where it is wanted. With two bytes per wchar_t on
// Windows, L"42"s and L"2\0"s both give four bytes.
std::vector<BYTE> utf16Bytes(const std::wstring &text)
{
    const auto *bytes = reinterpret_cast<const BYTE *>(text.data());
    return {bytes, bytes + text.size() * sizeof(wchar_t)};
}

// Nothing when the key or the value is missing or cannot be read. A value that exists without data
// is returned with empty data, so the two can be told apart.
std::optional<RawValue> rawValue(const std::string &keyPath, const std::wstring &name)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, wide(keyPath).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return std::nullopt;
    RawValue value;
    DWORD size = 0;
    // Without a buffer the query succeeds and reports the size in bytes; the second query then
    // fills a buffer of that size. The data comes back as stored, with no NUL added, so a missing
    // one stays visible.
    LONG result = RegQueryValueExW(key, name.c_str(), nullptr, &value.type, nullptr, &size);
    if (result == ERROR_SUCCESS) {
        value.data.resize(size);
        result =
            RegQueryValueExW(key, name.c_str(), nullptr, &value.type, value.data.data(), &size);
    }
    RegCloseKey(key);
    if (result != ERROR_SUCCESS)
        return std::nullopt;
    return value;
}

// Names as the registry keeps them, to see which case was kept.
std::vector<std::wstring> subkeyNames(const std::string &keyPath)
{
    std::vector<std::wstring> names;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, wide(keyPath).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return names;
    // A key name has at most 255 characters, so 256 leaves room for the NUL.
    wchar_t name[256];
    for (DWORD i = 0;; ++i) {
        // Set again in each round: the call replaces the buffer size with the length of the name
        // found. After a name of 3 characters, a longer one would no longer fit and the loop would
        // end too early.
        DWORD length = 256;
        if (RegEnumKeyExW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        names.emplace_back(name, length);
    }
    RegCloseKey(key);
    return names;
}

std::vector<std::wstring> valueNames(const std::string &keyPath)
{
    std::vector<std::wstring> names;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, wide(keyPath).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return names;
    // Value names may be far longer than key names: up to 16383 characters, plus the NUL.
    wchar_t name[16384];
    for (DWORD i = 0;; ++i) {
        // In and out, as in subkeyNames, and so reset in each round.
        DWORD length = 16384;
        if (RegEnumValueW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        names.emplace_back(name, length);
    }
    RegCloseKey(key);
    return names;
}

// A key whose children must be volatile: the store's non-volatile keys cannot be created below it.
void makeVolatileKey(const std::string &keyPath)
{
    // The key must not exist yet: for an existing key this call merely opens it and ignores the
    // volatile option. The clean-up before each row sees to that. Closing the handle does not
    // remove the key.
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, wide(keyPath).c_str(), 0, nullptr, REG_OPTION_VOLATILE,
                        KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS)
        throw std::runtime_error("cannot create the volatile key " + keyPath);
    RegCloseKey(key);
}

// Catches StoreError alone; other exceptions go on to runRows and fail the row there. The text for
// "nothing was thrown" matches no expected message, so a missing error shows up in the comparison.
std::string errorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const StoreError &error) {
        return error.what();
    }
    return "<no error>";
}

// ---- the cases ---------------------------------------------------------------------------------

struct WriteRow
{
    const char *name;
    int value;
    // The expected text without its NUL, which the check adds.
    const wchar_t *text;
};

void writtenIntegersAreTextValues()
{
    runRows<WriteRow>(
        "writtenIntegersAreTextValues",
        {
            {"zero", 0, L"0"},
            {"negative", -10, L"-10"},
            {"white colour", 16777215, L"16777215"},
            {"lowest", INT_MIN, L"-2147483648"},
            {"highest", INT_MAX, L"2147483647"},
        },
        [](const WriteRow &row) {
            // The store is a temporary and is gone at the end of this statement, so the raw look
            // below happens with no store open.
            RegistrySettingsStore(path("Pupix2")).writeInteger("MainForm", "v", row.value);
            const auto raw = rawValue(path("Pupix2\\MainForm"), L"v");
            expect(raw.has_value(), "the value exists");
            if (!raw)
                return;
            expectEqual<DWORD>(raw->type, REG_SZ, "type");
            // The text and exactly one NUL.
            expect(raw->data == utf16Bytes(std::wstring(row.text) + L'\0'),
                   "data is the text with one NUL");
            // The default of 77 is none of the values in the table, so a read that misses the
            // value cannot pass.
            expectEqual(RegistrySettingsStore(path("Pupix2")).readInteger("MainForm", "v", 77),
                        row.value, "read back");
        });
}

struct StoredRow
{
    const char *name;
    DWORD type;
    std::wstring data; // stored as it stands, NULs included
    int expected;      // the default is 77
};

void storedTextsRead()
{
    using namespace std::string_literals;
    // The literals need their s suffix: without it the string would be built from a pointer and
    // stop at the first NUL, while L"12\0junk\0"s keeps all 8 characters. Hexadecimal is taken as
    // 32 bits, so 0xFFFFFFFF, 4294967295, becomes 4294967295 - 4294967296 = -1, whereas the
    // decimal 2147483648 is one above INT_MAX and gives the default.
    runRows<StoredRow>(
        "storedTextsRead",
        {
            {"2 reads 2", REG_SZ, L"2\0"s, 2},
            {"abc gives the default", REG_SZ, L"abc\0"s, 77},
            {"trailing blank gives the default", REG_SZ, L"12 \0"s, 77},
            {"leading blank is skipped", REG_SZ, L" 12\0"s, 12},
            {"empty text gives the default", REG_SZ, L"\0"s, 77},
            {"no data at all gives the default", REG_SZ, L""s, 77},
            {"$1F is hexadecimal", REG_SZ, L"$1F\0"s, 31},
            {"0x1f is hexadecimal", REG_SZ, L"0x1f\0"s, 31},
            {"0xFFFFFFFF wraps to -1", REG_SZ, L"0xFFFFFFFF\0"s, -1},
            {"-0 reads 0", REG_SZ, L"-0\0"s, 0},
            {"plus sign accepted", REG_SZ, L"+5\0"s, 5},
            {"lowest integer", REG_SZ, L"-2147483648\0"s, INT_MIN},
            {"out of range gives the default", REG_SZ, L"2147483648\0"s, 77},
            {"full-width digits give the default", REG_SZ, L"１２\0"s, 77},
            {"text ends at its first NUL", REG_SZ, L"12\0junk\0"s, 12},
            {"missing NUL is tolerated", REG_SZ, L"42"s, 42},
            {"expandable text is text", REG_EXPAND_SZ, L"7\0"s, 7},
        },
        [](const StoredRow &row) {
            // Written past the store, because writeInteger could not produce most of these forms.
            putRaw(path("Pupix2\\MainForm"), L"vis", row.type, utf16Bytes(row.data));
            expectEqual(RegistrySettingsStore(path("Pupix2")).readInteger("MainForm", "vis", 77),
                        row.expected, "read");
        });
}

struct PlainRow
{
    const char *name;
    DWORD type;
    std::wstring data;
    std::optional<std::string> expected; // nothing: a write would change the value
};

// What a later save compares with: only a value exactly as writeInteger stores it.
void plainStoredTexts()
{
    using namespace std::string_literals;
    // The last row's two characters are the bytes 28 00 00 00, which as a little-endian REG_DWORD
    // is 2 * 16 + 8 = 40. It is the same number as in the first row, yet it has no stored text,
    // because the type differs.
    runRows<PlainRow>(
        "plainStoredTexts",
        {
            {"as written", REG_SZ, L"40\0"s, "40"},
            {"any text as written", REG_SZ, L" 12\0"s, " 12"},
            {"expandable text", REG_EXPAND_SZ, L"40\0"s, std::nullopt},
            {"more after the NUL", REG_SZ, L"40\0junk\0"s, std::nullopt},
            {"number value", REG_DWORD, L"\x28\0"s, std::nullopt},
        },
        [](const PlainRow &row) {
            putRaw(path("Pupix2\\MainForm"), L"width", row.type, utf16Bytes(row.data));
            RegistrySettingsStore store(path("Pupix2"));
            expect(store.storedText("MainForm", "width") == row.expected, "stored text");
            expect(!store.storedText("MainForm", "missing"), "a missing value has none");
        });
}

// Two copies, each with what it has seen of the registry: each keeps the other's change.
void twoCopiesKeepEachOthersChanges()
{
    using namespace std::string_literals;
    runRows<WriteRow>(
        "twoCopiesKeepEachOthersChanges", {{"width and pupil size", 0, L""}}, [](const WriteRow &) {
            putRaw(path("Pupix2\\MainForm"), L"width", REG_SZ, utf16Bytes(L"40"s + L'\0'));
            putRaw(path("Pupix2\\MainForm"), L"kuromeSize", REG_SZ, utf16Bytes(L"100"s + L'\0'));
            // One per simulated copy, declared outside the stores: each copy opens one store to
            // read and another to save, and what it saw has to last from the first to the second.
            SeenValues seenA, seenB;
            const auto open = [](SeenValues &seen) {
                return ChangesOnlyStore(std::make_unique<RegistrySettingsStore>(path("Pupix2")),
                                        seen);
            };
            // Both copies must read before either saves, so that each has seen width 40 and size
            // 100.
            for (SeenValues *seen : {&seenA, &seenB}) {
                ChangesOnlyStore store = open(*seen);
                store.readInteger("MainForm", "width", 0);
                store.readInteger("MainForm", "kuromeSize", 0);
            }
            const auto save = [&open](SeenValues &seen, int width, int size) {
                ChangesOnlyStore store = open(seen);
                store.writeInteger("MainForm", "width", width);
                store.writeInteger("MainForm", "kuromeSize", size);
                store.close();
            };
            // The first copy changes only the width, 40 to 42. The second then saves the width 40
            // it saw and a new size of 120. Writing every value would put 40 back over 42; writing
            // only changes leaves 42 and 120.
            save(seenA, 42, 100);
            save(seenB, 40, 120);
            RegistrySettingsStore store(path("Pupix2"));
            expectEqual(store.readInteger("MainForm", "width", 0), 42, "width");
            expectEqual(store.readInteger("MainForm", "kuromeSize", 0), 120, "pupil size");
        });
}

struct NonTextRow
{
    const char *name;
    DWORD type;
    std::vector<BYTE> data;
};

void nonTextValueRaisesTypeError()
{
    // The REG_BINARY and REG_MULTI_SZ rows hold bytes that would pass for the text "1", so it is
    // the type and not the content that must raise the error.
    runRows<NonTextRow>("nonTextValueRaisesTypeError",
                        {
                            {"REG_DWORD", REG_DWORD, {1, 0, 0, 0}},
                            {"REG_QWORD", REG_QWORD, {1, 0, 0, 0, 0, 0, 0, 0}},
                            {"REG_BINARY", REG_BINARY, {'1', 0}},
                            {"REG_MULTI_SZ", REG_MULTI_SZ, {'1', 0, 0, 0, 0, 0}},
                            {"REG_NONE", REG_NONE, {}},
                        },
                        [](const NonTextRow &row) {
                            putRaw(path("Pupix2\\MainForm"), L"vis", row.type, row.data);
                            RegistrySettingsStore store(path("Pupix2"));
                            const std::string expected = "'vis' のデータ型が不正です";
                            expectEqual(errorOf([&] { store.readInteger("MainForm", "vis", 1); }),
                                        expected, "integer read");
                            // Asked for as VIS but stored as vis: the value is found all the same,
                            // and the message keeps the caller's spelling.
                            expectEqual(errorOf([&] { store.readBool("MainForm", "VIS", true); }),
                                        std::string("'VIS' のデータ型が不正です"),
                                        "flag read names the value as asked");
                            // Saving repairs it: the value becomes text again.
                            store.writeBool("MainForm", "vis", true);
                            const auto raw = rawValue(path("Pupix2\\MainForm"), L"vis");
                            expect(raw && raw->type == REG_SZ, "rewritten as REG_SZ");
                            // True is stored as 1; the default of 0 would give away a value that
                            // is still not readable.
                            expectEqual(store.readInteger("MainForm", "vis", 0), 1, "read after");
                        });
}

struct CaseRow
{
    const char *name;
    // The spelling used first, which the registry keeps; the read names below differ from it in
    // case only.
    std::string writeKey, writeSection, writeName;
    std::string readKey, readSection, readName;
};

void namesIgnoreCase()
{
    runRows<CaseRow>("namesIgnoreCase",
                     {
                         {"section Mainform read as MainForm", "Kavrel\\Pupix2", "Mainform", "top",
                          "Kavrel\\Pupix2", "MainForm", "top"},
                         {"value left read as Left", "kavrel\\Pupix2", "LeftEye", "left",
                          "kavrel\\Pupix2", "LeftEye", "Left"},
                         {"key kavrel opened as Kavrel", "kavrel\\Pupix2", "LeftEye", "width",
                          "Kavrel\\Pupix2", "LeftEye", "width"},
                         {"every name in another case", "KAVREL\\PUPIX2", "MAINFORM", "PUPIXH",
                          "kavrel\\pupix2", "mainform", "pupixh"},
                     },
                     [](const CaseRow &row) {
                         RegistrySettingsStore(path(row.writeKey))
                             .writeInteger(row.writeSection, row.writeName, 123);
                         // The other spelling reads the same value and writes over it, not beside
                         // it.
                         RegistrySettingsStore other(path(row.readKey));
                         expectEqual(other.readInteger(row.readSection, row.readName, 77), 123,
                                     "read");
                         // A number other than 123, so that reading 456 through the first spelling
                         // proves that both reach the same value.
                         other.writeInteger(row.readSection, row.readName, 456);
                         expectEqual(RegistrySettingsStore(path(row.writeKey))
                                         .readInteger(row.writeSection, row.writeName, 77),
                                     456, "read back in the first spelling");

                         // One section and one value, in the case first written.
                         const std::string keyPath = path(row.writeKey);
                         // Looks only below the opened key, so the case kept for the section and
                         // the value is checked, but not that of the key path itself.
                         const auto sections = subkeyNames(keyPath);
                         expect(sections.size() == 1 && sections[0] == wide(row.writeSection),
                                "one section, named as first written");
                         const auto values = valueNames(keyPath + "\\" + row.writeSection);
                         expect(values.size() == 1 && values[0] == wide(row.writeName),
                                "one value, named as first written");
                     });
}

struct OpenRow
{
    const char *name;
    std::string keyPath;
};

void openCreatesMissingKeys()
{
    runRows<OpenRow>("openCreatesMissingKeys",
                     {
                         {"one level", "Kavrel"},
                         {"two levels", "Kavrel\\Pupix2"},
                         {"four levels", "a\\b\\c\\d"},
                         {"Japanese key names", "カヴレル\\ピュピクス"},
                     },
                     [](const OpenRow &row) {
                         // Without this check, a key left from earlier would make the next one
                         // pass although the store created nothing.
                         expect(!keyExists(path(row.keyPath)), "missing before");
                         {
                             RegistrySettingsStore store(path(row.keyPath));
                             expect(keyExists(path(row.keyPath)), "created on open");
                             // Reading creates no section.
                             expectEqual(store.readInteger("MainForm", "top", 146), 146, "read");
                         }
                         // Checked once the store has been destroyed, so a section created as late
                         // as its closing would be noticed too.
                         expect(!keyExists(path(row.keyPath + "\\MainForm")),
                                "no section created by a read");
                         expect(keyExists(path(row.keyPath)), "kept after close");
                     });
}

struct JapaneseRow
{
    const char *name;
    std::string section, value;
    // The same names as UTF-16 literals, so that the expected form does not depend on wide() or on
    // the store's own conversion.
    const wchar_t *wideSection, *wideValue;
};

void japaneseNamesRoundTrip()
{
    runRows<JapaneseRow>(
        "japaneseNamesRoundTrip",
        {
            {"kana and kanji", "設定", "瞳の大きさ", L"設定", L"瞳の大きさ"},
            {"mixed with Latin", "Mainフォーム", "白目Colour", L"Mainフォーム", L"白目Colour"},
            {"outside the BMP", "𠮷野", "𩸽", L"𠮷野", L"𩸽"},
        },
        [](const JapaneseRow &row) {
            RegistrySettingsStore(path("Pupix2")).writeInteger(row.section, row.value, 4242);
            // Stored as real UTF-16 names, as Windows programs see them.
            const auto raw = rawValue(path("Pupix2\\") + row.section, row.wideValue);
            expect(raw && raw->type == REG_SZ, "found by its UTF-16 name");
            // The whole list is compared, so a second section under a wrongly converted name would
            // fail as well.
            expect(subkeyNames(path("Pupix2")) == std::vector<std::wstring>{row.wideSection},
                   "section named in UTF-16");
            expectEqual(
                RegistrySettingsStore(path("Pupix2")).readInteger(row.section, row.value, 77), 4242,
                "read back");

            // Setting a value replaces its type along with its data, so the text written above is
            // now a number and the next read has to fail.
            putRaw(path("Pupix2\\") + row.section, row.wideValue, REG_DWORD, {1, 0, 0, 0});
            expectEqual(
                errorOf([&] {
                    RegistrySettingsStore(path("Pupix2")).readInteger(row.section, row.value, 0);
                }),
                "'" + row.value + "' のデータ型が不正です", "error names the value");
        });
}

struct ErrorRow
{
    const char *name;
    // Does its own set-up and returns the text to compare. It is called from the body, after the
    // key has been cleared; set-up done while the table is being built would be wiped before the
    // row runs.
    std::function<std::string()> provoke;
    std::string expected;
};

void errorTexts()
{
    runRows<ErrorRow>(
        "errorTexts",
        {
            {"value not text",
             [] {
                 putRaw(path("Pupix2\\MainForm"), L"shirome", REG_DWORD, {1, 0, 0, 0});
                 return errorOf([] {
                     RegistrySettingsStore(path("Pupix2")).readInteger("MainForm", "shirome", 0);
                 });
             },
             "'shirome' のデータ型が不正です"},
            {"section cannot be created",
             [] {
                 // The store's own key exists here, so opening it works and the first thing to
                 // fail is creating the section below it.
                 makeVolatileKey(path("Pupix2"));
                 return errorOf([] {
                     RegistrySettingsStore(path("Pupix2")).writeInteger("MainForm", "top", 1);
                 });
             },
             "キー MainForm の作成に失敗しました"},
            {"key path cannot be created: reads give defaults, writes fail",
             [] {
                 // Here the store's own key is the one that cannot be created. Opening must not
                 // throw, and the failure comes out only at the write, with the section's name in
                 // the message.
                 makeVolatileKey(path("Volatile"));
                 RegistrySettingsStore store(path("Volatile\\Pupix2"));
                 // The text returned here differs from the expected one, so a wrong default fails
                 // the row.
                 if (store.readInteger("LeftEye", "top", 147) != 147)
                     return std::string("<read did not give the default>");
                 return errorOf([&] { store.writeInteger("LeftEye", "top", 1); });
             },
             "キー LeftEye の作成に失敗しました"},
            {"value cannot be set",
             [] {
                 // Longer than any registry value name may be.
                 const std::string name(16384, 'n');
                 // The name is one character above the limit of 16383. The section itself can be
                 // created, so the error comes from setting the value.
                 const std::string text = errorOf([&] {
                     RegistrySettingsStore(path("Pupix2")).writeInteger("MainForm", name, 1);
                 });
                 // The long name is compared here and replaced by a short phrase, which keeps it
                 // out of the table; any other text is returned unchanged, so the failed check
                 // prints it.
                 return text == "'" + name + "' の設定に失敗しました" ? std::string("as expected")
                                                                      : text;
             },
             "as expected"},
            // No registry call can be made to fail between the size and the data query on
            // demand; the text is checked as the store words it.
            {"value data cannot be fetched",
             [] { return std::string(valueFetchError("瞳").what()); }, "'瞳' の取得に失敗しました"},
        },
        [](const ErrorRow &row) { expectEqual(row.provoke(), row.expected, "error text"); });
}

} // namespace

// The cases do not depend on each other, since each row starts from an empty key; their order only
// decides the order of the output.
int main()
{
    writtenIntegersAreTextValues();
    storedTextsRead();
    plainStoredTexts();
    twoCopiesKeepEachOthersChanges();
    nonTextValueRaisesTypeError();
    namesIgnoreCase();
    openCreatesMissingKeys();
    japaneseNamesRoundTrip();
    errorTexts();
    std::printf("%d rows run, %d passed, %d failed\n", g_rows, g_rows - g_failedRows, g_failedRows);
    // A single failed row is enough for a non-zero exit status, which is how a calling script or
    // test runner learns of it.
    return g_failedRows == 0 ? 0 : 1;
}
