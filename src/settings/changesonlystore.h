#pragma once

#include "settings/seenvalues.h"
#include "settings/settingsstore.h"

#include <memory>
#include <string>
#include <vector>

// A store that writes only what this copy of the program changed, as KConfig writes only its
// dirty entries: a value is written when its text differs from what the store held when this
// copy last read or wrote it, or when the store lacks it. What another copy saved meanwhile
// stays. `seen` outlives the store, from one handler's session to the next, and learns what
// each read finds and, once close() has saved them, what the writes stored. With one copy
// the store ends exactly as if every value were written.
class ChangesOnlyStore : public SettingsStore
{
public:
    ChangesOnlyStore(std::unique_ptr<SettingsStore> store, SeenValues &seen);
    ~ChangesOnlyStore() override;
    ChangesOnlyStore(const ChangesOnlyStore &) = delete;
    ChangesOnlyStore &operator=(const ChangesOnlyStore &) = delete;

    int readInteger(const std::string &section, const std::string &name, int defaultValue) override;
    void writeInteger(const std::string &section, const std::string &name, int value) override;
    std::optional<std::string> storedText(const std::string &section,
                                          const std::string &name) override;
    void close() override;

private:
    struct Written
    {
        std::string section;
        std::string name;
        std::string text;
    };

    std::unique_ptr<SettingsStore> m_store;
    SeenValues &m_seen;
    std::vector<Written> m_written; // learnt by m_seen once saved
    int m_uncaughtAtOpen = 0;
};
