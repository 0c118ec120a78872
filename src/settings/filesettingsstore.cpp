#include "settings/filesettingsstore.h"

#include "settings/filelock.h"
#include "settings/integertext.h"
#include "settings/safefileio.h"
#include "settings/storeerrors.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <pwd.h>
#include <unistd.h>

namespace {

// A relative home would put the settings wherever the program happened to start.
std::string homeFolder()
{
    if (const char *home = std::getenv("HOME"); home && *home == '/')
        return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd *found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && found->pw_dir[0] == '/')
        return found->pw_dir;
    return {};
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
    : m_filePath(std::move(filePath)), m_keyPath("HKEY_CURRENT_USER"),
      m_uncaughtAtOpen(std::uncaught_exceptions())
{
    if (const std::string trimmed = trimmedKeyPath(keyPath); !trimmed.empty())
        m_keyPath += "\\" + trimmed;
    try {
        std::string bytes;
        if (!m_filePath.empty() && readSettingsFile(m_filePath, bytes) == FileState::Read) {
            if (auto document = RegDocument::parse(bytes))
                m_document = std::move(*document);
        }
    } catch (const std::bad_alloc &) {
        m_document = RegDocument();
    }
    if (!m_document.hasKey(m_keyPath)) {
        m_document.ensureKey(m_keyPath);
        m_keyMissing = true;
    }
}

FileSettingsStore::~FileSettingsStore()
{
    if (std::uncaught_exceptions() > m_uncaughtAtOpen)
        return; // the handler failed: nothing of it is saved
    try {
        close();
    } catch (...) {
        // A destructor cannot report; callers that must see the error call close() themselves.
    }
}

std::string FileSettingsStore::defaultFilePath()
{
    std::string config;
    // Relative values of the variable are ignored, as the XDG rules ask.
    if (const char *xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/')
        config = xdg;
    else if (const std::string home = homeFolder(); !home.empty())
        config = home + "/.config";
    else
        return {};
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
    addWrite({sectionPath(section), section, name, formatIntegerText(value), std::nullopt});
}

void FileSettingsStore::writeIntegerUnlessSeen(const std::string &section, const std::string &name,
                                               int value, const std::string &seen)
{
    addWrite({sectionPath(section), section, name, formatIntegerText(value), seen});
}

std::optional<std::string> FileSettingsStore::storedText(const std::string &section,
                                                         const std::string &name)
{
    return m_document.plainText(sectionPath(section), name);
}

void FileSettingsStore::addWrite(Write write)
{
    if (m_writes.empty())
        m_unsaved = m_document;
    m_document.setText(write.sectionPath, write.name, write.text);
    m_writes.push_back(std::move(write));
}

void FileSettingsStore::close()
{
    if (m_writes.empty() && !m_keyMissing)
        return;
    // Whatever happens, these writes are settled now: a failed close is not tried again.
    const std::vector<Write> writes = std::move(m_writes);
    m_writes.clear();
    std::optional<bool> firstSectionOnFile;
    std::string reason;
    bool saved = false;
    try {
        saved = commit(writes, firstSectionOnFile, reason);
    } catch (const std::bad_alloc &) {
        saved = false;
        reason = "out of memory";
    }
    m_keyMissing = false;
    std::optional<RegDocument> unsaved = std::move(m_unsaved);
    m_unsaved.reset();
    if (saved || writes.empty())
        return;
    const Write &first = writes.front();
    // As this store saw the file when the first write was made.
    const bool firstSectionSeen = unsaved && unsaved->hasKey(first.sectionPath);
    // Reads go on from what the file held, not from writes that never reached it.
    if (unsaved)
        m_document = std::move(*unsaved);
    std::string detail = m_filePath + ": " + reason;
    throw firstSectionOnFile.value_or(firstSectionSeen)
        ? valueSetError(first.name, std::move(detail))
        : sectionCreateError(first.section, std::move(detail));
}

std::string FileSettingsStore::sectionPath(const std::string &section) const
{
    return section.empty() ? m_keyPath : m_keyPath + "\\" + section;
}

bool FileSettingsStore::commit(const std::vector<Write> &writes,
                               std::optional<bool> &firstSectionOnFile, std::string &reason)
{
    const auto fail = [&reason](std::string why) {
        reason = std::move(why);
        return false;
    };
    if (m_filePath.empty())
        return fail("no home folder to keep the settings in");
    // Nothing is written into a folder that someone else could have prepared.
    const std::string folder = folderOf(m_filePath);
    if (!createFolders(folder))
        return fail("the folder " + folder + " cannot be created: " + std::strerror(errno));
    if (!isPrivateFolder(folder))
        return fail("the folder " + folder + " may be written by others or is not the user's own");
    const std::string target = resolveLinkedFile(m_filePath);
    if (folderOf(target) != folder && !isPrivateFolder(folderOf(target)))
        return fail("the folder " + folderOf(target) +
                    " may be written by others or is not the user's own");

    const std::string lockPath = m_filePath + ".lock";
    const FileLock lock(lockPath);
    if (!lock.isLocked())
        return fail(lock.error() == EWOULDBLOCK
                        ? "the lock " + lockPath + " is held by another process"
                        : "the lock " + lockPath +
                              " cannot be used: " + std::strerror(lock.error()));
    // Every writer holds the lock while its temporary file exists: any left now is a dead one's.
    // A linked file's folder may also be written under other locks (other links to it): there
    // the leftovers stay.
    if (folderOf(target) == folder)
        removeStaleTemporaryFiles(target);

    std::string bytes;
    const FileState state = readSettingsFile(target, bytes);
    if (state == FileState::Unreadable)
        return fail("not a regular file that can be read"); // never overwrite what was not read
    std::optional<RegDocument> onFile;
    if (state == FileState::Read)
        onFile = RegDocument::parse(bytes);
    const bool parsed = onFile.has_value();
    if (!parsed && state != FileState::Missing && !moveFileAside(target))
        return fail(std::string("the unreadable file cannot be moved aside: ") +
                    std::strerror(errno));
    RegDocument document = parsed ? std::move(*onFile) : RegDocument();

    if (m_keyMissing)
        document.ensureKey(m_keyPath);
    for (const Write &write : writes) {
        if (!firstSectionOnFile)
            firstSectionOnFile = document.hasKey(write.sectionPath);
        // Unchanged here since this copy last saw it: what the file holds now stays.
        if (write.unlessSeen == write.text && document.plainText(write.sectionPath, write.name))
            continue;
        document.setText(write.sectionPath, write.name, write.text);
    }
    const std::string content = document.serialize();
    // A file the next read would refuse as too large would cost every setting in it.
    if (content.size() > maxSettingsFileSize)
        return fail("the file would grow past its limit of " + std::to_string(maxSettingsFileSize) +
                    " bytes");
    // A file that already says all this is left alone: nothing to sync.
    const bool unchanged = parsed && content == bytes;
    if (!unchanged && !replaceFileContent(target, content))
        return fail(std::strerror(errno));
    m_document = std::move(document);
    return true;
}
