#pragma once

#include <optional>
#include <string>
#include <string_view>

// File operations of the settings file that never leave a half-written file behind.

// The whole file; an empty text with `missing` set when it does not exist, no value when it exists
// but cannot be read.
std::optional<std::string> readWholeFile(const std::string &path, bool &missing);

// Writes a 0600 temporary file beside `path`, syncs it, renames it over `path` and syncs the
// folder. On failure the old file is left as it was and false is returned.
bool replaceFileContent(const std::string &path, std::string_view content);

// Renames `path` to "<path>.bad-YYYYMMDD-HHMMSS" (a numbered variant when that name is taken),
// never replacing an existing file.
bool moveFileAside(const std::string &path);

// Creates the missing folders of `folder`, each 0700; existing ones are left alone.
void createFolders(const std::string &folder);
