#pragma once

#include "console/base/consolesettings.h"

#include <span>
#include <variant>

namespace qv {

// What a load does when a value is missing or of another kind.
enum class SettingsAbsent
{
    Keep,       // keep the field; the configuration-applied flag is not touched
    NotApplied, // keep the field and clear the configuration-applied flag
    Clear,      // empty the field; the flag is not touched
};

// Values whose reading or writing is more than a plain copy.
enum class SettingsRule
{
    None,
    AppliedFlag,   // loads into the flag; a save stores configapplied
    Secret,        // stored protected, held in the clear
    NotWritten,    // written by another part of the console, never by a save
    LogPath,       // one path in the tree, the pair logfolder + alertfilename in memory
    Priority,      // only 0..2 change the field
    Logview,       // anything but 1..2 loads as 1
    WholeMinutes,  // less than a whole minute loads as 60000
    VersionText,   // only "17", "19", "20" are read and written
    ExistingFile,  // the loaded path must name an existing file
    FilterFile,    // ... when filtering is on
    NotEmpty,      // the loaded text must not be empty
    ReferenceMode, // read only when Referencecheck exists: 1 basic, anything else 2 url
    ChecksumMode,  // only 1..6 are read; anything else is written as 0
    CountedList,   // a key of its own: a count value and numbered item values
};

using SettingsMember =
    std::variant<bool TConsoleSettings::*, qint32 TConsoleSettings::*, QString TConsoleSettings::*,
                 double TConsoleSettings::*, QStringList TConsoleSettings::*>;

enum class SettingsKind
{
    Bool,
    Integer,
    String,
    DateTime,
    List
};

// One value of the tree. For a CountedList, name is the count value and itemPrefix followed by
// 0 .. count-1 names the items; the key is opened without creating it by a load and is removed
// and written whole by a save.
struct SettingsEntry
{
    const char *key; // below the base key, e.g. "\Settings"; empty for the base key itself
    const char *name;
    SettingsMember member;
    SettingsAbsent absent;
    SettingsRule rule = SettingsRule::None;
    const char *itemPrefix = nullptr;
    qint32 maxCount = -1; // a larger count loads as maxCount; -1: no limit

    SettingsKind kind() const { return static_cast<SettingsKind>(member.index()); }
};

// Every value of the tree in the order a save writes it (the keys in save order, the values of
// each key in their table order).
std::span<const SettingsEntry> settingsSchema();

// Key names below the base key.
namespace settingskeys {
inline constexpr const char *base = "";
inline constexpr const char *settings = "\\Settings";
inline constexpr const char *options = "\\Options";
inline constexpr const char *attachments = "\\Options\\Attachments";
inline constexpr const char *monitoring = "\\Options\\Monitoring";
inline constexpr const char *sound = "\\Sound";
inline constexpr const char *objects = "\\Objects";
} // namespace settingskeys

} // namespace qv
