#pragma once

#include "regdocument.h"
#include "settingsstore.h"

#include <functional>
#include <optional>
#include <string>

// The store kept in one registry text file (Windows registry export format). Reads come from the
// content read when the store was opened, as updated by this store's own writes. Each write
// re-reads the file under an exclusive lock, applies its one value and replaces the file
// atomically, so concurrent writers never undo each other and a failed write leaves the old file.
class FileSettingsStore : public SettingsStore
{
public:
    // Opens keyPath (below HKEY_CURRENT_USER) in `filePath`, adding the key when it is missing. A
    // file that is not a registry text file is moved aside. Never throws for an unusable file:
    // reads then give their defaults and writes raise their errors.
    FileSettingsStore(std::string filePath, const std::string &keyPath);

    // $XDG_CONFIG_HOME/Kavrel/Pupix2.reg, $HOME/.config standing in for an unset variable.
    static std::string defaultFilePath();

    int readInteger(const std::string &section, const std::string &name, int defaultValue) override;
    void writeInteger(const std::string &section, const std::string &name, int value) override;

    const std::string &filePath() const { return m_filePath; }

private:
    std::string sectionPath(const std::string &section) const;
    // Applies `change` to the file's current content under the lock; no value when the file could
    // not be read, moved aside or replaced.
    std::optional<RegDocument> updateFile(const std::function<bool(RegDocument &)> &change) const;

    std::string m_filePath;
    std::string m_keyPath;
    RegDocument m_document;
};
