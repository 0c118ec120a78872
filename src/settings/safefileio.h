#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// File operations of the settings file that never block on a special file, never follow a link
// planted beside it and never leave a half-written file behind.

// Far above any real settings file, far below what would strain memory to parse.
inline constexpr std::size_t maxSettingsFileSize = 2 * 1024 * 1024;

enum class FileState {
    Read,       // a regular file, read whole
    Missing,    // no file by that name
    TooLarge,   // a regular file above maxSettingsFileSize, left unread
    Unreadable, // anything else: no permission, a FIFO, a device, a folder, an I/O error
};

// Reads the regular file at `path` (following links) into `content` without ever blocking on it.
FileState readSettingsFile(const std::string &path, std::string &content);

// `path` with the links of its last component followed to the file they name, which need not
// exist yet, so that a linked settings file is replaced where it really lives.
std::string resolveLinkedFile(const std::string &path);

// The folder part of `path`.
std::string folderOf(const std::string &path);

// Writes a 0600 temporary file beside `path`, syncs it and renames it over `path`, then syncs the
// folder. False when the rename did not happen (errno tells why); the old file is then left as it
// was. Once the rename has happened the write has succeeded, whatever the folder's sync says.
bool replaceFileContent(const std::string &path, std::string_view content);

// Removes the temporary files that replaceFileContent() left beside `path` when its process was
// killed. Only safe under the lock that every writer holds while its temporary file exists: then
// no running writer has one. Links and folders under such names are left alone.
void removeStaleTemporaryFiles(const std::string &path);

// Renames `path` to "<path>.bad-YYYYMMDD-HHMMSS" (a numbered variant when that name is taken),
// never replacing an existing file.
bool moveFileAside(const std::string &path);

// Creates the missing folders of `folder`, each 0700 and synced into its parent; existing ones
// are left alone. True when `folder` is a folder afterwards.
bool createFolders(const std::string &folder);

// True for a folder of this user that no one else may write to: neither world-writable nor
// group-writable, except for the user's own private group.
bool isPrivateFolder(const std::string &folder);
