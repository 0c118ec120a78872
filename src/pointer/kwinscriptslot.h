#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

// One running copy's claim on a KWin script name. Each copy takes the lowest
// index whose lock file in the runtime folder nobody holds: index 0 keeps the
// plain per-user name, so a lone copy replaces what a killed run left, and a
// second copy beside it gets a name of its own. The kernel drops the lock
// when the process ends, however it ends. The folder must be this user's
// alone; nothing in it is opened through a link.
class KWinScriptSlot
{
public:
    KWinScriptSlot() = default;
    KWinScriptSlot(KWinScriptSlot &&other) noexcept;
    KWinScriptSlot &operator=(KWinScriptSlot &&other) noexcept;
    KWinScriptSlot(const KWinScriptSlot &) = delete;
    KWinScriptSlot &operator=(const KWinScriptSlot &) = delete;
    ~KWinScriptSlot();

    // The lowest free slot in folder; not held when none could be taken or the
    // folder is not this user's alone.
    static KWinScriptSlot takeFree(const QString &folder);
    // The slots whose script file is still in folder while nobody holds them:
    // left by copies that ended without unloading. Held until dropped, so that
    // no new copy takes one up before KWin has unloaded its script.
    static std::vector<KWinScriptSlot> takeAbandoned(const QString &folder);

    bool held() const { return m_fd >= 0; }
    int index() const { return m_index; }
    QString scriptName() const { return scriptName(m_index); }
    QString scriptPath() const;

    static QString scriptName(int index);

    // Writes the script file anew, in place of one this user left there.
    bool writeScript(const QByteArray &script) const;
    // Removes the script file when it is a regular file of this user's.
    void removeScript() const;

private:
    KWinScriptSlot(QString folder, int index, int fd);
    static KWinScriptSlot tryTake(const QString &folder, int index);

    QString m_folder;
    int m_index = 0;
    int m_fd = -1;
};
