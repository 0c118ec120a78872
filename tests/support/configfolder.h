#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A fresh temporary folder that the settings store uses instead of the real
// user's: XDG_CONFIG_HOME and HOME point into it while the object lives.
class ConfigFolder
{
public:
    ConfigFolder();

    bool isValid() const { return m_folder.isValid(); }
    QString path() const { return m_folder.path(); }
    // Points the store at this folder again (after something else moved it).
    void use() const;

    QString storeFile() const;
    bool writeStore(const QByteArray &content) const;
    QByteArray storeText() const;

private:
    QTemporaryDir m_folder;
};
