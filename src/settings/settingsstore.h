#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

// Raised by the store; what() is the user-facing message in UTF-8.
class StoreError : public std::runtime_error
{
public:
    explicit StoreError(const std::string &message, std::string detail = {})
        : std::runtime_error(message), m_detail(std::move(detail))
    {
    }

    // Where and why, for a log line ("<file>: <reason>"); empty when the message says it all.
    const std::string &detail() const { return m_detail; }

private:
    std::string m_detail;
};

// A key of the current user's settings tree, opened for one handler's reads and
// writes. Sections are the keys directly below it; names compare without regard
// to case.
//
// Writes may be held back until close(), which then raises the error of the first
// value or section that could not be saved. A store destroyed without close()
// closes itself when its scope ends normally (an error is then lost) and drops its
// held-back writes when an exception unwinds it.
class SettingsStore
{
public:
    virtual ~SettingsStore() = default;

    // Missing section or value, or text that is not a whole integer: the default.
    // A value that is not text raises StoreError.
    virtual int readInteger(const std::string &section, const std::string &name,
                            int defaultValue) = 0;
    // Creates the section when missing; replaces any earlier value of that name.
    virtual void writeInteger(const std::string &section, const std::string &name, int value) = 0;
    // The value's text when it is stored exactly as a write of that text would store it;
    // nothing when it is missing, not text, or text stored in another form.
    virtual std::optional<std::string> storedText(const std::string &section,
                                                  const std::string &name) = 0;
    // As writeInteger, except that nothing is written when the value's text is `seen` (what
    // this copy last read or wrote there) and the store still holds text there: whatever
    // another copy wrote since then stays.
    virtual void writeIntegerUnlessSeen(const std::string &section, const std::string &name,
                                        int value, const std::string &seen);
    // Makes every write so far durable, or raises StoreError and keeps none of them.
    virtual void close() {}

    bool readBool(const std::string &section, const std::string &name, bool defaultValue)
    {
        return readInteger(section, name, defaultValue ? 1 : 0) != 0;
    }
    void writeBool(const std::string &section, const std::string &name, bool value)
    {
        writeInteger(section, name, value ? 1 : 0);
    }
};

class SeenValues;

// Opens the current user's store at keyPath (components separated by '\'),
// creating every missing key along the path.
std::unique_ptr<SettingsStore> openSettingsStore(const std::string &keyPath);
// The same store, whose writes change only what differs from what `seen` holds of the store
// (see ChangesOnlyStore): two copies of the program then never undo each other's changes.
std::unique_ptr<SettingsStore> openSettingsStore(const std::string &keyPath, SeenValues &seen);
