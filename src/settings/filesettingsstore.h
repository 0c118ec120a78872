#pragma once

#include "settings/regdocument.h"
#include "settings/settingsstore.h"

#include <optional>
#include <string>
#include <vector>

// The store kept in one registry text file (Windows registry export format). Reads come from the
// content read when the store was opened, as updated by this store's own writes. The writes are
// held until close(), which is one transaction on the file: under an exclusive lock the file is
// read again, only this store's writes are applied to it, and the result replaces the file at
// once. Concurrent writers never undo each other, and a failed close leaves the old file as it was.
class FileSettingsStore : public SettingsStore
{
public:
    // Opens keyPath (below HKEY_CURRENT_USER) in `filePath`; a missing key is added when the
    // store closes, and a file that is not a registry text file is then moved aside. Never
    // throws for an unusable file or path (an empty one included): reads then give their
    // defaults and close raises the error of the first write.
    FileSettingsStore(std::string filePath, const std::string &keyPath);
    ~FileSettingsStore() override;
    FileSettingsStore(const FileSettingsStore &) = delete;
    FileSettingsStore &operator=(const FileSettingsStore &) = delete;

    // $XDG_CONFIG_HOME/Kavrel/Pupix2.reg, $HOME/.config standing in for an unset variable;
    // empty when no absolute home folder is known.
    static std::string defaultFilePath();

    int readInteger(const std::string &section, const std::string &name, int defaultValue) override;
    void writeInteger(const std::string &section, const std::string &name, int value) override;
    // Decided when the store closes, against the file as it is then.
    void writeIntegerUnlessSeen(const std::string &section, const std::string &name, int value,
                                const std::string &seen) override;
    std::optional<std::string> storedText(const std::string &section,
                                          const std::string &name) override;
    void close() override;

    const std::string &filePath() const { return m_filePath; }

private:
    struct Write
    {
        std::string sectionPath;
        std::string section;
        std::string name;
        std::string text;
        std::optional<std::string> unlessSeen; // writeIntegerUnlessSeen's `seen`
    };

    std::string sectionPath(const std::string &section) const;
    void addWrite(Write write);
    // Applies `writes` (and the missing key) to the file as it is now; false, with the reason,
    // when the file could not be read, moved aside or replaced, or would grow past the size a
    // read accepts. Tells whether the first write's section was on file.
    bool commit(const std::vector<Write> &writes, std::optional<bool> &firstSectionOnFile,
                std::string &reason);

    std::string m_filePath;
    std::string m_keyPath;
    RegDocument m_document;
    bool m_keyMissing = false;
    std::vector<Write> m_writes;
    std::optional<RegDocument> m_unsaved; // the document before m_writes
    int m_uncaughtAtOpen = 0;
};
