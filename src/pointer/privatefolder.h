#pragma once

#include <QByteArray>
#include <QString>

// The user's runtime folder is shared with whatever else runs as this user
// and, where it is set up badly, with other users: nothing there is trusted
// without a look, and no link planted there is ever followed.

// True when `path` itself (not a link to it) is a folder of this user's that
// no one else may write to.
bool isOwnUnsharedFolder(const QString &path);

// The program's own 0700 folder below `runtime`, made when missing; empty when
// `runtime` or what stands at the folder's name is not this user's alone.
QString privateRuntimeFolder(const QString &runtime);

// Creates `path` anew, 0600, and writes `content` into it; never opens what
// already stands there. False when the file could not be made or written.
bool writeNewFile(const QString &path, const QByteArray &content);

// Removes `path` when it is a regular file of this user's; a link or anything
// else is left alone. True when nothing of ours stands there any more.
bool removeOwnFile(const QString &path);
