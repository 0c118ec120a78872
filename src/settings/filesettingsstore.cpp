#include "filesettingsstore.h"

#include "filelock.h"
#include "integertext.h"
#include "safefileio.h"
#include "storeerrors.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace {

std::string folderOf(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

std::string homeFolder()
{
    if (const char *home = std::getenv("HOME"); home && *home)
        return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd *found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return found->pw_dir;
    return ".";
}

std::string trimmedKeyPath(std::string path)
{
    while (!path.empty() && path.front() == '\\')
        path.erase(path.begin());
    while (!path.empty() && path.back() == '\\')
        path.pop_back();
    return path;
}

} // namespace

FileSettingsStore::FileSettingsStore(std::string filePath, const std::string &keyPath)
    : m_filePath(std::move(filePath)), m_keyPath("HKEY_CURRENT_USER")
{
    if (const std::string trimmed = trimmedKeyPath(keyPath); !trimmed.empty())
        m_keyPath += "\\" + trimmed;
    createFolders(folderOf(m_filePath));

    bool missing = false;
    const std::optional<std::string> bytes = readWholeFile(m_filePath, missing);
    std::optional<RegDocument> document;
    if (bytes && !missing)
        document = RegDocument::parse(*bytes);
    if (document && document->hasKey(m_keyPath)) {
        m_document = std::move(*document);
        return;
    }
    if (auto updated = updateFile([this](RegDocument &d) { return d.ensureKey(m_keyPath); }))
        m_document = std::move(*updated);
    else if (document)
        m_document = std::move(*document);
}

std::string FileSettingsStore::defaultFilePath()
{
    std::string config;
    // Relative values of the variable are ignored, as the XDG rules ask.
    if (const char *xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/')
        config = xdg;
    else
        config = homeFolder() + "/.config";
    return config + "/Kavrel/Pupix2.reg";
}

int FileSettingsStore::readInteger(const std::string &section, const std::string &name,
                                   int defaultValue)
{
    const std::optional<RegDocument::Value> value = m_document.value(sectionPath(section), name);
    if (!value)
        return defaultValue;
    if (!value->isText)
        throw valueTypeError(name);
    return parseIntegerText(value->text).value_or(defaultValue);
}

void FileSettingsStore::writeInteger(const std::string &section, const std::string &name, int value)
{
    const std::string path = sectionPath(section);
    bool sectionExisted = m_document.hasKey(path);
    auto updated = updateFile([&](RegDocument &document) {
        sectionExisted = document.hasKey(path);
        document.setText(path, name, formatIntegerText(value));
        return true;
    });
    if (!updated)
        throw sectionExisted ? valueSetError(name) : sectionCreateError(section);
    m_document = std::move(*updated);
}

std::string FileSettingsStore::sectionPath(const std::string &section) const
{
    return section.empty() ? m_keyPath : m_keyPath + "\\" + section;
}

std::optional<RegDocument>
FileSettingsStore::updateFile(const std::function<bool(RegDocument &)> &change) const
{
    const FileLock lock(m_filePath + ".lock");
    if (!lock.isLocked())
        return std::nullopt;

    bool missing = false;
    const std::optional<std::string> bytes = readWholeFile(m_filePath, missing);
    if (!bytes)
        return std::nullopt; // unreadable: never overwrite what we could not read
    RegDocument document;
    if (!missing) {
        if (auto parsed = RegDocument::parse(*bytes))
            document = std::move(*parsed);
        else if (!moveFileAside(m_filePath))
            return std::nullopt;
    }
    if (change(document) && !replaceFileContent(m_filePath, document.serialize()))
        return std::nullopt;
    return document;
}
