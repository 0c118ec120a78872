#ifdef _WIN32

#include "settings/registrysettingsstore.h"

#include "settings/integertext.h"
#include "settings/storeerrors.h"
#include "settings/utf16text.h"

#include <algorithm>
#include <vector>
#include <windows.h>

namespace {

std::wstring wide(const std::string &text)
{
    const std::u16string units = utf8ToUtf16(text);
    // wchar_t is 16 bits wide on Windows, so each UTF-16 unit fits one element and surrogate pairs
    // stay intact.
    return std::wstring(units.begin(), units.end());
}

std::string narrow(const wchar_t *text, std::size_t length)
{
    return utf16ToUtf8(std::u16string(text, text + length));
}

} // namespace

RegistrySettingsStore::RegistrySettingsStore(const std::string &keyPath)
{
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, wide(keyPath).c_str(), 0, nullptr,
                        REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                        nullptr) == ERROR_SUCCESS)
        m_key = key;
}

RegistrySettingsStore::~RegistrySettingsStore()
{
    if (m_key)
        RegCloseKey(static_cast<HKEY>(m_key));
}

int RegistrySettingsStore::readInteger(const std::string &section, const std::string &name,
                                       int defaultValue)
{
    HKEY sectionKey = nullptr;
    if (!m_key || RegOpenKeyExW(static_cast<HKEY>(m_key), wide(section).c_str(), 0, KEY_READ,
                                &sectionKey) != ERROR_SUCCESS)
        return defaultValue;

    const std::wstring valueName = wide(name);
    DWORD type = 0;
    DWORD size = 0;
    // Without a buffer this call only reports the type and the size in bytes; a size of 8, say,
    // leads to a buffer of 8 / 2 + 1 = 5 units.
    LONG result = RegQueryValueExW(sectionKey, valueName.c_str(), nullptr, &type, nullptr, &size);
    if (result == ERROR_FILE_NOT_FOUND) {
        RegCloseKey(sectionKey);
        return defaultValue;
    }
    if (result != ERROR_SUCCESS) {
        RegCloseKey(sectionKey);
        throw valueFetchError(name);
    }
    if (type != REG_SZ && type != REG_EXPAND_SZ) {
        RegCloseKey(sectionKey);
        throw valueTypeError(name);
    }
    // Room for a terminating NUL the stored data may lack.
    std::vector<wchar_t> data(size / sizeof(wchar_t) + 1, L'\0');
    DWORD fetched = static_cast<DWORD>(data.size() * sizeof(wchar_t));
    result = RegQueryValueExW(sectionKey, valueName.c_str(), nullptr, &type,
                              reinterpret_cast<BYTE *>(data.data()), &fetched);
    RegCloseKey(sectionKey);
    if (result != ERROR_SUCCESS)
        throw valueFetchError(name);
    // The value may have changed between the two queries, so the type is tested again; data that
    // outgrew the buffer has already made the second query fail.
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        throw valueTypeError(name);

    const std::size_t units = std::min<std::size_t>(fetched / sizeof(wchar_t), data.size());
    std::size_t length = 0;
    while (length < units && data[length] != L'\0')
        ++length;
    return parseIntegerText(narrow(data.data(), length)).value_or(defaultValue);
}

void RegistrySettingsStore::writeInteger(const std::string &section, const std::string &name,
                                         int value)
{
    HKEY sectionKey = nullptr;
    if (!m_key || RegCreateKeyExW(static_cast<HKEY>(m_key), wide(section).c_str(), 0, nullptr,
                                  REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &sectionKey,
                                  nullptr) != ERROR_SUCCESS)
        throw sectionCreateError(section);

    const std::wstring text = wide(formatIntegerText(value));
    const LONG result = RegSetValueExW(sectionKey, wide(name).c_str(), 0, REG_SZ,
                                       reinterpret_cast<const BYTE *>(text.c_str()),
                                       static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(sectionKey);
    if (result != ERROR_SUCCESS)
        throw valueSetError(name);
}

std::optional<std::string> RegistrySettingsStore::storedText(const std::string &section,
                                                             const std::string &name)
{
    HKEY sectionKey = nullptr;
    if (!m_key || RegOpenKeyExW(static_cast<HKEY>(m_key), wide(section).c_str(), 0, KEY_READ,
                                &sectionKey) != ERROR_SUCCESS)
        return std::nullopt;
    const std::wstring valueName = wide(name);
    DWORD type = 0;
    DWORD size = 0;
    std::vector<wchar_t> data;
    LONG result = RegQueryValueExW(sectionKey, valueName.c_str(), nullptr, &type, nullptr, &size);
    if (result == ERROR_SUCCESS && type == REG_SZ && size % sizeof(wchar_t) == 0 && size > 0) {
        data.resize(size / sizeof(wchar_t));
        result = RegQueryValueExW(sectionKey, valueName.c_str(), nullptr, &type,
                                  reinterpret_cast<BYTE *>(data.data()), &size);
    }
    RegCloseKey(sectionKey);
    // As writeInteger stores it: REG_SZ, the text and one NUL, nothing after.
    if (result != ERROR_SUCCESS || type != REG_SZ || data.empty() ||
        size != data.size() * sizeof(wchar_t) || data.back() != L'\0' ||
        std::find(data.begin(), data.end(), L'\0') != data.end() - 1)
        return std::nullopt;
    return narrow(data.data(), data.size() - 1);
}

#endif
