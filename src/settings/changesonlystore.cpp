#include "settings/changesonlystore.h"

#include "settings/integertext.h"

#include <exception>

ChangesOnlyStore::ChangesOnlyStore(std::unique_ptr<SettingsStore> store, SeenValues &seen)
    : m_store(std::move(store)), m_seen(seen), m_uncaughtAtOpen(std::uncaught_exceptions())
{
}

ChangesOnlyStore::~ChangesOnlyStore()
{
    // As the store below: a handler that failed saves nothing, and so teaches nothing.
    if (std::uncaught_exceptions() > m_uncaughtAtOpen)
        return;
    try {
        close();
    } catch (...) {
        // A destructor cannot report; callers that must see the error call close() themselves.
    }
}

int ChangesOnlyStore::readInteger(const std::string &section, const std::string &name,
                                  int defaultValue)
{
    m_seen.remember(section, name, m_store->storedText(section, name));
    return m_store->readInteger(section, name, defaultValue);
}

void ChangesOnlyStore::writeInteger(const std::string &section, const std::string &name, int value)
{
    if (const std::optional<std::string> seen = m_seen.text(section, name))
        m_store->writeIntegerUnlessSeen(section, name, value, *seen);
    else
        m_store->writeInteger(section, name, value);
    m_written.push_back({section, name, formatIntegerText(value)});
}

std::optional<std::string> ChangesOnlyStore::storedText(const std::string &section,
                                                        const std::string &name)
{
    return m_store->storedText(section, name);
}

void ChangesOnlyStore::close()
{
    std::vector<Written> written = std::move(m_written);
    m_written.clear();
    // A failed save teaches nothing: the next save writes the same values again.
    m_store->close();
    for (Written &value : written)
        m_seen.remember(value.section, value.name, std::move(value.text));
}
