// The Windows settings in the registry (run under Wine): which values count as a stored setting, and
// what a confirmed run writes. Each test works on a key of its own below HKEY_CURRENT_USER.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/SettingsStore.h"

namespace quintora {
namespace {

// Checks which registry values readSettings accepts and what writeSettings stores, on a scratch
// key held by RegistryKey. The name carries the process id, so test processes running side by side
// do not share a key; the constructor clears what an earlier process with the same id may have
// left, and the destructor deletes the key again. Neither creates it: that happens in set() or
// writeSettings. All objects in one process use the same name, so only one may live at a time.
class RegistryKey {
  public:
    RegistryKey() : name_("SOFTWARE\\Brenwick\\QuintoraTest" + std::to_string(GetCurrentProcessId())) {
        RegDeleteTreeA(HKEY_CURRENT_USER, name_.c_str());
    }
    ~RegistryKey() { RegDeleteTreeA(HKEY_CURRENT_USER, name_.c_str()); }
    const std::string& name() const { return name_; }
    void set(const char* value, DWORD type, const std::string& bytes) const {
        HKEY key = nullptr;
        // This opens the key if it exists and creates it otherwise, so set() needs no earlier
        // step.
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, name_.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                                  &key, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExA(key, value, 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                       static_cast<DWORD>(bytes.size()));
        RegCloseKey(key);
    }
    // The value's type and bytes, or type REG_NONE when it is missing.
    std::string get(const char* value, DWORD& type) const {
        // Sixteen bytes are ample for the values of one byte expected here; a value that does not
        // fit makes the call fail and reads as missing.
        char bytes[16] = {};
        DWORD size = sizeof bytes;
        type = REG_NONE;
        if (RegGetValueA(HKEY_CURRENT_USER, name_.c_str(), value, RRF_RT_ANY, &type, bytes, &size) !=
            ERROR_SUCCESS) {
            return "";
        }
        // The size comes from the registry, so a value that is a single zero byte comes back as a
        // string of length 1.
        return std::string(bytes, size);
    }

  private:
    std::string name_;
};

TEST(RegistrySettings, TheKeyIsTheOneOfTheOriginalProgram) {
    EXPECT_EQ(settingsFolder(), "SOFTWARE\\Brenwick\\Quintora");
}

struct ReadCase {
    const char* what;
    DWORD type;  // REG_NONE: no value
    std::string windowed;
    bool expectWindowed;
};

TEST(RegistrySettings, ReadsOnlyValuesOfExactlyOneByte) {
    // The length decides, not the number stored: the REG_DWORD row holds 1 but takes four bytes,
    // so full screen stays.
    const ReadCase cases[] = {
        {"missing value keeps full screen", REG_NONE, "", false},
        {"byte 1 selects a window", REG_BINARY, std::string(1, '\1'), true},
        {"byte 0 selects full screen", REG_BINARY, std::string(1, '\0'), false},
        {"any other byte counts as set", REG_BINARY, std::string(1, '\7'), true},
        {"two bytes are ignored", REG_BINARY, std::string("\1\1", 2), false},
        {"an empty value is ignored", REG_BINARY, "", false},
        {"a four-byte number is longer, so ignored", REG_DWORD, std::string("\1\0\0\0", 4), false},
    };
    for (const ReadCase& c : cases) {
        RegistryKey key;
        // In the row with REG_NONE nothing is set, so the key itself does not exist either.
        if (c.type != REG_NONE) key.set("windowed", c.type, c.windowed);
        const Settings read = readSettings(key.name());
        EXPECT_EQ(read.windowed, c.expectWindowed) << c.what;
        EXPECT_TRUE(read.useSound) << c.what;
    }
}

TEST(RegistrySettings, AMissingKeyGivesTheDefaults) {
    RegistryKey key;
    const Settings read = readSettings(key.name());
    EXPECT_FALSE(read.windowed);
    EXPECT_TRUE(read.useSound);
}

TEST(RegistrySettings, WritesOneBinaryByteForEachValueAndReadsThemBack) {
    RegistryKey key;
    // Both choices are the opposite of the defaults, so a read that fell back to those would fail
    // the checks below.
    ASSERT_TRUE(writeSettings(key.name(), Settings{true, false}));
    DWORD type = REG_NONE;
    EXPECT_EQ(key.get("windowed", type), std::string(1, '\1'));
    EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
    EXPECT_EQ(key.get("usesound", type), std::string(1, '\0'));
    EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
    const Settings read = readSettings(key.name());
    EXPECT_TRUE(read.windowed);
    EXPECT_FALSE(read.useSound);
}

}  // namespace
}  // namespace quintora
