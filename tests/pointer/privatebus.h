#pragma once

#include <QProcess>
#include <QString>

// A session bus of the test's own, so that stand-in desktop services never
// meet the real ones.
class PrivateBus
{
public:
    PrivateBus();
    ~PrivateBus();

    QString address() const { return m_address; }

private:
    QProcess m_daemon;
    QString m_address;
};
